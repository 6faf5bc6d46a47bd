#!/usr/bin/python3
"""Writes the emoji pictures file the plug-in draws emoji from: every emoji and emoji sequence of
Unicode's emoji list (Debian's unicode-data: emoji-test.txt, fully qualified and components),
drawn with Noto Color Emoji (fonts-noto-color-emoji, 109-pixel colour bitmaps, sequences joined by
its ligatures through Raqm) and scaled down to a square of SIDE pixels.

    /usr/bin/python3 assets/makeEmoji.py OUTPUT

The file, all numbers little-endian:
    "WEMJ", version (u32) 1, count (u32), side (u32)
    count keys (u64), ascending: sequenceKey of each sequence
    count pictures of side x side pixels, R G B A each, in the order of the keys
sequenceKey is FNV-1a over the code points, without the emoji variation selector U+FE0F (so that
a sequence written with or without it finds the same picture); graphics/emojiPictures.cpp
computes the same key.
"""
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

SIDE = 10
EMOJI_TEST = "/usr/share/unicode/emoji/emoji-test.txt"
FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"


def sequence_key(codes):
    h = 0xCBF29CE484222325
    for c in codes:
        if c == 0xFE0F:
            continue
        h ^= c
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def sequences():
    out = []
    with open(EMOJI_TEST, encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            codes, status = [p.strip() for p in line.split(";")]
            if status in ("fully-qualified", "component"):
                out.append([int(c, 16) for c in codes.split()])
    return out


def picture(font, codes):
    text = "".join(chr(c) for c in codes)
    left, top, right, bottom = font.getbbox(text)
    img = Image.new("RGBA", (right - left + 4, bottom - top + 4), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((2 - left, 2 - top), text, font=font, embedded_color=True)
    box = img.getbbox()
    if box is None:
        return None
    img = img.crop(box)
    w, h = img.size
    side = max(w, h)
    square = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    square.paste(img, ((side - w) // 2, (side - h) // 2))
    # Scaled with premultiplied alpha, so that transparent pixels lend no colour to the edges.
    return square.convert("RGBa").resize((SIDE, SIDE), Image.LANCZOS).convert("RGBA")


def main():
    font = ImageFont.truetype(FONT, 109, layout_engine=ImageFont.Layout.RAQM)
    pictures = {}
    for codes in sequences():
        key = sequence_key(codes)
        if key in pictures:
            continue
        img = picture(font, codes)
        if img is not None:
            pictures[key] = img.tobytes()
    keys = sorted(pictures)
    with open(sys.argv[1], "wb") as f:
        f.write(b"WEMJ" + struct.pack("<III", 1, len(keys), SIDE))
        f.write(b"".join(struct.pack("<Q", k) for k in keys))
        f.write(b"".join(pictures[k] for k in keys))
    print("%s: %d emoji, %d x %d pixels" % (sys.argv[1], len(keys), SIDE, SIDE))


main()
