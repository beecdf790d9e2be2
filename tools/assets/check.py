import sys
sys.path.insert(0, '.')
import images, objects
names = [l.strip() for l in open('assets.txt') if l.strip().endswith('.png')]
missing = [n for n in names if n not in images.IMAGES]
extra = [n for n in images.IMAGES if n not in names]
print("missing", len(missing), missing)
print("extra", extra)
