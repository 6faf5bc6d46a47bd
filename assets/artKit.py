# Palette, fonts and small drawing helpers shared by every image the generator makes.
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"

# One palette for the whole program. Text drawn by the program is black or dark,
# so every surface it writes on stays light.
PAGE = (223, 229, 238, 255)
PANE = (253, 253, 251, 255)
BORDER = (128, 146, 174, 255)
SHADOW = (196, 204, 217, 255)
ACCENT = (46, 92, 158, 255)
ACCENT_LIGHT = (206, 222, 244, 255)
ACCENT_PALE = (232, 240, 251, 255)
INK = (30, 34, 42, 255)
MUTED = (100, 108, 124, 255)
ALERT = (196, 48, 48, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)

# Face buttons keep their usual colours so a character's place and colour agree.
TRIANGLE = (22, 128, 86, 255)
SQUARE = (178, 50, 130, 255)
CROSS = (44, 80, 186, 255)
CIRCLE = (192, 44, 44, 255)
DPAD = (70, 78, 94, 255)

# Network badge colours (the black-and-white icons use greys instead).
NETWORKS = {
    "toc": ((232, 176, 28, 255), "A"),
    "icq": ((52, 156, 70, 255), "I"),
    "msn": ((36, 112, 204, 255), "M"),
    "jabber": ((0, 146, 156, 255), "G"),
    "yahoo": ((118, 58, 170, 255), "Y"),
    "xmpp": ((222, 100, 30, 255), "X"),
}

_fonts = {}


def font(size, bold=False, condensed=False):
    name = "DejaVuSans"
    if condensed:
        name += "Condensed"
    if bold:
        name += "-Bold"
    key = (name, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(FONT_DIR + name + ".ttf", size)
    return _fonts[key]


def canvas(w, h, fill=CLEAR):
    img = Image.new("RGBA", (w, h), fill)
    return img, ImageDraw.Draw(img)


def text_width(s, f):
    return int(f.getlength(s))


def supersampled(w, h, paint, scale=4):
    """Draws with paint(draw, scale) at scale times the size and shrinks it, for smooth curves."""
    big = Image.new("RGBA", (w * scale, h * scale), CLEAR)
    paint(ImageDraw.Draw(big), scale)
    return big.resize((w, h), Image.LANCZOS)


def pane(draw, box, fill=PANE, border=BORDER, radius=2):
    draw.rounded_rectangle(box, radius=radius, fill=fill, outline=border)


def shadowed_pane(draw, box, fill=PANE, border=BORDER, radius=3):
    x0, y0, x1, y1 = box
    draw.rounded_rectangle((x0 + 2, y0 + 2, x1 + 2, y1 + 2), radius=radius, fill=SHADOW)
    draw.rounded_rectangle(box, radius=radius, fill=fill, outline=border)


def _button_paint(name, size):
    def paint(d, s):
        full = size * s
        m = full * 0.14
        w = max(1, int(round(1.35 * s * size / 11)))
        if name in ("left", "up", "right", "down"):
            d.rounded_rectangle((m * 0.3, m * 0.3, full - m * 0.3, full - m * 0.3), radius=full * 0.22, fill=DPAD)
            c = full / 2
            r = full * 0.28
            pts = {
                "up": [(c, c - r), (c - r, c + r * 0.6), (c + r, c + r * 0.6)],
                "down": [(c, c + r), (c - r, c - r * 0.6), (c + r, c - r * 0.6)],
                "left": [(c - r, c), (c + r * 0.6, c - r), (c + r * 0.6, c + r)],
                "right": [(c + r, c), (c - r * 0.6, c - r), (c - r * 0.6, c + r)],
            }[name]
            d.polygon(pts, fill=WHITE)
        elif name == "triangle":
            d.polygon([(full / 2, m), (m, full - m * 1.3), (full - m, full - m * 1.3)], outline=TRIANGLE, width=w)
        elif name == "square":
            d.rectangle((m * 1.3, m * 1.3, full - m * 1.3, full - m * 1.3), outline=SQUARE, width=w)
        elif name == "circle":
            d.ellipse((m, m, full - m, full - m), outline=CIRCLE, width=w)
        elif name == "cross":
            d.line((m * 1.4, m * 1.4, full - m * 1.4, full - m * 1.4), fill=CROSS, width=w)
            d.line((m * 1.4, full - m * 1.4, full - m * 1.4, m * 1.4), fill=CROSS, width=w)
    return paint


def button_symbol(img, x, y, name, size=11):
    """Pastes the symbol of a d-pad direction or face button with its top-left corner at (x, y)."""
    sym = supersampled(size, size, _button_paint(name, size))
    img.alpha_composite(sym, (x, y))


def word_button(img, x, y, label, height=11):
    """A small dark pill with a button name (START, SELECT, L, R); returns its width."""
    f = font(8, bold=True)
    w = text_width(label, f) + 6
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((x, y, x + w - 1, y + height - 1), radius=3, fill=DPAD)
    d.text((x + w / 2, y + height / 2), label, font=f, fill=WHITE, anchor="mm")
    return w


def rich_line(img, x, y, parts, f, fill=INK, sym=11):
    """Writes a line of text mixed with button symbols: parts are strings or ('btn', name) or ('word', label).

    y is the top of the line; returns the x after the last part."""
    d = ImageDraw.Draw(img)
    for p in parts:
        if isinstance(p, str):
            d.text((x, y), p, font=f, fill=fill)
            x += text_width(p, f)
        elif p[0] == "btn":
            button_symbol(img, x, y, p[1], sym)
            x += sym + 1
        else:
            x += word_button(img, x, y, p[1], sym) + 2
    return x
