#!/usr/bin/env python3
"""Regenerates every generated picture, atlas and layout under Resources/.

    python3 tools/artgen/generate.py            # write Resources/
    python3 tools/artgen/generate.py --sheet    # also contact sheets under out/artgen/
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of caches

try:
    import PIL  # noqa: F401
except ImportError:
    sys.exit("artgen: Pillow is missing (Debian: apt-get install python3-pil)")

from artlib import avatars, backgrounds, buttons, cards, configs, dialogs, fonts, sheet  # noqa: E402
from artlib.output import Output  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sheet", action="store_true", help="render contact sheets under out/artgen/")
    args = parser.parse_args()
    fonts.check_cjk()
    out = Output(os.path.join(ROOT, "Resources"))
    cards.write_all(out)
    buttons.write_all(out)
    dialogs.write_all(out)
    backgrounds.write_all(out)
    avatars.write_all(out)
    configs.write_all(out)
    print(f"artgen: wrote {len(out.written)} files under Resources/")
    if args.sheet:
        for path in sheet.write_all(ROOT, out):
            print(f"artgen: contact sheet {os.path.relpath(path, ROOT)}")


if __name__ == "__main__":
    main()
