#!/usr/bin/python3
# Composes mock screens from the generated images, placed where the program draws them, so the
# look can be judged before the program runs: /usr/bin/python3 assets/mockScreen.py OUTDIR [IMAGEDIR]
# Text is drawn on the program's 6 x 10 cell grid with its font. These are not screenshots.
import os
import sys

from PIL import Image, ImageDraw, ImageFont

MONO = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 10)
BLACK, GREY, RED, PURPLE = (0, 0, 0), (0x88, 0x88, 0x88), (0xA2, 0x18, 0x18), (0x5C, 0x00, 0x77)
THEIRS, MINE = (0x08, 0x54, 0x00), (0x16, 0x3C, 0x9D)


class Screen:
    def __init__(self, art):
        self.art = art
        self.img = Image.new("RGBA", (480, 272), (0, 0, 0, 255))

    def put(self, name, x, y, box=None):
        im = Image.open(os.path.join(self.art, name)).convert("RGBA")
        if box:
            im = im.crop(box)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(im, (x, y))
        self.img = Image.alpha_composite(self.img, layer)

    def text(self, x, top, runs):
        d = ImageDraw.Draw(self.img)
        n = 0
        for s, colour in runs:
            for ch in s:
                d.text((x + 6 * n, top + 10), ch, font=MONO, fill=colour, anchor="ls")
                n += 1

    def icons(self, accounts):
        x, y = 475, 238
        for tag, on in accounts:
            im = Image.open(os.path.join(self.art, "icons", tag + ("" if on else "_bw") + ".png"))
            x = x - im.width + 8
            self.put("icons/" + tag + ("" if on else "_bw") + ".png", x, y)
            x -= 2


CONTACTS = [("alice", BLACK), ("bob", BLACK), ("carol", PURPLE), ("dave_at_work", GREY),
            ("eve", BLACK), ("frank.long.nickname", BLACK), ("gone", RED)]
TALK = [[("alice: ", THEIRS), ("hi! are you coming tonight?", BLACK)],
        [("me: ", MINE), ("yes, around eight. typing on the psp :)", BLACK)],
        [("alice: ", THEIRS), ("great, see you there", BLACK)]]


def base(art, marker_x, selected=1):
    s = Screen(art)
    s.put("pics/bg.png", 0, 0)
    if selected >= 0:
        s.put("pics/select_chat.png", 378, 8 + 10 * selected)
    for i, (nick, colour) in enumerate(CONTACTS):
        s.text(382, 6 + 10 * i, [(nick[:15], colour)])
    for i, line in enumerate(TALK):
        s.text(2, 6 + 213 - 13 - 10 * (len(TALK) - 1 - i), line)
    s.put("pics/newmsg.png", 384, 216)
    s.icons([("toc", True), ("icq", False), ("msn", True), ("jabber", True), ("yahoo", False)])
    s.text(2, 234, [("see you", BLACK)])
    s.put("pics/current.png", marker_x, 0)
    return s


def grid(s, mode, col, row, x=228, y=6):
    full, sheet = [("keys", "keys_s"), ("keys_c", "keys_s_c"), ("nums", "nums_s"), ("nums_c", "nums_s_c")][mode]
    s.put("graphics/%s.png" % full, x, y)
    s.put("graphics/%s.png" % sheet, x + 43 * col, y + 43 * row, (64 * col, 64 * row, 64 * col + 64, 64 * row + 64))


def main(out, art):
    os.makedirs(out, exist_ok=True)
    s = base(art, 378)
    s.img.save(os.path.join(out, "contacts.png"))
    s = base(art, 150)
    grid(s, 0, 1, 1)
    s.put("pics/blinker.png", 2 + 6 * 7 - 2, 234)
    s.img.save(os.path.join(out, "chat.png"))
    s = base(art, 150)
    s.put("pics/menu.png", 1, 122)
    s.put("pics/selected.png", 13, 144 + 12 * 3)
    s.img.save(os.path.join(out, "menu.png"))
    for mode, (c, r) in enumerate([(0, 0), (2, 1), (1, 2), (2, 2)]):
        s = base(art, 150)
        s.put("pics/accc.png", 2, 148)
        s.text(11, 168 + 33 - 13 - 10, [("Enter details for your ICQ Account", BLACK)])
        s.text(11, 168 + 33 - 13, [("Your username is your ICQ number", BLACK)])
        s.text(61, 203, [("123456789", BLACK)])
        grid(s, mode, c, r)
        s.put("pics/blinker.png", 61 + 6 * 9 - 2, 203)
        s.img.save(os.path.join(out, "form%d.png" % mode))
    for badge in ("letters", "numbers"):
        s = base(art, 150)
        s.put("pics/keyboard.png", 0, 0)
        s.put("pics/%s.png" % badge, 430, 158)
        s.put("pics/blinker.png", 2 + 6 * 7 - 2, 234)
        s.img.save(os.path.join(out, "chord_%s.png" % badge))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.abspath(__file__)))
