# The screen furniture: background, pane marker, highlight bars, menu, form, cursor and icons.
# Positions in comments are screen pixels where the program draws each image.
from PIL import ImageDraw

from artKit import (ACCENT, ACCENT_LIGHT, ACCENT_PALE, ALERT, BORDER, INK, MUTED, NETWORKS, PAGE,
                    PANE, WHITE, canvas, font, pane, shadowed_pane, supersampled, text_width)

# Panes the program writes into (x, y, width, height).
CONVERSATION = (2, 6, 372, 213)
CONTACTS = (382, 6, 90, 213)
CHAT_LINE = (2, 234, 474, 13)
CONTACT_BAR_X = 378          # the contact highlight bar starts 7 px left of the text at 385
CONTACT_BAR_W = 98
STATUS_STRIP_Y = 250         # the network icons show their badge from here down


def frame(draw, area, pad_x=1, pad_y=1, right_extra=0):
    x, y, w, h = area
    pane(draw, (x - pad_x, y - pad_y, x + w - 1 + pad_x + right_extra, y + h - 1 + pad_y))


def background():
    img, d = canvas(480, 272, PAGE)
    frame(d, CONVERSATION)
    # The contacts pane also holds the highlight bar, which starts left of the text column.
    x, y, w, h = CONTACTS
    pane(d, (CONTACT_BAR_X - 1, y - 1, CONTACT_BAR_X + CONTACT_BAR_W, y + h))
    frame(d, CHAT_LINE, pad_x=1, pad_y=1)
    # Status strip along the bottom: the program writes the key hint from x 52 and the network icons
    # sit at its right end.
    d.line((1, STATUS_STRIP_Y - 2, 478, STATUS_STRIP_Y - 2), fill=BORDER)
    d.text((6, STATUS_STRIP_Y + 2), "wembo", font=font(10, bold=True), fill=ACCENT)
    return img


def current_marker():
    # A tab on the top edge of the active pane: at (378, 0) over the contacts, at (150, 0) over the chat.
    img, d = canvas(96, 6)
    d.rounded_rectangle((0, 0, 95, 9), radius=3, fill=ACCENT)
    d.line((3, 1, 92, 1), fill=(110, 150, 206, 255))
    return img


def contact_bar():
    # Drawn under the nick at (378, 8 + 10 * row); the text glyphs fill rows 1 to 10 of it.
    img, d = canvas(CONTACT_BAR_W, 11)
    d.rounded_rectangle((0, 0, CONTACT_BAR_W - 1, 10), radius=2, fill=ACCENT_LIGHT, outline=(150, 180, 222, 255))
    d.rectangle((1, 2, 2, 8), fill=ACCENT)
    return img


MENU_AT = (1, 122)            # the menu ends above the status strip, whose hint stays readable
MENU_ROW0 = (13, 144)         # where the highlight bar sits on row 0
MENU_ROW_H = 12
MENU_LABELS = [("AIM", "toc"), ("ICQ", "icq"), ("MSN", "msn"), ("GTalk", "jabber"), ("Yahoo", "yahoo"),
               ("XMPP", "xmpp"), ("Keyboard:", "keyboard"), ("Quit", None)]
MENU_BAR_W = 114             # room for the keyboard row's longest choice left of the arrow
KEYBOARD_ROW = 6
MENU_CHOICE_X = 19 + 53       # the keyboard row's choice, right of its label, from the row's left


def keyboard_glyph(d, x, y):
    # A small keyboard: a frame with two rows of keys and a space bar, 10 x 8.
    d.rounded_rectangle((x, y + 1, x + 9, y + 8), radius=1, outline=ACCENT)
    for kx in (x + 2, x + 4, x + 6):
        d.point((kx, y + 3), fill=ACCENT)
        d.point((kx + 1, y + 5), fill=ACCENT)
    d.line((x + 3, y + 7, x + 6, y + 7), fill=ACCENT)


def network_badge(network, size, grey=False):
    colour, letter = NETWORKS[network]
    fill = (150, 150, 150, 255) if grey else colour
    ring = (110, 110, 110, 255) if grey else tuple(int(c * 0.7) for c in colour[:3]) + (255,)
    ink = (236, 236, 236, 255) if grey else WHITE
    shape = {"toc": "circle", "icq": "round", "msn": "diamond", "jabber": "bubble", "yahoo": "square",
             "xmpp": "hexagon"}[network]

    def paint(d, s):
        full = size * s - 1
        if shape == "circle":
            d.ellipse((0, 0, full, full), fill=fill, outline=ring, width=s)
        elif shape == "round":
            d.rounded_rectangle((0, 0, full, full), radius=full * 0.35, fill=fill, outline=ring, width=s)
        elif shape == "diamond":
            c = full / 2
            d.polygon([(c, 0), (full, c), (c, full), (0, c)], fill=fill, outline=ring)
        elif shape == "hexagon":
            q = full / 4
            d.polygon([(q, 0), (full - q, 0), (full, full / 2), (full - q, full), (q, full), (0, full / 2)],
                      fill=fill, outline=ring)
        elif shape == "bubble":
            d.rounded_rectangle((0, 0, full, full * 0.8), radius=full * 0.25, fill=fill, outline=ring, width=s)
            d.polygon([(full * 0.2, full * 0.7), (full * 0.5, full * 0.7), (full * 0.15, full)], fill=fill)
        else:
            d.rectangle((0, 0, full, full), fill=fill, outline=ring, width=s)
    badge = supersampled(size, size, paint)
    f = font(max(7, size - 4), bold=True)
    dy = -1 if shape == "bubble" else 0
    ImageDraw.Draw(badge).text((size / 2, size / 2 + dy), letter, font=f, fill=ink, anchor="mm")
    return badge


def menu():
    # Drawn at (1, 122); the rows are labelled where the highlight bar lands, 12 px apart from y 144.
    w, h = 134, 28 + MENU_ROW_H * len(MENU_LABELS)
    img, d = canvas(w, h)
    shadowed_pane(d, (0, 0, w - 3, h - 3))
    d.rounded_rectangle((1, 1, w - 4, 17), radius=2, fill=ACCENT)
    d.text((8, 3), "Add an account", font=font(10, bold=True), fill=WHITE)
    ox, oy = MENU_ROW0[0] - MENU_AT[0], MENU_ROW0[1] - MENU_AT[1]
    for i, (label, network) in enumerate(MENU_LABELS):
        top = oy + i * MENU_ROW_H
        if network == "keyboard":
            # The choice itself ("grid" or "chord") is drawn by the program right of the label.
            d.line((ox, top - 1, ox + MENU_BAR_W - 1, top - 1), fill=BORDER)
            keyboard_glyph(d, ox + 4, top + 1)
        elif network:
            img.alpha_composite(network_badge(network, 10), (ox + 5, top + 1))
        else:
            # Set off with the keyboard row above it by that row's line: a line here would cut
            # through the keyboard row's descenders.
            d.ellipse((ox + 5, top + 2, ox + 13, top + 10), outline=ALERT, width=1)
            d.rectangle((ox + 8, top + 1, ox + 10, top + 5), fill=PANE)
            d.line((ox + 9, top + 1, ox + 9, top + 6), fill=ALERT)
        d.text((ox + 19, top + 1), label, font=font(10), fill=ALERT if network is None else INK)
    return img


def menu_choice(word):
    # The keyboard row's choice, drawn at (13 + MENU_CHOICE_X, 145 + 12 * KEYBOARD_ROW).
    f = font(10, bold=True)
    img, d = canvas(text_width(word, f) + 2, MENU_ROW_H + 1)
    d.text((0, 0), word, font=f, fill=ACCENT)
    return img


def menu_bar():
    # Drawn over the menu at (13, 144 + 12 * row): see-through so the label stays readable.
    img, d = canvas(MENU_BAR_W, MENU_ROW_H)
    d.rounded_rectangle((0, 0, MENU_BAR_W - 1, MENU_ROW_H - 1), radius=3, fill=(46, 92, 158, 56), outline=ACCENT)
    d.polygon([(MENU_BAR_W - 8, 3), (MENU_BAR_W - 4, 6), (MENU_BAR_W - 8, 9)], fill=ACCENT)
    return img


FORM_AT = (2, 148)
PROMPT = (11, 168, 258, 33)
FIELDS = [((61, 203), "user"), ((61, 223), "password")]
XMPP_FIELDS = [((61, 203), "address"), ((61, 223), "password"), ((61, 243), "server")]
FIELD_SIZE = (240, 13)


def account_form(fields=FIELDS):
    # Drawn at (2, 148): a title, the prompt box and the fields with their labels.
    w, h = 310, 56 + 20 * len(fields)
    img, d = canvas(w, h)
    shadowed_pane(d, (0, 0, w - 3, h - 3))
    d.rounded_rectangle((1, 1, w - 4, 15), radius=2, fill=ACCENT)
    d.text((8, 2), "Account details", font=font(10, bold=True), fill=WHITE)
    d.text((104, 3), "Enter: next field", font=font(9), fill=ACCENT_LIGHT)
    ax, ay = FORM_AT
    px, py, pw, ph = PROMPT
    d.rectangle((px - ax - 3, py - ay - 1, px - ax + pw + 2, py - ay + ph), fill=ACCENT_PALE)
    for (fx, fy), label in fields:
        x, y = fx - ax, fy - ay
        d.rectangle((x - 2, y - 1, x + FIELD_SIZE[0] + 1, y + FIELD_SIZE[1]), fill=WHITE, outline=BORDER)
        f = font(10)
        d.text((x - 5 - f.getlength(label), y), label, font=f, fill=MUTED)
    return img


def blinker():
    # Text cursor: drawn at (cell x - 2, line top); the stem stands on the cell's left edge.
    img, d = canvas(5, 13)
    d.line((2, 1, 2, 11), fill=ACCENT)
    d.line((1, 1, 3, 1), fill=ACCENT)
    d.line((1, 11, 3, 11), fill=ACCENT)
    return img


def new_message():
    # At (384, 216): an envelope and "new" in the gap under the contacts pane.
    img, d = canvas(44, 16)
    d.rectangle((0, 4, 15, 14), fill=WHITE, outline=ALERT)
    d.line((0, 4, 7, 10), fill=ALERT)
    d.line((15, 4, 8, 10), fill=ALERT)
    d.text((19, 4), "new", font=font(10, bold=True), fill=ALERT)
    return img


ICON_BADGE = 14
ICON_RIGHT_PAD = 8     # each icon is overlapped by the next one by this much; keep it empty
ICON_TOP_PAD = STATUS_STRIP_Y - 238


def network_icon(network, grey):
    # The panel draws icons right to left from (475, 238), each overlapping the last by 8 px and
    # the chat line above by their top rows: the badge lives in the free corner of the image.
    img, _ = canvas(ICON_BADGE + ICON_RIGHT_PAD, ICON_TOP_PAD + ICON_BADGE + 1)
    img.alpha_composite(network_badge(network, ICON_BADGE, grey), (0, ICON_TOP_PAD))
    return img


def images():
    out = {
        "pics/bg.png": background(),
        "pics/current.png": current_marker(),
        "pics/select_chat.png": contact_bar(),
        "pics/menu.png": menu(),
        "pics/selected.png": menu_bar(),
        "pics/menu_grid.png": menu_choice("grid"),
        "pics/menu_chord.png": menu_choice("chord"),
        "pics/accc.png": account_form(),
        "pics/accx.png": account_form(XMPP_FIELDS),
        "pics/blinker.png": blinker(),
        "pics/newmsg.png": new_message(),
    }
    for network in NETWORKS:
        out["icons/%s.png" % network] = network_icon(network, False)
        out["icons/%s_bw.png" % network] = network_icon(network, True)
    return out



