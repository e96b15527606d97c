"""The card atlas frames, the wildcard faces and marks, the landlord flag and the card backs.

Sizes follow the hand view's placement of the card children (see README.md)."""
import math

from PIL import Image, ImageDraw

from . import fonts
from .draw import SS, Canvas, fit, lerp, paste_center, rounded_mask, apply_mask, text_image, vgradient
from .suits import BLACK, RED, suit_image

CARD_W, CARD_H, CARD_R = 104, 136, 8
RANK_BOX = (34, 36)
RANK_TEXT = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
GOLD = (236, 186, 60)
GOLD_DARK = (150, 100, 20)
PURPLE = (120, 36, 178)


def card_face():
    """bg.png: white card with rounded corners, a thin grey edge and a faint warm fade."""
    w, h = CARD_W, CARD_H
    grad = vgradient(w - 2, h - 2, (255, 255, 255), (244, 241, 232))
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(CARD_R), fill=(150, 150, 150, 255))
    c.d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=c.s(CARD_R - 1), fill=(255, 255, 255, 255))
    edge = c.result()
    inner = apply_mask(grad, rounded_mask(w - 2, h - 2, CARD_R - 1))
    edge.alpha_composite(inner, (1, 1))
    return edge


def rank_glyph(text, colour, stroke=None):
    size = 40 * SS
    fnt = fonts.font(fonts.LATIN_BOLD, size)
    kw = {"stroke": 3 * SS, "stroke_fill": stroke + (255,)} if stroke else {}
    if text == "10":  # the digits drawn apart and set close together, so "10" stays as tall as "9"
        one, zero = (text_image(ch, fnt, colour + (255,), **kw) for ch in "10")
        img = Image.new("RGBA", (one.size[0] + zero.size[0] + SS, max(one.size[1], zero.size[1])), (0, 0, 0, 0))
        img.alpha_composite(one, (0, img.size[1] - one.size[1]))
        img.alpha_composite(zero, (one.size[0] + SS, img.size[1] - zero.size[1]))
    else:
        img = text_image(text, fnt, colour + (255,), **kw)
    out = Image.new("RGBA", RANK_BOX, (0, 0, 0, 0))
    paste_center(out, fit(img, *RANK_BOX, squeeze=0.5 if stroke else 0.6), RANK_BOX[0] / 2, RANK_BOX[1] / 2)
    return out


def joker_word(colour):
    """'JOKER' written downwards, 22 x 96."""
    w, h = 22, 96
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fnt = fonts.font(fonts.LATIN_BOLD, 30 * SS)
    step = h / 5
    for i, ch in enumerate("JOKER"):
        g = fit(text_image(ch, fnt, colour + (255,)), w, int(step) - 2, allow_squeeze=False)
        paste_center(out, g, w / 2, step * i + step / 2)
    return out


def joker_picture(big):
    """A jester: pointed hat with bells, face and collar. Big joker red and gold, small one black and grey."""
    w, h = 70, 92
    c = Canvas(w, h)
    d = c.d
    main, second = ((200, 24, 36), GOLD) if big else ((30, 30, 34), (150, 150, 156))
    skin = (250, 221, 186) if big else (232, 232, 232)
    bell = GOLD if big else (170, 170, 176)
    # body and collar
    d.polygon(c.pts([(16, 92), (22, 72), (48, 72), (54, 92)]), fill=main + (255,))
    d.polygon(c.pts([(30, 72), (35, 92), (40, 72)]), fill=second + (255,))
    zig = [(12, 66)]
    for i in range(7):
        zig += [(12 + i * 6.6 + 3.3, 78 if i % 2 else 76), (12 + (i + 1) * 6.6, 66)]
    d.polygon(c.pts(zig + [(58, 66), (35, 62)]), fill=second + (255,))
    # face
    d.ellipse(c.box(21, 36, 49, 68), fill=skin + (255,), outline=(60, 40, 30, 255), width=c.s(1))
    d.ellipse(c.box(28, 46, 32, 50), fill=(30, 30, 30, 255))
    d.ellipse(c.box(38, 46, 42, 50), fill=(30, 30, 30, 255))
    if big:
        d.ellipse(c.box(32.5, 51, 37.5, 56), fill=(220, 40, 40, 255))
    d.arc(c.box(27, 50, 43, 63), start=20, end=160, fill=(90, 30, 30, 255), width=c.s(2))
    # hat: three lobes, alternating colours, bells on the tips
    base_l, base_r = (17, 42), (53, 42)
    tips = [(5, 14), (35, 4), (65, 14)]
    d.polygon(c.pts([base_l, (12, 30), tips[0], (26, 26), (35, 36)]), fill=main + (255,))
    d.polygon(c.pts([(26, 26), tips[1], (44, 26), (35, 36)]), fill=second + (255,))
    d.polygon(c.pts([(35, 36), (44, 26), tips[2], (58, 30), base_r]), fill=main + (255,))
    d.rounded_rectangle(c.box(16, 36, 54, 43), radius=c.s(3), fill=second + (255,),
                        outline=main + (255,), width=c.s(1))
    for tx, ty in tips:
        d.ellipse(c.box(tx - 4, ty - 4, tx + 4, ty + 4), fill=bell + (255,), outline=(90, 70, 20, 255), width=c.s(1))
    return c.result()


def card_frames():
    frames = [("bg.png", card_face())]
    for v in range(1, 14):
        frames.append((f"r{v}.png", rank_glyph(RANK_TEXT[v - 1], RED)))
    frames.append(("r14.png", joker_word(RED)))
    for v in range(1, 14):
        frames.append((f"b{v}.png", rank_glyph(RANK_TEXT[v - 1], BLACK)))
    frames.append(("b14.png", joker_word(BLACK)))
    for s in range(4):
        frames.append((f"t{s}.png", suit_image(s, 26, 26)))
    for s in range(4):
        frames.append((f"c{s}.png", suit_image(s, 60, 60)))
    frames.append(("sj.png", joker_picture(False)))
    frames.append(("bj.png", joker_picture(True)))
    return frames


def wildcard_face(value):
    """game/card/h%d.png: the rank in purple with a gold rim, so a wildcard stands out."""
    return rank_glyph(RANK_TEXT[value - 1], PURPLE, stroke=GOLD)


def _star(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def wildcard_mark():
    """game/card/laizi.png: a gold medal with a purple '赖', drawn where the big suit would be."""
    w = h = 56
    c = Canvas(w, h)
    c.d.ellipse(c.box(1, 1, w - 1, h - 1), fill=GOLD_DARK + (255,))
    c.d.ellipse(c.box(3, 3, w - 3, h - 3), fill=GOLD + (255,))
    c.d.ellipse(c.box(8, 8, w - 8, h - 8), fill=(255, 226, 120, 255), outline=GOLD_DARK + (255,), width=c.s(1))
    img = c.result()
    fnt = fonts.font(fonts.CJK, 34 * SS)
    glyph = fit(text_image("赖", fnt, PURPLE + (255,), stroke=SS, stroke_fill=PURPLE + (255,)), 30, 30)
    paste_center(img, glyph, w / 2, h / 2)
    return img


def wildcard_small_mark():
    """game/card/lz_small.png: a small purple star with a gold rim, in the small suit's place."""
    w = h = 26
    c = Canvas(w, h)
    c.d.polygon(c.pts(_star(13, 13.8, 13, 5.6)), fill=GOLD_DARK + (255,))
    c.d.polygon(c.pts(_star(13, 13.8, 10.5, 4.4)), fill=PURPLE + (255,))
    return c.result()


def landlord_flag():
    """game/landlordflag.png: a red tag with a gold rim and '地主', at the card's bottom right."""
    w, h = 46, 24
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(6), fill=GOLD_DARK + (255,))
    c.d.rounded_rectangle(c.box(1.5, 1.5, w - 1.5, h - 1.5), radius=c.s(5), fill=(196, 28, 34, 255))
    img = c.result()
    fnt = fonts.font(fonts.CJK, 20 * SS)
    glyph = fit(text_image("地主", fnt, (255, 222, 110, 255), stroke=SS, stroke_fill=(255, 222, 110, 255)), 36, 17)
    paste_center(img, glyph, w / 2, h / 2)
    return img


def card_back(w, h, radius, cell):
    """A card back: white rim, dark red field with a gold diamond lattice and a medallion."""
    c = Canvas(w, h)
    d = c.d
    d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(radius), fill=(150, 150, 150, 255))
    d.rounded_rectangle(c.box(0.7, 0.7, w - 0.7, h - 0.7), radius=c.s(radius), fill=(255, 255, 255, 255))
    m = max(3, w * 0.06)
    field = c.box(m, m, w - m, h - m)
    d.rounded_rectangle(field, radius=c.s(radius * 0.6), fill=(150, 22, 30, 255))
    # lattice lines, clipped to the field by drawing on a separate layer
    lat = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
    ld = ImageDraw.Draw(lat)
    line = (226, 170, 64, 200)
    step = c.s(cell)
    span = c.s(w + h)
    for k in range(-span, span, step):
        ld.line([(k, 0), (k + c.s(h), c.s(h))], fill=line, width=max(1, int(c.s(0.8))))
        ld.line([(k + c.s(h), 0), (k, c.s(h))], fill=line, width=max(1, int(c.s(0.8))))
    fmask = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(fmask).rounded_rectangle(field, radius=c.s(radius * 0.6), fill=255)
    lat.putalpha(Image.composite(lat.split()[3], Image.new("L", c.img.size, 0), fmask))
    c.img.alpha_composite(lat)
    d.rounded_rectangle(field, radius=c.s(radius * 0.6), outline=GOLD + (255,), width=int(c.s(max(1, w * 0.02))))
    # medallion
    r = w * 0.26
    cx, cy = w / 2, h / 2
    d.ellipse(c.box(cx - r - 1.5, cy - r - 1.5, cx + r + 1.5, cy + r + 1.5), fill=GOLD + (255,))
    d.ellipse(c.box(cx - r, cy - r, cx + r, cy + r), fill=(120, 14, 22, 255))
    img = c.result()
    fnt = fonts.font(fonts.CJK, 40 * SS)
    glyph = fit(text_image("斗", fnt, GOLD + (255,), stroke=SS, stroke_fill=GOLD + (255,)), r * 1.3, r * 1.3)
    paste_center(img, glyph, cx, cy)
    return img


def write_all(out):
    from .atlas import write_atlas
    write_atlas(out, "game/card.plist", card_frames(), width=512)
    for v in range(1, 14):
        out.png(f"game/card/h{v}.png", wildcard_face(v))
    out.png("game/card/laizi.png", wildcard_mark())
    out.png("game/card/lz_small.png", wildcard_small_mark())
    out.png("game/landlordflag.png", landlord_flag())
    out.png("game/cardback.png", card_back(CARD_W, CARD_H, CARD_R, 12))
    out.png("game/cardback_small.png", card_back(40, 52, 4, 7))
