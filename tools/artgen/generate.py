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

import importlib  # noqa: E402
import pkgutil  # noqa: E402

import artlib  # noqa: E402
from artlib import avatars, backgrounds, buttons, cards, configs, dialogs, fonts, prize_pictures, sheet  # noqa: E402
from artlib.output import Output  # noqa: E402

# The first modules draw the shared pieces; every other module of artlib that has a
# write_all(out) (one per screen: start, lobby, table, ...) runs after them, by name.
CORE_MODULES = [cards, buttons, dialogs, backgrounds, avatars, configs]
HELPER_MODULES = {"draw", "fonts", "output", "sheet", "atlas", "suits"}


def screen_modules():
    core = {m.__name__.rsplit(".", 1)[1] for m in CORE_MODULES}
    for info in sorted(pkgutil.iter_modules(artlib.__path__), key=lambda i: i.name):
        if info.name in core or info.name in HELPER_MODULES:
            continue
        module = importlib.import_module(f"artlib.{info.name}")
        if hasattr(module, "write_all"):
            yield module


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sheet", action="store_true", help="render contact sheets under out/artgen/")
    args = parser.parse_args()
    fonts.check_cjk()
    out = Output(os.path.join(ROOT, "Resources"))
    for module in CORE_MODULES:
        module.write_all(out)
    for module in screen_modules():
        module.write_all(out)
    prize_pictures.write_server_files(Output(os.path.join(ROOT, "server", "prizepictures")))
    print(f"artgen: wrote {len(out.written)} files under Resources/")
    if args.sheet:
        for path in sheet.write_all(ROOT, out):
            print(f"artgen: contact sheet {os.path.relpath(path, ROOT)}")
        # a screen module may draw its own sheet (its pieces put together, its animations)
        for module in screen_modules():
            if hasattr(module, "contact_sheet"):
                name = module.__name__.rsplit(".", 1)[1]
                path = os.path.join(ROOT, "out", "artgen", f"{name}.png")
                module.contact_sheet(ROOT).convert("RGB").save(path)
                print(f"artgen: contact sheet {os.path.relpath(path, ROOT)}")


if __name__ == "__main__":
    main()
