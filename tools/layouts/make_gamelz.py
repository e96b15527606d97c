#!/usr/bin/env python3
"""Writes Resources/gamelz.json, the wildcard table's layout, from Resources/game.json.

The wildcard table has every widget of the classic table plus a few of its own, so its
layout is the classic one with those added: the reading choice ("Panel_Scard" holding
"k_sCardBg" with the buttons "btn_card1".."btn_card3", each with its type name
"lab_cardtype1".."lab_cardtype3"), the wildcard rank of a returned
hand ("lzCard" with "lzValue" in "panel_tool_1") and the banner of the plane ("tips%d_6").
Rerun it whenever game.json changes. Plain Python, no dependencies: run it from anywhere.
"""
import copy
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SOURCE = os.path.join(ROOT, "Resources", "game.json")
TARGET = os.path.join(ROOT, "Resources", "gamelz.json")

CARD_ATLAS = "game/card.plist"
# Where the reveal leaves the wildcard card (the reveal layer's final place), so that a
# returned hand shows the rank in the same spot; the card is the card face at 0.35.
WILDCARD_CARD_AT = (175, 454)
SMALL_CARD = [36, 48]
SMALL_FACE = [24, 25]
# The clock label sits where the wildcard card lands; it moves right of the card and of the
# gold's button, which the wildcard table places right of the card.
CLOCK_X = 260
WILDCARD_BANNERS = (0, 3, 5, 6, 7, 8)
CHOICE_Z = 20


def find(widget, name):
    if widget.get("name") == name:
        return widget
    for child in widget.get("children", []):
        found = find(child, name)
        if found is not None:
            return found
    return None


def need(root, name):
    widget = find(root, name)
    if widget is None:
        sys.exit("game.json has no widget %r" % name)
    return widget


def add_wildcard_card(root):
    tool = need(root, "panel_tool_1")
    x, y = tool.get("position", [0, 0])
    tool.setdefault("children", []).append({
        "type": "ImageView", "name": "lzCard", "image": {"frame": "bg.png"},
        "position": [WILDCARD_CARD_AT[0] - x, WILDCARD_CARD_AT[1] - y], "size": SMALL_CARD,
        "visible": False,
        "children": [{"type": "ImageView", "name": "lzValue",
                      "image": {"file": "game/card/h1.png"},
                      "position": [SMALL_CARD[0] // 2, SMALL_CARD[1] // 2],
                      "size": SMALL_FACE}]})
    clock = find(root, "lab_time")
    if clock is not None:
        clock["position"] = [CLOCK_X, clock.get("position", [0, 0])[1]]


def add_banners(root):
    for seat in range(3):
        holder = need(root, "cardtypetips_%d" % seat)
        names = {c.get("name") for c in holder.get("children", [])}
        model = next((c for c in holder.get("children", []) if c.get("type") == "ImageView"),
                     None)
        for kind in WILDCARD_BANNERS:
            name = "tips%d_%d" % (seat, kind)
            if name in names:
                continue
            banner = copy.deepcopy(model) if model else {"type": "ImageView", "position": [0, 0]}
            banner.update({"name": name, "image": {"file": "game/table/tips_%d.png" % kind},
                           "visible": False})
            holder.setdefault("children", []).append(banner)


# The reading choice: three rows, each a button holding one reading in a small hand view
# (placed by the scene, above the name) and the name of the reading's card type under it.
CHOICE_SIZE = (600, 376)
READING_SIZE = (572, 104)
READING_ROWS_Y = (282, 170, 58)
TYPE_NAME_Y = 14


def reading_button(index, y):
    return {"type": "Button", "name": "btn_card%d" % index, "tag": index - 1,
            "position": [CHOICE_SIZE[0] // 2, y], "size": list(READING_SIZE),
            "normal": {"file": "game/table/opencards_bg.png"},
            "children": [{"type": "Label", "name": "lab_cardtype%d" % index, "text": "",
                          "fontSize": 18, "textColor": [255, 214, 90],
                          "position": [READING_SIZE[0] // 2, TYPE_NAME_Y]}]}


def add_reading_choice(root):
    width, height = CHOICE_SIZE
    root.setdefault("children", []).append({
        "type": "Panel", "name": "Panel_Scard", "size": [800, 480], "position": [0, 0],
        "backgroundColor": [0, 0, 0, 120], "touchEnabled": True, "visible": False,
        "zOrder": CHOICE_Z,
        "children": [{
            "type": "ImageView", "name": "k_sCardBg", "image": {"frame": "window5.png"},
            "position": [400, 240], "size": [width, height],
            "children": [
                {"type": "Label", "name": "lab_choosetitle", "text": "请选择癞子的出法",
                 "fontSize": 22, "textColor": [255, 214, 90], "position": [width // 2, height - 22]},
            ] + [reading_button(i + 1, y) for i, y in enumerate(READING_ROWS_Y)]}]})


def main():
    with open(SOURCE, encoding="utf-8") as f:
        layout = json.load(f)
    root = layout["root"]
    atlases = layout.setdefault("atlases", [])
    for atlas in ("img.plist", CARD_ATLAS):
        if atlas not in atlases:
            atlases.append(atlas)
    add_wildcard_card(root)
    add_banners(root)
    add_reading_choice(root)
    with open(TARGET, "w", encoding="utf-8") as out:
        json.dump(layout, out, ensure_ascii=False, indent=1)
        out.write("\n")
    print("wrote", os.path.relpath(TARGET, ROOT))


if __name__ == "__main__":
    main()
