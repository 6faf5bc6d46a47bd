#!/usr/bin/python3
# Draws every image the program loads. Run with Debian's python3 (python3-pil):
#   /usr/bin/python3 assets/makeImages.py            writes the images into assets/
#   /usr/bin/python3 assets/makeImages.py --out DIR  writes them into DIR instead
#   /usr/bin/python3 assets/makeImages.py --check    fails when a committed image differs
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean when tests run this
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageChops  # noqa: E402

import chordImages  # noqa: E402
import gridImages  # noqa: E402
import screenImages  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def all_images():
    out = {}
    for module in (screenImages, gridImages, chordImages):
        out.update(module.images())
    return out


def write(root):
    for name, img in sorted(all_images().items()):
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        img.save(path, optimize=False)
        print("%-24s %dx%d" % (name, img.width, img.height))


def differences():
    """Names of committed images that are missing or differ in any pixel from what is drawn now."""
    bad = []
    for name, img in sorted(all_images().items()):
        path = os.path.join(HERE, name)
        if not os.path.exists(path):
            bad.append(name + " (missing)")
            continue
        committed = Image.open(path).convert("RGBA")
        if committed.size != img.size:
            bad.append("%s (size %s, generator %s)" % (name, committed.size, img.size))
        elif ImageChops.difference(committed, img).getbbox() is not None:
            bad.append(name + " (pixels differ)")
    return bad


def main(argv):
    if "--check" in argv:
        bad = differences()
        for line in bad:
            print("stale image: " + line)
        if bad:
            print("regenerate with: /usr/bin/python3 assets/makeImages.py")
            return 1
        print("all %d images match the generator" % len(all_images()))
        return 0
    root = argv[argv.index("--out") + 1] if "--out" in argv else HERE
    write(root)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
