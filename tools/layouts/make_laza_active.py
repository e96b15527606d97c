#!/usr/bin/env python3
"""Writes Resources/laza_active.json, the layout of the wildcard reveal.

The reel "panel_none" holds six card faces 138 points apart, the first one in the window
"panel_lz"; moving the reel up by 690 (five cells) brings the sixth, the real rank, into the
window. "lastCard" is the face that then flies into the table's top bar. Plain Python, no
dependencies: run it from the project root.
"""
import json
import os

CELL = 138
CARD = [104, 136]
FACE = [68, 72]


def face(name):
    return {"type": "ImageView", "name": name, "image": {"file": "game/card/h1.png"},
            "position": [CARD[0] // 2, CARD[1] // 2], "size": FACE}


def card(name, position, face_name, **extra):
    widget = {"type": "ImageView", "name": name, "image": {"frame": "bg.png"},
              "position": position, "size": CARD, "children": [face(face_name)]}
    widget.update(extra)
    return widget


def layout():
    cells = [card("reelcard%d" % i, [CARD[0] // 2, CARD[1] // 2 - (i - 1) * CELL],
                  "lzValue%d" % i) for i in range(1, 7)]
    return {
        "version": 1,
        "atlases": ["game/card.plist"],
        "root": {
            "type": "Panel", "name": "panel_root", "size": [800, 480],
            "children": [
                {"type": "ImageView", "name": "lazak", "image": {"file": "game/laza/lazak.png"},
                 "position": [400, 262], "size": [240, 256],
                 "children": [{"type": "Label", "name": "lztitle", "text": "本局癞子",
                               "fontSize": 24, "textColor": [255, 214, 90],
                               "position": [120, 228]}]},
                {"type": "Panel", "name": "panel_lz", "position": [348, 182], "size": CARD,
                 "clip": True,
                 "children": [{"type": "Panel", "name": "panel_none", "position": [0, 0],
                               "size": CARD, "children": cells}]},
                card("lastCard", [400, 250], "lzValue1", visible=False),
            ],
        },
    }


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    path = os.path.join(root, "Resources", "laza_active.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(layout(), out, ensure_ascii=False, indent=1)
        out.write("\n")
    print("wrote", os.path.relpath(path, root))


if __name__ == "__main__":
    main()
