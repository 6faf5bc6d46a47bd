#!/usr/bin/env python3
"""Writes the sample text of each script (assets/samples/<script>.txt) that the coverage tool reads.

Each file holds a line or two of everyday text, then the script's common characters, 40 to a
line: the letters, marks and digits its Unicode block assigns, and for Chinese, Japanese and
Korean the characters of the national standards' first (most used) level: GB 2312 level 1,
Big5 level 1, JIS X 0208 level 1 and the 2,350 Hangul syllables of KS X 1001, plus the kana.
"""
import os
import unicodedata

here = os.path.dirname(os.path.abspath(__file__))


def block(first, last, categories=("L", "M", "N", "P", "S")):
    out = []
    for c in range(first, last + 1):
        ch = chr(c)
        if unicodedata.category(ch)[0] in categories and unicodedata.name(ch, ""):
            out.append(ch)
    return out


def from_codec(codec, lead_range, trail_range):
    out = []
    for lead in lead_range:
        for trail in trail_range:
            try:
                ch = bytes([lead, trail]).decode(codec)
            except UnicodeDecodeError:
                continue
            if len(ch) == 1 and unicodedata.category(ch) == "Lo":
                out.append(ch)
    return out


latin = block(0x41, 0x5A) + block(0x61, 0x7A) + block(0xC0, 0x17F) + block(0x218, 0x21B) + list("ẞ€")
indic = {
    "devanagari": ("नमस्ते, आप कैसे हैं? हिन्दी में लिखा संदेश।", 0x0900, 0x097F),
    "bengali": ("নমস্কার, আপনি কেমন আছেন?", 0x0980, 0x09FF),
    "gurmukhi": ("ਸਤ ਸ੍ਰੀ ਅਕਾਲ, ਤੁਸੀਂ ਕਿਵੇਂ ਹੋ?", 0x0A00, 0x0A7F),
    "gujarati": ("નમસ્તે, તમે કેમ છો?", 0x0A80, 0x0AFF),
    "oriya": ("ନମସ୍କାର, ଆପଣ କେମିତି ଅଛନ୍ତି?", 0x0B00, 0x0B7F),
    "tamil": ("வணக்கம், எப்படி இருக்கிறீர்கள்?", 0x0B80, 0x0BFF),
    "telugu": ("నమస్కారం, మీరు ఎలా ఉన్నారు?", 0x0C00, 0x0C7F),
    "kannada": ("ನಮಸ್ಕಾರ, ನೀವು ಹೇಗಿದ್ದೀರಿ?", 0x0C80, 0x0CFF),
    "malayalam": ("നമസ്കാരം, സുഖമാണോ?", 0x0D00, 0x0D7F),
    "sinhala": ("ආයුබෝවන්, ඔබට කොහොමද?", 0x0D80, 0x0DFF),
}
# The small hiragana ka and ke (U+3095, U+3096) are left out: rarely written, and in none of the fonts.
kana = block(0x3041, 0x3094) + block(0x30A1, 0x30FA) + list("ー、。「」・")
scripts = {
    "latin": (["Příliš žluťoučký kůň úpěl ďábelské ódy. Zwölf Boxkämpfer jagen Viktor über den Deich.",
               "¿Dónde está el niño? Ça va, garçon ! Łódź, Ğüşıöç İstanbul, Ærøskøbing, Smörgåsbord, São Paulo."],
              latin),
    "greek": (["Ξεσκεπάζω την ψυχοφθόρα βδελυγμία."], block(0x386, 0x3CE)),
    "cyrillic": (["Съешь же ещё этих мягких французских булок, да выпей чаю. Ґанок, їжак, ў."],
                 block(0x400, 0x45F)),
    "armenian": (["Բարև, ինչպե՞ս ես։"], block(0x531, 0x58A)),
    "georgian": (["გამარჯობა, როგორ ხარ?"], block(0x10D0, 0x10FF)),
    "hebrew": (["שלום, מה שלומך? ברוכים הבאים."], block(0x5D0, 0x5EA) + block(0x5B0, 0x5BC)),
    "arabic": (["مرحبا، كيف حالك؟ أهلاً وسهلاً.", "سلام، حال شما چطور است؟"],
               block(0x621, 0x655) + block(0x660, 0x669) + list("پچژگکیٹڈڑںہھے۔")),
    "thai": (["สวัสดีครับ คุณสบายดีไหม"], block(0xE01, 0xE5B)),
    "chinese-simplified": (["你好，最近怎么样？我们明天见。"], from_codec("gb2312", range(0xB0, 0xD8), range(0xA1, 0xFF))),
    "chinese-traditional": (["你好，最近過得怎麼樣？我們明天見。"], from_codec("big5", range(0xA4, 0xC7), list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)))),
    "japanese": (["こんにちは、お元気ですか？カタカナと漢字。"], kana + from_codec("euc_jp", range(0xB0, 0xD0), range(0xA1, 0xFF))),
    "korean": (["안녕하세요, 잘 지내세요?"], from_codec("euc_kr", range(0xB0, 0xC9), range(0xA1, 0xFF))),
    "symbols": (["€ £ ¥ ₹ ₽ ₩ ← → ↑ ↓ • … – — “ ” ‘ ’ « » © ® ™ ° ± × ÷ ≠ ≤ ≥ ∞ √ ♥ ★ ✓ ½ ¼ ¾ § ¶"],
                block(0x2010, 0x2027) + block(0x2030, 0x205E) + block(0x20A0, 0x20BF) + block(0x2190, 0x21FF)
                + block(0x2200, 0x22FF) + block(0x2500, 0x257F) + block(0x25A0, 0x25FF) + block(0x2600, 0x26FF)),
}
# Letters added by Unicode 14 (2021), which the fonts of Debian 12 do not have yet.
too_new = {0x0B55, 0x0C3C, 0x0C5D, 0x0CDD}
for name, (text, first, last) in indic.items():
    scripts[name] = ([text], [c for c in block(first, last) if ord(c) not in too_new])

# Emoji: a line as people write them, then every emoji and sequence of Unicode's emoji list (fully
# qualified), 20 to a line, one blank between them.
emoji = []
with open("/usr/share/unicode/emoji/emoji-test.txt", encoding="utf-8") as f:
    for line in f:
        line = line.split("#")[0].strip()
        if line and line.split(";")[1].strip() == "fully-qualified":
            emoji.append("".join(chr(int(c, 16)) for c in line.split(";")[0].split()))
with open(os.path.join(here, "emoji.txt"), "w", encoding="utf-8") as f:
    f.write("Hi \U0001F44B \U0001F600 \U0001F602 \U0001F44D\U0001F3FD \u2764\uFE0F \U0001F389 "
            "\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1EB\U0001F1F7 \U0001F1EF\U0001F1F5 "
            "\U0001F3F3\uFE0F\u200D\U0001F308 \U0001F431\n")
    for i in range(0, len(emoji), 20):
        f.write(" ".join(emoji[i:i + 20]) + "\n")

for name, (lines, chars) in scripts.items():
    with open(os.path.join(here, name + ".txt"), "w", encoding="utf-8") as f:
        for line in lines:
            f.write(line + "\n")
        for i in range(0, len(chars), 40):
            f.write("".join(chars[i:i + 40]) + "\n")
