"""Contact sheets under out/artgen/: cards composed the way the hand view composes them,
at full size and at the 0.35 scale of the small views, and every other picture."""
import os
import re

from PIL import Image, ImageDraw

from . import fonts
from .cards import CARD_H, CARD_W

FELT = (20, 92, 52, 255)


def load_atlas(root):
    tex = Image.open(os.path.join(root, "Resources/game/card.png")).convert("RGBA")
    text = open(os.path.join(root, "Resources/game/card.plist"), encoding="utf-8").read()
    frames = {}
    for name, x, y, w, h in re.findall(r"<key>([^<]+\.png)</key>\s*<dict>\s*<key>frame</key>\s*"
                                       r"<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>", text):
        x, y, w, h = map(int, (x, y, w, h))
        frames[name] = tex.crop((x, y, x + w, y + h))
    return frames


def compose(frames, root, colour, index, laizi=False, landlord=False):
    """One card as the hand view builds it: children placed in the face's coordinates
    (origin bottom left) with their anchors."""
    face = frames["bg.png"].copy()

    def put(img, px, py, ax=0.5, ay=0.5):
        w, h = img.size
        face.alpha_composite(img, (int(round(px - ax * w)), int(round(CARD_H - py - (1 - ay) * h))))

    def file(rel):
        return Image.open(os.path.join(root, "Resources", rel)).convert("RGBA")

    if colour == 4:
        put(frames["b14.png" if index == 13 else "r14.png"], 14, 73)
        put(frames["sj.png" if index == 13 else "bj.png"], 65, 56)
    elif laizi:
        put(file(f"game/card/h{index + 1}.png"), 20, 113)
    else:
        put(frames[f"{'r' if colour in (0, 2) else 'b'}{index + 1}.png"], 20, 113)
        put(frames[f"t{colour}.png"], 20, 74)
        put(frames[f"c{colour}.png"], 68, 38)
    if laizi:
        put(file("game/card/laizi.png"), 92, 10, 1, 0)
        put(file("game/card/lz_small.png"), 20, 74)
    if landlord:
        put(file("game/landlordflag.png"), 102, 2, 1, 0)
    return face


def scaled(img, s):
    return img.resize((max(1, round(img.size[0] * s)), max(1, round(img.size[1] * s))), Image.LANCZOS)


def card_sheet(root):
    frames = load_atlas(root)
    deck = [(c, i) for c in range(4) for i in range(13)] + [(4, 13), (4, 14)]
    cols, gap = 14, 8
    sheet_w = cols * (CARD_W + gap) + gap
    rows_full = (len(deck) + cols - 1) // cols
    small_w, small_h = round(CARD_W * 0.35), round(CARD_H * 0.35)
    height = gap + rows_full * (CARD_H + gap) + 30 + 4 * (small_h + gap) + 30 + 230 + 30 + 150
    sheet = Image.new("RGBA", (sheet_w, height), FELT)
    draw = ImageDraw.Draw(sheet)
    label = fonts.font(fonts.CJK, 18)
    y = gap
    for k, (c, i) in enumerate(deck):
        x = gap + (k % cols) * (CARD_W + gap)
        sheet.alpha_composite(compose(frames, root, c, i), (x, y + (k // cols) * (CARD_H + gap)))
    y += rows_full * (CARD_H + gap)
    draw.text((gap, y + 4), "scale 0.35 (bottom cards, open hands)", font=label, fill=(255, 255, 255))
    y += 30
    per_row = 27
    for k, (c, i) in enumerate(deck):
        x = gap + (k % per_row) * (small_w + 6)
        sheet.alpha_composite(scaled(compose(frames, root, c, i), 0.35), (x, y + (k // per_row) * (small_h + gap)))
    y += 2 * (small_h + gap)
    # an open hand at 0.35 with the real overlap (interval 45 in view points)
    hand = [(3, 1), (2, 1), (0, 12), (1, 11), (3, 10), (2, 9), (1, 9), (0, 8), (3, 6), (2, 4), (1, 3), (0, 2)]
    for k, (c, i) in enumerate(hand):
        sheet.alpha_composite(scaled(compose(frames, root, c, i), 0.35), (gap + round(k * 45 * 0.35), y))
    y += 2 * (small_h + gap)
    draw.text((gap, y + 4), "hand of 20 at interval 36, raise 20; wildcard 7s; landlord flag", font=label,
              fill=(255, 255, 255))
    y += 30
    hand20 = [(4, 14), (4, 13), (3, 1), (1, 1), (2, 0), (0, 0), (3, 12), (2, 11), (1, 10), (0, 9),
              (3, 9), (2, 8), (1, 7), (0, 6), (3, 6), (2, 5), (1, 4), (0, 3), (3, 2), (2, 2)]
    raised = {4, 5, 6}
    for k, (c, i) in enumerate(hand20):
        card = compose(frames, root, c, i, laizi=(i == 6), landlord=(k == 19))
        sheet.alpha_composite(card, (gap + k * 36, y + (0 if k in raised else 20)))
    y += 200
    draw.text((gap, y + 4), "scale 0.5 (played cards, interval 45)", font=label, fill=(255, 255, 255))
    y += 30
    played = [(3, 9), (2, 9), (1, 9), (0, 6), (2, 6)]
    for k, (c, i) in enumerate(played):
        sheet.alpha_composite(scaled(compose(frames, root, c, i, laizi=(k == 4)), 0.5), (gap + round(k * 45 * 0.5), y))
    return sheet


def files_sheet(root, written):
    """Every other picture on a felt background, with its path."""
    pics = [p for p in written if p.endswith((".png", ".jpg")) and p != "game/card.png"]
    label = fonts.font(fonts.LATIN_BOLD, 11)
    cells = []
    for p in pics:
        img = Image.open(os.path.join(root, "Resources", p)).convert("RGBA")
        if img.size[0] > 400:
            img = scaled(img, 400 / img.size[0])
        cells.append((p, img))
    width, x, y, row_h = 1600, 8, 8, 0
    layout = []
    for p, img in cells:
        w, h = max(img.size[0], 90), img.size[1] + 16
        if x + w > width:
            x, y, row_h = 8, y + row_h + 8, 0
        layout.append((p, img, x, y))
        x += w + 8
        row_h = max(row_h, h)
    sheet = Image.new("RGBA", (width, y + row_h + 8), (60, 60, 66, 255))
    draw = ImageDraw.Draw(sheet)
    for p, img, x, y in layout:
        sheet.alpha_composite(img, (x, y))
        draw.text((x, y + img.size[1] + 2), p.rsplit("/", 1)[-1], font=label, fill=(255, 255, 255))
    return sheet


def write_all(root, out):
    folder = os.path.join(root, "out", "artgen")
    os.makedirs(folder, exist_ok=True)
    paths = []
    for name, img in [("cards.png", card_sheet(root)), ("files.png", files_sheet(root, out.written))]:
        path = os.path.join(folder, name)
        img.convert("RGB").save(path)
        paths.append(path)
    return paths
