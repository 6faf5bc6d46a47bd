# The grid keyboard: per mode a full image (nine cells 43 px apart) and a highlight sheet of
# 64 x 64 tiles, one per cell at (column * 64, row * 64), drawn centred on the cell it highlights.
# The highlighted cell is drawn with bigger letters but reaches no further than the cell itself,
# so that it hides neither the legend nor its neighbours' letters.
from PIL import ImageDraw

from artKit import (ACCENT, ACCENT_PALE, BORDER, CIRCLE, CROSS, MUTED, PANE, SQUARE, TRIANGLE, WHITE,
                    canvas, font, shadowed_pane, supersampled)

BACKSPACE, SPACE = "\b", " "

# Characters per mode, row (stick up, centre, down) and column (left, centre, right), in the
# order triangle, square, cross, circle; "" where the button types nothing.
TABLE = [
    [[",abc", ".def", "!ghi"], ["-jkl", "'m n", "?opq"], ["(rst", ":uvw", ")xyz"]],
    [["^ABC", "@DEF", "*GHI"], ["_JKL", "\bM N", "\"OPQ"], ["=RST", ";UVW", "/XYZ"]],
    [[".\0\0" "1", ",\0\0" "2", ":\0\0" "3"], ["'\0\0" "4", "\b\0 5", "@\0\0" "6"],
     ["?\0\0" "7", "!\0\0" "8", "-\0" "09"]],
    [[",(.)", "\"<'>", "-[_]"], ["!{?}", "\b\0 \0", "+\\=/"], [":@;#", "~$`%", "*^|&"]],
]
FILES = [("keys", "keys_s"), ("keys_c", "keys_s_c"), ("nums", "nums_s"), ("nums_c", "nums_s_c")]
MODE_NAMES = ["abc", "ABC", "123", "#+="]
BUTTON_COLOURS = [TRIANGLE, SQUARE, CROSS, CIRCLE]

PITCH, TILE, CELL = 43, 64, 41
HIGHLIGHT = CELL - 1  # the highlighted cell covers the cell itself, no more
SIZE = 2 * PITCH + TILE       # 150: the full image covers every highlight tile
# Offsets of the four characters from the cell centre: triangle up, square left, cross down, circle right.
PLACES = [(0, -1), (-1, 0), (0, 1), (1, 0)]


def cell_chars(mode, row, col):
    return [c if c != "\0" else "" for c in TABLE[mode][row][col]]


def special(draw, cx, cy, ch, colour, scale, stroke=1):
    """Backspace and space have no glyph of their own: draw them as shapes."""
    w = 5 * scale
    h = 3 * scale
    if ch == BACKSPACE:
        draw.polygon([(cx - w, cy), (cx - w + h, cy - h), (cx + w, cy - h), (cx + w, cy + h), (cx - w + h, cy + h)],
                     outline=colour, fill=None, width=stroke)
        draw.line((cx - 1 * scale + 1, cy - h / 2, cx + 2 * scale, cy + h / 2), fill=colour, width=stroke)
        draw.line((cx - 1 * scale + 1, cy + h / 2, cx + 2 * scale, cy - h / 2), fill=colour, width=stroke)
    else:
        draw.line((cx - w, cy - h / 2, cx - w, cy + h / 2, cx + w, cy + h / 2, cx + w, cy - h / 2),
                  fill=colour, width=stroke)


def draw_cell(img, cx, cy, chars, size, glyph_px, reach, fill, outline, width=1):
    d = ImageDraw.Draw(img)
    half = size // 2
    d.rounded_rectangle((cx - half, cy - half, cx + half, cy + half), radius=max(4, size // 8),
                        fill=fill, outline=outline, width=width)
    # The four button colours meet in a small diamond in the middle, a reminder of which is which.
    for (dx, dy), colour in zip(PLACES, BUTTON_COLOURS):
        d.rectangle((cx + dx * 2 - 0, cy + dy * 2 - 0, cx + dx * 2, cy + dy * 2), fill=colour)
    f = font(glyph_px, bold=True)
    for (dx, dy), colour, ch in zip(PLACES, BUTTON_COLOURS, chars):
        x, y = cx + dx * reach, cy + dy * reach
        if ch in (BACKSPACE, SPACE):
            scale = 1 if glyph_px < 14 else 2
            if scale == 1:
                special(d, x, y, ch, colour, 1)
            else:
                layer = supersampled(24, 16, lambda dd, s: special(dd, 12 * s, 8 * s, ch, colour, 2 * s, 2 * s))
                img.alpha_composite(layer, (int(x - 12), int(y - 8)))
        elif ch:
            d.text((x, y), ch, font=f, fill=colour, anchor="mm")


def full_image(mode):
    img, d = canvas(SIZE, SIZE)
    shadowed_pane(d, (0, 0, SIZE - 3, SIZE - 3), fill=ACCENT_PALE, border=BORDER, radius=5)
    small = font(8)
    d.text((5, 1), MODE_NAMES[mode], font=font(8, bold=True), fill=ACCENT)
    toggled = MODE_NAMES[mode ^ 2]
    hint = "L: %s  R: %s" % (toggled, MODE_NAMES[mode ^ 1]) if mode in (0, 2) else "L: %s" % toggled
    d.text((SIZE - 6 - small.getlength(hint), 1), hint, font=small, fill=MUTED)
    # R held with up (down) turns the letter just typed into its next (previous) accented variant.
    d.text((SIZE / 2 - 1, SIZE - 8), "\u2190\u2192 move \u2191del \u2193enter R\u2191\u2193 accent", font=small,
           fill=MUTED, anchor="mm")
    for row in range(3):
        for col in range(3):
            cx, cy = TILE // 2 + col * PITCH - 1, TILE // 2 + row * PITCH - 1
            draw_cell(img, cx, cy, cell_chars(mode, row, col), CELL - 1, 11, 12, PANE, BORDER)
    return img


def highlight_sheet(mode):
    img, _ = canvas(3 * TILE, 3 * TILE)
    for row in range(3):
        for col in range(3):
            cx, cy = col * TILE + TILE // 2 - 1, row * TILE + TILE // 2 - 1
            draw_cell(img, cx, cy, cell_chars(mode, row, col), HIGHLIGHT, 13, 11, WHITE, ACCENT, width=2)
    return img


def images():
    out = {}
    for mode, (full, sheet) in enumerate(FILES):
        out["graphics/%s.png" % full] = full_image(mode)
        out["graphics/%s.png" % sheet] = highlight_sheet(mode)
    return out
