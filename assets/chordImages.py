# The chord keyboard's help chart (drawn at the screen's top-left corner) and the two layer badges
# (drawn at (430, 158) over the chart). The chart leaves the lower part of the screen see-through,
# so the line being typed and the newest messages stay readable while it is up.
from artKit import (ACCENT, ACCENT_LIGHT, ACCENT_PALE, BORDER, INK, MUTED, PANE, SHADOW, WHITE, button_symbol,
                    canvas, font, rich_line, text_width)

GROUPS = ["left", "up", "right", "square", "triangle", "circle"]

# Layer 0: the key each first press (row) and second press (column, same order, then cross or
# down) makes, as its plain character and its Shift character.
LAYER0 = [
    ["b", "y", "g", "[{", "'\"", ",<", "@"],
    ["f", "o", "u", "x", "v", "`~", "=+"],
    ["j", "l", "d", "m", "z", "]}", "+"],
    ["\\|", "q", "p", "s", "t", "c", ":"],
    [";:", "w", "k", "r", "e", "a", "!"],
    [".>", "-_", "/?", "h", "n", "i", "?"],
]
# Layer 1 digits: (first, second, digit).
DIGITS = [("square", "right", "0"), ("square", "square", "1"), ("square", "triangle", "2"),
          ("triangle", "square", "3"), ("triangle", "triangle", "4"), ("triangle", "circle", "5"),
          ("circle", "triangle", "6"), ("circle", "circle", "7"), ("circle", "square", "8"),
          ("square", "circle", "9")]
# The variant cycles of keyboards/letterVariants.cpp (small letters and two marks), in their order.
ACCENTS = [("a", "áàäâãåąæ"), ("c", "çčć"), ("d", "ďð"), ("e", "éèêëěę"), ("g", "ğ"), ("i", "íìîïı"),
           ("l", "łľĺ"), ("n", "ñńň"), ("o", "óöôòõøőœ"), ("r", "řŕ"), ("s", "ßšśş"), ("t", "ťþ"),
           ("u", "úüùûůű"), ("y", "ýÿ"), ("z", "žżź"), ("?", "¿"), ("!", "¡"), ("\"", "«»„“”"), ("$", "€£¥")]

OPAQUE_H = 208          # below this the chart is transparent: strip, chat line, form fields and icons show
BADGE_AT = (430, 18)
BADGE = (44, 18)
COLUMNS = GROUPS + ["cross"]


def matrix(img, d, x0, y0):
    corner, col_w, head_h, row_h = 30, 36, 15, 17
    f_key, f_shift, f_small = font(12, bold=True), font(8), font(8)
    right = x0 + corner + len(COLUMNS) * col_w
    bottom = y0 + head_h + 6 * row_h
    d.rectangle((x0, y0, right, bottom), fill=WHITE, outline=BORDER)
    d.rectangle((x0 + 1, y0 + 1, right - 1, y0 + head_h - 1), fill=ACCENT_PALE)
    d.rectangle((x0 + 1, y0 + 1, x0 + corner - 1, bottom - 1), fill=ACCENT_PALE)
    d.text((x0 + 3, y0 + 2), "1st", font=f_small, fill=MUTED)
    d.text((x0 + 16, y0 + 6), "2nd", font=f_small, fill=MUTED)
    for i, name in enumerate(COLUMNS):
        cx = x0 + corner + i * col_w + col_w // 2
        if name == "cross":
            # Down makes the same key as cross here.
            button_symbol(img, cx - 11, y0 + 2, "cross", 11)
            button_symbol(img, cx + 1, y0 + 2, "down", 11)
        else:
            button_symbol(img, cx - 5, y0 + 2, name, 11)
        if i:
            d.line((x0 + corner + i * col_w, y0 + 1, x0 + corner + i * col_w, bottom - 1), fill=ACCENT_LIGHT)
    for i, name in enumerate(GROUPS):
        button_symbol(img, x0 + corner // 2 - 5, y0 + head_h + i * row_h + 3, name, 11)
        if i:
            d.line((x0 + 1, y0 + head_h + i * row_h, right - 1, y0 + head_h + i * row_h), fill=ACCENT_LIGHT)
    d.line((x0 + corner, y0 + 1, x0 + corner, bottom - 1), fill=BORDER)
    d.line((x0 + 1, y0 + head_h, right - 1, y0 + head_h), fill=BORDER)
    for r, row in enumerate(LAYER0):
        for c, key in enumerate(row):
            cx = x0 + corner + c * col_w + col_w // 2
            cy = y0 + head_h + r * row_h + row_h // 2
            d.text((cx - (3 if len(key) > 1 else 0), cy), key[0], font=f_key, fill=INK, anchor="mm")
            if len(key) > 1:
                d.text((cx + 9, cy - 3), key[1], font=f_shift, fill=MUTED, anchor="mm")
    return right, bottom


def chart():
    img, d = canvas(480, 272)
    d.rectangle((0, 0, 479, OPAQUE_H - 1), fill=PANE, outline=BORDER)
    d.line((0, OPAQUE_H, 479, OPAQUE_H), fill=SHADOW)
    d.rectangle((1, 1, 478, 14), fill=ACCENT)
    f, fb = font(10), font(10, bold=True)
    d.text((6, 2), "Chord keyboard: press a 1st button, let go, press a 2nd", font=fb, fill=WHITE)
    hide = "R hides this chart"
    d.text((474 - text_width(hide, font(9)), 3), hide, font=font(9), fill=ACCENT_LIGHT)

    right, bottom = matrix(img, d, 5, 19)
    x = right + 8
    d.text((x, 19), "One button", font=fb, fill=ACCENT)
    # On the contacts screen, which L leads to, L and R page the conversation back and forward.
    singles = [[("btn", "down"), " Backspace"], [("btn", "cross"), " Space"], [("word", "START"), " Enter"],
               [("word", "SELECT"), " menu"], [("word", "L"), " contacts; there ", ("word", "L"), ("word", "R"), " scroll"],
               [("word", "R"), " this chart"]]
    for i, parts in enumerate(singles):
        rich_line(img, x + 2, 31 + i * 12, parts, f)
    d.text((x, 101), "Layers: hold one of", font=fb, fill=ACCENT)
    rich_line(img, x + 2, 113, [("btn", "left"), " 1 digits ", ("btn", "up"), " 2 cursor"], f)
    rich_line(img, x + 2, 125, [("btn", "right"), " 3 off, tap ", ("btn", "down"), " or ", ("btn", "cross"), "; again: 0"], f)
    d.text((BADGE_AT[0] - 4, BADGE_AT[1] + BADGE[1] // 2), "layer", font=font(9), fill=MUTED, anchor="rm")
    d.rectangle((BADGE_AT[0] - 1, BADGE_AT[1] - 1, BADGE_AT[0] + BADGE[0], BADGE_AT[1] + BADGE[1]), outline=SHADOW)

    y = bottom + 6
    rich_line(img, 6, y, ["Hold the 1st and tap: ", ("btn", "up"), "/", ("btn", "triangle"), " Shift  ", ("btn", "left"), "/",
                          ("btn", "square"), " Ctrl  ", ("btn", "circle"), " (", ("btn", "right"), " after ", ("btn", "circle"),
                          ") an accent, again: the next"], f)
    rich_line(img, 6, y + 13, ["Then let go and press the 2nd; hold the 2nd to repeat it.  Hold ", ("btn", "left"), ", tap ",
                               ("btn", "up"), ", let go, ", ("btn", "up"), ": Y"], f)
    parts = ["  ".join("%s %s" % (plain, variants) for plain, variants in ACCENTS[:9]),
             "  ".join("%s %s" % (plain, variants) for plain, variants in ACCENTS[9:])]
    for i, line in enumerate(parts):
        d.text((6, y + 26 + i * 13), line, font=f, fill=INK)
    parts = ["Layer 1 digits:"]
    for first, second, digit in DIGITS:
        parts += ["  ", ("btn", first), ("btn", second), digit]
    rich_line(img, 6, y + 52, parts, fb, sym=10)
    return img


def badge(label):
    img, d = canvas(*BADGE)
    d.rounded_rectangle((0, 0, BADGE[0] - 1, BADGE[1] - 1), radius=4, fill=ACCENT, outline=INK)
    d.text((BADGE[0] / 2, BADGE[1] / 2), label, font=font(11, bold=True), fill=WHITE, anchor="mm")
    return img


def images():
    return {"pics/keyboard.png": chart(), "pics/letters.png": badge("abc"), "pics/numbers.png": badge("123")}
