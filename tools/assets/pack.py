#!/usr/bin/env python3
"""Packs the generated assets for shipping, with no pixel and no drawn glyph changed: fonts cut down
to the characters the game can show, pictures recompressed losslessly, and every file whose bytes
another file has too stored once, the other names listed in "aliases.txt" (NAME<TAB>STORED NAME),
where the engine's file lookup finds them. The slow steps are cached by their input's bytes, so a
build recompresses only the pictures that changed.

Usage: pack.py --from GENERATED_DIR --out DIR [--cache DIR] [--jobs N]"""
import argparse
import ctypes
import hashlib
import io
import multiprocessing
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

ALIASES = "aliases.txt"

# What a label can show: the game's captions, timers, scores and dialled numbers are ASCII; Latin-1
# and the common typographic marks are kept too, so that a caption written with an accent or curly
# quotes still shows rather than blanks. (No text is typed in by the player.)
CHARACTERS = sorted(set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) |
                    {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC})

# PNGs stay 8 bits a sample and uninterlaced, RGB, RGBA or, where a picture has at most 256
# colours, a palette of them (what the engine's fast decoder reads; the same pixels, a quarter of
# the bytes to deflate); the filters and the deflate stream are chosen again: optipng tries each of
# the six filter choices (with one zlib setting: the stream is deflated again by libdeflate's best
# level afterwards, which makes zlib's own trials moot), 1 % smaller than its -o2 for less time. A
# grey picture, which optipng would store as grey, stays in colour (OPTIPNG_COLOUR).
OPTIPNG = ["optipng", "-quiet", "-zc9", "-zm8", "-zs0", "-f0-5", "-nb", "-i0", "-strip", "all"]
OPTIPNG_COLOUR = [*OPTIPNG, "-nc", "-np"]
GREY, GREY_ALPHA = 0, 4  # PNG colour types

# Part of every cache key: a change of how a kind is packed makes its entries new.
RECIPES = {".png": " ".join(OPTIPNG) + " (grey: -nc -np), libdeflate 12",
           ".ttf": "subset 1 " + ",".join(map(str, CHARACTERS))}


def subset_font(data):
    from fontTools import subset
    options = subset.Options()
    # Everything but the glyphs of other characters stays: hinting (FreeType's rendering follows it),
    # every layout feature and name, the outline of the missing-glyph box.
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.glyph_names = True
    options.legacy_kern = True
    options.recalc_timestamp = False
    font = subset.load_font(io.BytesIO(data), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    out = io.BytesIO()
    subset.save_font(font, out, options)
    return out.getvalue()


def chunks(png):
    """A PNG's chunks as (type, data)."""
    at = 8
    while at + 12 <= len(png):
        (length,) = struct.unpack(">I", png[at:at + 4])
        yield png[at + 4:at + 8], png[at + 8:at + 8 + length]
        at += 12 + length


_deflater = None


def deflate_harder(png):
    """The PNG with its pixel stream deflated again by libdeflate at its strongest level (a few per
    cent smaller than zlib's best); the filtered rows, and so the pixels, are the same bytes."""
    global _deflater
    if _deflater is None:
        lib = ctypes.CDLL("libdeflate.so.0")
        lib.libdeflate_alloc_compressor.restype = ctypes.c_void_p
        lib.libdeflate_alloc_compressor.argtypes = [ctypes.c_int]
        lib.libdeflate_zlib_compress.restype = ctypes.c_size_t
        lib.libdeflate_zlib_compress.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t,
                                                 ctypes.c_void_p, ctypes.c_size_t]
        _deflater = (lib, lib.libdeflate_alloc_compressor(12))
    lib, compressor = _deflater
    stream = b"".join(data for kind, data in chunks(png) if kind == b"IDAT")
    rows = zlib.decompress(stream)
    room = ctypes.create_string_buffer(len(rows) + len(rows) // 8 + 1024)
    size = lib.libdeflate_zlib_compress(compressor, rows, len(rows), room, len(room))
    if size == 0 or size >= len(stream):
        return png
    out, written = [png[:8]], False
    for kind, data in chunks(png):
        if kind == b"IDAT":
            if written:
                continue
            data, written = room.raw[:size], True
        out.append(struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data)))
    return b"".join(out)


def colour_type(png):
    return next(data[9] for kind, data in chunks(png) if kind == b"IHDR")


def recompress_png(data, tmp):
    source, target = os.path.join(tmp, "in.png"), os.path.join(tmp, "out.png")
    with open(source, "wb") as f:
        f.write(data)
    for optipng in (OPTIPNG, OPTIPNG_COLOUR):
        if os.path.exists(target):
            os.remove(target)
        subprocess.run([*optipng, "-out", target, source], check=True, stdout=subprocess.DEVNULL)
        with open(target, "rb") as f:
            packed = f.read()
        if colour_type(packed) not in (GREY, GREY_ALPHA):
            break
    packed = deflate_harder(packed)
    return packed if len(packed) < len(data) else data


def packed_bytes(job):
    """The shipped bytes of one generated file, from the cache when its input was packed before."""
    data, ext, cache = job
    recipe = RECIPES.get(ext)
    if recipe is None:
        return data
    key = hashlib.sha256(recipe.encode() + b"\0" + data).hexdigest()
    entry = os.path.join(cache, key[:2], key + ext) if cache else None
    if entry and os.path.exists(entry):
        os.utime(entry)
        with open(entry, "rb") as f:
            return f.read()
    if ext == ".ttf":
        packed = subset_font(data)
    else:
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            packed = recompress_png(data, tmp)
    if entry:
        # Written beside and renamed: builds of two presets may share the cache.
        os.makedirs(os.path.dirname(entry), exist_ok=True)
        partial = f"{entry}.{os.getpid()}.partial"
        with open(partial, "wb") as f:
            f.write(packed)
        os.replace(partial, entry)
    return packed


def files_of(folder):
    names = []
    for root, _, files in os.walk(folder):
        for f in files:
            names.append(os.path.relpath(os.path.join(root, f), folder).replace(os.sep, "/"))
    return sorted(names)


def prune(cache, days=30):
    """Drops cache entries no build has used for a month."""
    limit = time.time() - days * 86400
    for name in files_of(cache):
        path = os.path.join(cache, name)
        if os.path.getmtime(path) < limit:
            os.remove(path)


def can_import(module):
    try:
        __import__(module)
        return True
    except ImportError:
        return False


def can_load(library):
    try:
        ctypes.CDLL(library)
        return True
    except OSError:
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--from", dest="source", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--cache")
    parser.add_argument("--jobs", type=int, default=max(2, os.cpu_count() or 2))
    args = parser.parse_args()
    start = time.monotonic()
    missing = [package for package, present in (("optipng", shutil.which("optipng")),
                                                 ("python3-fonttools", can_import("fontTools")),
                                                 ("libdeflate0", can_load("libdeflate.so.0"))) if not present]
    if missing:
        sys.exit(f"pack: needs the Debian packages {', '.join(missing)} (the project's set-up, install-deps, installs them)")

    source, out = os.path.abspath(args.source), os.path.abspath(args.out)
    cache = os.path.abspath(args.cache) if args.cache else None
    names = files_of(source)
    if ALIASES in names:
        sys.exit(f"pack: {source} has a file named {ALIASES}, which the packed folder keeps for its aliases")
    generated = {}
    for name in names:
        with open(os.path.join(source, name), "rb") as f:
            generated[name] = f.read()

    # Files of the same bytes are packed once, under the first of their names.
    stored_as, unique = {}, {}
    for name in names:
        digest = hashlib.sha256(generated[name]).digest()
        stored_as[name] = unique.setdefault(digest, name)
    stored = sorted(set(stored_as.values()))
    jobs = [(generated[n], os.path.splitext(n)[1].lower(), cache) for n in stored]
    with multiprocessing.Pool(args.jobs) as pool:
        packed = dict(zip(stored, pool.map(packed_bytes, jobs, chunksize=4)))

    staging = out + ".partial"
    shutil.rmtree(staging, ignore_errors=True)
    for name in stored:
        path = os.path.join(staging, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(packed[name])
    aliases = [(n, stored_as[n]) for n in names if stored_as[n] != n]
    with open(os.path.join(staging, ALIASES), "w", encoding="utf-8") as f:
        f.write("# Asset names stored as another file of the same bytes: NAME<TAB>STORED NAME\n")
        for name, target in aliases:
            f.write(f"{name}\t{target}\n")
    shutil.rmtree(out, ignore_errors=True)
    os.rename(staging, out)
    if cache:
        prune(cache)

    before = sum(len(b) for b in generated.values())
    after = sum(len(b) for b in packed.values())
    print(f"pack: {len(names)} files in {out}: {len(stored)} stored, {len(aliases)} aliases; "
          f"{before / 1e6:.2f} MB to {after / 1e6:.2f} MB, {time.monotonic() - start:.1f} s")


if __name__ == "__main__":
    main()
