#!/usr/bin/env python3
"""Writes text/cellTables.cpp: the code point ranges that take no cell and those that take two.

No cell: non-spacing and enclosing marks (Mn, Me), format characters (Cf: joiners, bidi controls,
the byte order mark, tags), variation selectors, the Hangul medial and final jamo and the emoji
skin-tone modifiers (they change the character before them). Two cells: East Asian Wide and
Fullwidth characters, and the emoji shown as pictures. Also the strong directions of the
bidirectional classes (L; R and AL), from which a paragraph's direction is read, and the
Extended_Pictographic characters that start an emoji sequence (from Debian's unicode-data). Run
with Debian's python3 after a Unicode update: python3 text/makeCellTables.py > text/cellTables.cpp
"""
import sys
import unicodedata


def ranges(test):
    out, start = [], None
    for c in range(0x110000):
        if test(c):
            if start is None:
                start = c
        elif start is not None:
            out.append((start, c - 1))
            start = None
    if start is not None:
        out.append((start, 0x10FFFF))
    return out


def zero(c):
    if c in (0xAD,):
        return False  # the soft hyphen is shown as a hyphen by the fonts
    ch = chr(c)
    if unicodedata.category(ch) in ("Mn", "Me", "Cf"):
        return True
    return 0x1160 <= c <= 0x11FF or 0xD7B0 <= c <= 0xD7FF or 0x1F3FB <= c <= 0x1F3FF


def wide(c):
    if zero(c):
        return False
    ch = chr(c)
    if unicodedata.east_asian_width(ch) in ("W", "F"):
        return True
    return 0x1F1E6 <= c <= 0x1F1FF  # regional indicators: a pair is one flag


def strongLeft(c):
    # Unassigned code points count as left-to-right unless they lie in a right-to-left block.
    kind = unicodedata.bidirectional(chr(c))
    return kind == "L" or (kind == "" and not strongRightBlock(c))


def strongRightBlock(c):
    return 0x590 <= c <= 0x8FF or 0xFB1D <= c <= 0xFDFF or 0xFE70 <= c <= 0xFEFF or 0x10800 <= c <= 0x10FFF \
        or 0x1E800 <= c <= 0x1EFFF


def strongRight(c):
    kind = unicodedata.bidirectional(chr(c))
    return kind in ("R", "AL")


def pictographic():
    marked = set()
    with open("/usr/share/unicode/emoji/emoji-data.txt", encoding="utf-8") as f:
        for line in f:
            fields = line.split("#")[0].split(";")
            if len(fields) < 2 or fields[1].strip() != "Extended_Pictographic":
                continue
            first, _, last = fields[0].strip().partition("..")
            marked.update(range(int(first, 16), int(last or first, 16) + 1))
    return lambda c: c in marked


def table(name, rs):
    lines = [f"const cellRange {name}[] = {{"]
    row = ""
    for a, b in rs:
        item = f"{{0x{a:X}, 0x{b:X}}}, "
        if len(row) + len(item) > 100:
            lines.append("    " + row.rstrip())
            row = ""
        row += item
    lines.append("    " + row.rstrip())
    lines.append("};")
    lines.append(f"const size_t {name}Count = sizeof {name} / sizeof {name}[0];")
    return "\n".join(lines)


print(f"// The cell tables of Unicode {unicodedata.unidata_version}, written by text/makeCellTables.py.")
print('#include "text/cellTables.h"')
print()
print(table("zeroCellRanges", ranges(zero)))
print()
print(table("twoCellRanges", ranges(wide)))
print()
print(table("leftToRightRanges", ranges(strongLeft)))
print()
print(table("rightToLeftRanges", ranges(strongRight)))
print()
print(table("pictographicRanges", ranges(pictographic())))
