"""Particle lists in the property-list format of particle designers, each with its texture
embedded (base64 of a gzipped PNG), so none depends on another file."""
import base64
import gzip
import io
import math

from kit import Canvas

DOT = None


def texture(kind):
    c = Canvas(32, 32)
    if kind == "star":
        c.star_path(16, 17, 15, 7)
        c.cr.set_source_rgba(1, 1, 1, 1)
        c.cr.fill()
    else:
        c.glow(16, 16, 16, (1, 1, 1), 1.0)
    buffer = io.BytesIO()
    c.surface.write_to_png(buffer)
    return base64.b64encode(gzip.compress(buffer.getvalue(), mtime=0)).decode()


def emitter(**settings):
    base = dict(maxParticles=80, emitterType=0, duration=-1, angle=90, angleVariance=10, speed=100, speedVariance=20,
                gravityx=0, gravityy=0, particleLifespan=1.0, particleLifespanVariance=0.3, startParticleSize=24,
                startParticleSizeVariance=6, finishParticleSize=8, finishParticleSizeVariance=2,
                startColorRed=1, startColorGreen=1, startColorBlue=1, startColorAlpha=1,
                startColorVarianceRed=0, startColorVarianceGreen=0, startColorVarianceBlue=0, startColorVarianceAlpha=0,
                finishColorRed=1, finishColorGreen=1, finishColorBlue=1, finishColorAlpha=0,
                finishColorVarianceRed=0, finishColorVarianceGreen=0, finishColorVarianceBlue=0, finishColorVarianceAlpha=0,
                sourcePositionx=0, sourcePositiony=0, sourcePositionVariancex=0, sourcePositionVariancey=0,
                radialAcceleration=0, radialAccelVariance=0, tangentialAcceleration=0, tangentialAccelVariance=0,
                rotationStart=0, rotationStartVariance=0, rotationEnd=0, rotationEndVariance=0,
                maxRadius=0, maxRadiusVariance=0, minRadius=0, rotatePerSecond=0, rotatePerSecondVariance=0,
                blendFuncSource=770, blendFuncDestination=771)
    base.update(settings)
    return base


def colour(r, g, b, prefix="startColor"):
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b}


LISTS = {
    # Milk pouring from the carton into the bowl: a white stream falling down. The emitter sits 140
    # canvas units above the milk's surface; with these numbers a drop falls 102-144 units
    # (speed·t + gravity·t²/2) before it goes, so the stream ends in the bowl, not on the table.
    "milk_pouring_particale.plist": emitter(maxParticles=120, angle=270, angleVariance=6, speed=160, speedVariance=5,
                                            gravityy=-300, particleLifespan=0.5, particleLifespanVariance=0.05,
                                            startParticleSize=20, finishParticleSize=14,
                                            finishColorAlpha=0.8, textureFileName="milk_drop.png", texture="dot"),
    # Water pouring into the glass.
    "water_pouring_toglass_particale.plist": emitter(maxParticles=100, angle=270, angleVariance=5, speed=150,
                                                     gravityy=-300, particleLifespan=0.6, startParticleSize=16,
                                                     finishParticleSize=10, finishColorAlpha=0.7,
                                                     **colour(0.55, 0.78, 1.0), **colour(0.55, 0.78, 1.0, "finishColor"),
                                                     textureFileName="water_drop.png", texture="dot"),
    # Vomiting: one spray of greenish blobs, falling. The scene puts the emitter at a point right of
    # and above where the leaning, zoomed head has its mouth (at the nose's tip), so the spray
    # starts that far from it, under the middle of the lips, and falls towards the bowl below.
    "vomiting_particale.plist": emitter(maxParticles=90, duration=0.8, angle=280, angleVariance=15, speed=180, gravityy=-400,
                                        sourcePositionx=-29, sourcePositiony=-38,
                                        particleLifespan=0.8, startParticleSize=26, finishParticleSize=18,
                                        **colour(0.65, 0.80, 0.30), **colour(0.55, 0.70, 0.25, "finishColor"),
                                        finishColorAlpha=0.9, textureFileName="blob.png", texture="dot"),
    # Celebration stars from the sides: a burst each time (the scenes add four at a time and keep them).
    "side_star_particale.plist": emitter(maxParticles=60, duration=1.2, angle=60, angleVariance=25, speed=260, speedVariance=60,
                                         gravityy=-200, particleLifespan=1.6, startParticleSize=36, finishParticleSize=20,
                                         rotationEnd=360, rotationEndVariance=180, startColorVarianceRed=0.3,
                                         startColorVarianceGreen=0.3, startColorVarianceBlue=0.3,
                                         textureFileName="star.png", texture="star"),
    "pink_left_side_particale.plist": emitter(maxParticles=60, duration=1.2, angle=60, angleVariance=20, speed=250, gravityy=-220,
                                              particleLifespan=1.5, startParticleSize=30, **colour(1.0, 0.55, 0.75),
                                              **colour(1.0, 0.7, 0.85, "finishColor"), rotationEnd=300,
                                              textureFileName="star.png", texture="star"),
    "right_side_pink_particale.plist": emitter(maxParticles=60, duration=1.2, angle=120, angleVariance=20, speed=250, gravityy=-220,
                                               particleLifespan=1.5, startParticleSize=30, **colour(1.0, 0.55, 0.75),
                                               **colour(1.0, 0.7, 0.85, "finishColor"), rotationEnd=-300,
                                               textureFileName="star.png", texture="star"),
    "white_right_side_particale.plist": emitter(maxParticles=60, duration=1.2, angle=120, angleVariance=20, speed=250, gravityy=-220,
                                                particleLifespan=1.5, startParticleSize=28, rotationEnd=-300,
                                                textureFileName="star.png", texture="star"),
    # Fireworks: bursts that spread in a circle and fade.
    "Fireworks.plist": emitter(maxParticles=150, angle=90, angleVariance=180, speed=180, speedVariance=40,
                               gravityy=-60, particleLifespan=1.2, startParticleSize=14, finishParticleSize=4,
                               startColorVarianceRed=0.5, startColorVarianceGreen=0.5, startColorVarianceBlue=0.5,
                               textureFileName="spark.png", texture="dot"),
    # Sparkles.
    "AngleStar.plist": emitter(maxParticles=40, angle=90, angleVariance=360, speed=40, particleLifespan=1.0,
                               startParticleSize=30, finishParticleSize=0, rotationEnd=180,
                               **colour(1.0, 0.95, 0.5), textureFileName="star.png", texture="star"),
    "starsSuccess.plist": emitter(maxParticles=50, duration=1.0, angle=90, angleVariance=360, speed=160,
                                  particleLifespan=0.8, startParticleSize=30, finishParticleSize=6,
                                  **colour(1.0, 0.9, 0.3), textureFileName="star.png", texture="star"),
    "all_puzzles_fullscreen.plist": emitter(maxParticles=200, angle=270, angleVariance=10, speed=120,
                                            particleLifespan=4.0, startParticleSize=26, finishParticleSize=20,
                                            sourcePositionVariancex=400, rotationEnd=360, rotationEndVariance=360,
                                            startColorVarianceRed=0.5, startColorVarianceGreen=0.5,
                                            startColorVarianceBlue=0.5, textureFileName="star.png", texture="star"),
}


def plist_text(settings):
    settings = dict(settings)
    kind = settings.pop("texture")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>']
    for key in sorted(settings):
        value = settings[key]
        lines.append(f"\t<key>{key}</key>")
        if isinstance(value, str):
            lines.append(f"\t<string>{value}</string>")
        elif isinstance(value, int) and key.startswith("blendFunc"):
            lines.append(f"\t<integer>{value}</integer>")
        else:
            lines.append(f"\t<real>{float(value)}</real>")
    lines.append("\t<key>textureImageData</key>")
    lines.append(f"\t<string>{texture(kind)}</string>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)
