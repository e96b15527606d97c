"""The lobby: top bar with the player's head frame and the chips and credit plates, the three
entry cards (classic, wildcard, match), room buttons, page dots, the announcement strip,
the credit ranking, the bottom bar of feature buttons, the exit box and the horn sender,
and the layout "lobby.json" that puts them together."""
import math

from PIL import Image, ImageDraw, ImageFilter

from . import fonts
from .atlas import write_atlas
from .buttons import button
from .cards import GOLD, GOLD_DARK, PURPLE, card_face, rank_glyph
from .dialogs import framed_panel
from .draw import SS, Canvas, apply_mask, fit, paste_center, radial, rounded_mask, shadow, text_image, vgradient
from .layout_nodes import button_node, image_node, label_node
from .suits import BLACK, RED, suit_image

CREAM = (255, 236, 170)
WINE = (92, 20, 18)
DARK_WINE = (52, 10, 10)
DARK_TEXT = (56, 58, 30)  # the lobby's colour for the name, chips and credit on their plates


def _glyph(text, size, fill, stroke_fill=None, stroke=0.1, font=fonts.CJK):
    fnt = fonts.font(font, size * SS)
    return text_image(text, fnt, fill + (255,), stroke=max(1, int(size * SS * stroke)),
                      stroke_fill=(stroke_fill or fill) + (255,))


def _put_text(img, text, cx, cy, w, h, fill, stroke_fill=None, stroke=0.1, font=fonts.CJK):
    g = fit(_glyph(text, h * 1.2, fill, stroke_fill, stroke, font), w, h)
    paste_center(img, g, cx, cy)


# ---- Top bar -------------------------------------------------------------------------------

def top_bar():
    w, h = 800, 72
    img = vgradient(w, h, (118, 30, 22), (60, 12, 10)).convert("RGBA")
    d = ImageDraw.Draw(img)
    d.line([(0, h - 3), (w, h - 3)], fill=GOLD_DARK + (255,), width=1)
    d.line([(0, h - 2), (w, h - 2)], fill=GOLD + (255,), width=2)
    # a row of small gold diamonds along the trim
    for x in range(10, w, 40):
        d.polygon([(x, h - 2), (x + 4, h - 6), (x + 8, h - 2), (x + 4, h + 2)], fill=GOLD + (255,))
    # a soft highlight over the upper third
    gloss = vgradient(w, h // 3, (255, 200, 150, 50), (255, 200, 150, 0))
    img.alpha_composite(gloss, (0, 0))
    return img


def head_frame():
    w = h = 72
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=c.s(14), outline=GOLD_DARK + (255,), width=int(c.s(5)))
    c.d.rounded_rectangle(c.box(2, 2, w - 2, h - 2), radius=c.s(13), outline=GOLD + (255,), width=int(c.s(3)))
    c.d.rounded_rectangle(c.box(5, 5, w - 5, h - 5), radius=c.s(10), outline=(255, 240, 170, 200), width=int(c.s(1)))
    return c.result()


def coin(size):
    c = Canvas(size, size)
    c.d.ellipse(c.box(0, 0, size, size), fill=GOLD_DARK + (255,))
    c.d.ellipse(c.box(1.5, 1.5, size - 1.5, size - 1.5), fill=(250, 206, 70, 255))
    c.d.ellipse(c.box(size * 0.22, size * 0.22, size * 0.78, size * 0.78), outline=GOLD_DARK + (255,), width=int(c.s(1)))
    img = c.result()
    _put_text(img, "金", size / 2, size / 2 + 0.5, size * 0.5, size * 0.5, GOLD_DARK, stroke=0.04)
    return img


def ingot(size):
    """The credit icon: a blue gem."""
    c = Canvas(size, size)
    s = size
    pts = [(s * 0.5, s * 0.04), (s * 0.94, s * 0.38), (s * 0.5, s * 0.96), (s * 0.06, s * 0.38)]
    c.d.polygon(c.pts(pts), fill=(30, 90, 190, 255))
    c.d.polygon(c.pts([(s * 0.5, s * 0.12), (s * 0.82, s * 0.38), (s * 0.5, s * 0.84), (s * 0.18, s * 0.38)]),
                fill=(90, 180, 255, 255))
    c.d.polygon(c.pts([(s * 0.5, s * 0.12), (s * 0.82, s * 0.38), (s * 0.5, s * 0.38)]), fill=(200, 240, 255, 255))
    return c.result()


def plate(icon, w=150, h=30):
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(15), fill=GOLD_DARK + (255,))
    c.d.rounded_rectangle(c.box(1.5, 1.5, w - 1.5, h - 1.5), radius=c.s(13.5), fill=(255, 242, 206, 255))
    img = c.result()
    if icon is not None:
        img.alpha_composite(icon(26), (3, 2))
    return img


def add_chips(colour=(60, 170, 70)):
    s = 28
    c = Canvas(s, s)
    c.d.ellipse(c.box(0, 0, s, s), fill=(20, 80, 24, 255))
    c.d.ellipse(c.box(1.5, 1.5, s - 1.5, s - 1.5), fill=colour + (255,))
    c.d.rounded_rectangle(c.box(7, 12, 21, 16), radius=c.s(1.5), fill=(255, 255, 255, 255))
    c.d.rounded_rectangle(c.box(12, 7, 16, 21), radius=c.s(1.5), fill=(255, 255, 255, 255))
    return c.result()


# ---- Entry cards ---------------------------------------------------------------------------

ENTRIES = {
    # name: (title, subtitle, top, bottom)
    "classic": ("经典场", "叫地主 抢地主", (255, 150, 60), (196, 50, 26)),
    "wildcard": ("癞子场", "一张癞子百变", (190, 110, 255), (96, 30, 150)),
    "match": ("比赛场", "参赛赢大奖", (80, 190, 255), (24, 84, 170)),
}


def _mini_card(rank, suit, w=46, h=60):
    face = card_face().resize((w, h), Image.LANCZOS)
    colour = RED if suit in (0, 2) else BLACK
    g = fit(rank_glyph(rank, colour), w * 0.36, h * 0.3)
    face.alpha_composite(g, (3, 3))
    paste_center(face, suit_image(suit, int(w * 0.5), int(w * 0.5)), w * 0.58, h * 0.62)
    return face


def _fan(cards, width, height):
    img = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    n = len(cards)
    for i, card in enumerate(cards):
        angle = (i - (n - 1) / 2) * 16
        rot = card.rotate(-angle, resample=Image.BICUBIC, expand=True)
        dx = (i - (n - 1) / 2) * 22
        rot = shadow(rot, radius=2, offset=(1, 2), alpha=90)
        paste_center(img, rot, width / 2 + dx, height / 2 + abs(i - (n - 1) / 2) * 5)
    return img


def _trophy(w, h):
    c = Canvas(w, h)
    d = c.d
    gold, dark = (255, 210, 80, 255), GOLD_DARK + (255,)
    d.ellipse(c.box(w * 0.05, h * 0.12, w * 0.35, h * 0.45), outline=dark, width=int(c.s(5)))
    d.ellipse(c.box(w * 0.65, h * 0.12, w * 0.95, h * 0.45), outline=dark, width=int(c.s(5)))
    d.pieslice(c.box(w * 0.18, -h * 0.25, w * 0.82, h * 0.62), 0, 180, fill=gold, outline=dark, width=int(c.s(2)))
    d.rectangle(c.box(w * 0.18, h * 0.02, w * 0.82, h * 0.2), fill=gold, outline=dark, width=int(c.s(2)))
    d.rectangle(c.box(w * 0.44, h * 0.6, w * 0.56, h * 0.78), fill=gold, outline=dark, width=int(c.s(2)))
    d.rounded_rectangle(c.box(w * 0.26, h * 0.78, w * 0.74, h * 0.96), radius=c.s(4), fill=(150, 60, 20, 255),
                        outline=dark, width=int(c.s(2)))
    img = c.result()
    star = Canvas(w, h)
    pts = []
    for i in range(10):
        r = w * (0.12 if i % 2 == 0 else 0.05)
        a = math.radians(-90 + i * 36)
        pts.append((w / 2 + r * math.cos(a), h * 0.27 + r * math.sin(a)))
    star.d.polygon(star.pts(pts), fill=(255, 255, 220, 255))
    img.alpha_composite(star.result())
    return img


def entry_card(kind, pressed=False):
    w, h = 176, 250
    title, subtitle, top, bottom = ENTRIES[kind]
    if pressed:
        top = tuple(int(v * 0.85) for v in top)
        bottom = tuple(int(v * 0.85) for v in bottom)
    c = Canvas(w - 6, h - 8)
    iw, ih = w - 6, h - 8
    c.d.rounded_rectangle(c.box(0, 0, iw, ih), radius=c.s(18), fill=GOLD_DARK + (255,))
    c.d.rounded_rectangle(c.box(2, 2, iw - 2, ih - 2), radius=c.s(16), fill=GOLD + (255,))
    body = c.result()
    inner = apply_mask(radial(iw - 10, ih - 10, top, bottom, cy=0.3, power=1.2).convert("RGBA"),
                       rounded_mask(iw - 10, ih - 10, 13))
    body.alpha_composite(inner, (5, 5))
    # rays behind the artwork
    rays = Image.new("RGBA", (iw, ih), (0, 0, 0, 0))
    rd = ImageDraw.Draw(rays)
    cx, cy = iw / 2, ih * 0.42
    for i in range(18):
        a0, a1 = math.radians(i * 20), math.radians(i * 20 + 9)
        r = ih
        rd.polygon([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))],
                   fill=(255, 255, 255, 22))
    body.alpha_composite(apply_mask(rays, rounded_mask(iw, ih, 16)))
    # artwork
    if kind == "classic":
        art = _fan([_mini_card("A", 2), _mini_card("K", 3), _mini_card("2", 0)], 150, 110)
    elif kind == "wildcard":
        wild = _mini_card("7", 1)
        mark = Canvas(24, 24)
        mark.d.ellipse(mark.box(0, 0, 24, 24), fill=GOLD + (255,))
        mk = mark.result()
        _put_text(mk, "癞", 12, 12, 16, 16, PURPLE, stroke=0.05)
        wild.alpha_composite(mk, (18, 32))
        art = _fan([_mini_card("3", 0), wild, _mini_card("Q", 2)], 150, 110)
    else:
        art = shadow(_trophy(100, 100), radius=3, offset=(0, 3), alpha=120)
    paste_center(body, art, iw / 2, ih * 0.4)
    # title ribbon
    rib = Canvas(iw - 20, 44)
    rib.d.rounded_rectangle(rib.box(0, 0, iw - 20, 44), radius=rib.s(12), fill=(60, 10, 10, 200),
                            outline=GOLD + (255,), width=int(rib.s(1.5)))
    ribbon = rib.result()
    _put_text(ribbon, title, (iw - 20) / 2, 22, iw - 40, 30, (255, 228, 120), stroke_fill=(120, 40, 10), stroke=0.12)
    body.alpha_composite(ribbon, (10, int(ih * 0.68)))
    _put_text(body, subtitle, iw / 2, ih * 0.9, iw - 30, 16, (255, 245, 220), stroke_fill=(80, 20, 10), stroke=0.08)
    if not pressed:
        gloss = Canvas(iw - 14, int(ih * 0.3))
        gloss.d.rounded_rectangle(gloss.box(0, 0, iw - 14, ih * 0.3), radius=gloss.s(14), fill=(255, 255, 255, 36))
        body.alpha_composite(gloss.result(), (7, 6))
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(body, (3, 3 if pressed else 2))
    return shadow(out, radius=3, offset=(0, 3), alpha=130)


def body_frame():
    """bodyimg: a soft gold-rimmed stage behind the entry cards."""
    w, h = 590, 290
    img = framed_panel(w, h, 22, (120, 28, 22), (70, 14, 12), rim_w=3, alpha=170)
    return img


# ---- Announcement strip, ranking -----------------------------------------------------------

def chat_strip():
    w, h = 520, 30
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(15), fill=(20, 4, 4, 170), outline=GOLD_DARK + (220,),
                          width=int(c.s(1)))
    return c.result()


def horn_button(pressed=False):
    s = 34
    c = Canvas(s, s)
    body = (250, 190, 60) if not pressed else (210, 150, 40)
    c.d.ellipse(c.box(0, 0, s, s), fill=GOLD_DARK + (255,))
    c.d.ellipse(c.box(1.5, 1.5, s - 1.5, s - 1.5), fill=body + (255,))
    # a horn: a small box and a flaring cone
    c.d.rectangle(c.box(8, 13, 13, 21), fill=(120, 30, 20, 255))
    c.d.polygon(c.pts([(13, 13), (25, 7), (25, 27), (13, 21)]), fill=(150, 36, 24, 255))
    c.d.arc(c.box(24, 10, 30, 24), -70, 70, fill=(150, 36, 24, 255), width=int(c.s(1.5)))
    return c.result()


def rank_panel():
    w, h = 192, 302
    img = framed_panel(w, h, 16, (84, 20, 16), (40, 8, 8), rim_w=3, alpha=230)
    return img


def rank_title():
    w, h = 150, 30
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(10), fill=(170, 40, 28, 255), outline=GOLD + (255,),
                          width=int(c.s(1.5)))
    img = c.result()
    _put_text(img, "积分排行榜", w / 2, h / 2, w - 24, 20, CREAM, stroke_fill=(110, 20, 10))
    return img


def medal(rank):
    s = 30
    colours = {1: ((255, 214, 80), GOLD_DARK), 2: ((220, 224, 232), (120, 124, 134)), 3: ((226, 150, 90), (130, 70, 30))}
    face, rim = colours[rank]
    c = Canvas(s, s)
    c.d.polygon(c.pts([(8, 16), (4, 30), (10, 27), (14, 30), (15, 18)]), fill=(200, 40, 40, 255))
    c.d.polygon(c.pts([(22, 16), (26, 30), (20, 27), (16, 30), (15, 18)]), fill=(200, 40, 40, 255))
    c.d.ellipse(c.box(3, 1, 27, 25), fill=rim + (255,))
    c.d.ellipse(c.box(5, 3, 25, 23), fill=face + (255,))
    img = c.result()
    _put_text(img, str(rank), 15, 13, 12, 14, rim, stroke=0.04, font=fonts.LATIN_BOLD)
    return img


def empty_logo():
    w, h = 150, 120
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cards = _fan([_mini_card("A", 3, 38, 50), _mini_card("A", 2, 38, 50)], 110, 80)
    cards.putalpha(cards.split()[3].point(lambda v: v * 150 // 255))
    paste_center(img, cards, w / 2, 42)
    _put_text(img, "暂无排行", w / 2, 100, 110, 20, (230, 200, 150))
    return img


# ---- Room list -----------------------------------------------------------------------------

def room_list_frame():
    w, h = 584, 312
    return framed_panel(w, h, 22, (110, 26, 20), (58, 12, 10), rim_w=4, alpha=235)


def room_button(kind, pressed=False):
    w, h = 272, 118
    if kind == "laza":
        top, bottom = (150, 80, 210), (80, 24, 130)
    else:
        top, bottom = (250, 160, 70), (190, 70, 30)
    if pressed:
        top, bottom = tuple(int(v * 0.85) for v in top), tuple(int(v * 0.85) for v in bottom)
    c = Canvas(w - 4, h - 6)
    iw, ih = w - 4, h - 6
    c.d.rounded_rectangle(c.box(0, 0, iw, ih), radius=c.s(16), fill=GOLD_DARK + (255,))
    c.d.rounded_rectangle(c.box(1.5, 1.5, iw - 1.5, ih - 1.5), radius=c.s(15), fill=GOLD + (255,))
    body = c.result()
    inner = apply_mask(vgradient(iw - 8, ih - 8, top, bottom), rounded_mask(iw - 8, ih - 8, 12))
    body.alpha_composite(inner, (4, 4))
    # a dark well behind the emblem and the limit line
    well = Canvas(76, 76)
    well.d.ellipse(well.box(0, 0, 76, 76), fill=(40, 8, 8, 110))
    body.alpha_composite(well.result(), (6, (ih - 76) // 2))
    band = Canvas(iw - 96, 26)
    band.d.rounded_rectangle(band.box(0, 0, iw - 96, 26), radius=band.s(8), fill=(40, 8, 8, 110))
    body.alpha_composite(band.result(), (86, ih - 34))
    if not pressed:
        gloss = Canvas(iw - 12, ih // 2 - 8)
        gloss.d.rounded_rectangle(gloss.box(0, 0, iw - 12, ih // 2 - 8), radius=gloss.s(12), fill=(255, 255, 255, 40))
        body.alpha_composite(gloss.result(), (6, 5))
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(body, (2, 3 if pressed else 2))
    return shadow(out, radius=2, offset=(0, 2), alpha=120)


def room_emblem():
    s = 64
    c = Canvas(s, s)
    c.d.ellipse(c.box(1, 1, s - 1, s - 1), fill=GOLD_DARK + (255,))
    c.d.ellipse(c.box(3, 3, s - 3, s - 3), fill=(255, 214, 90, 255))
    c.d.ellipse(c.box(8, 8, s - 8, s - 8), fill=(196, 36, 30, 255))
    img = c.result()
    _put_text(img, "斗", s / 2, s / 2, 32, 32, (255, 226, 120), stroke_fill=(120, 20, 10), stroke=0.06)
    return img


def unit_picture(text, w, h, fill=(255, 226, 110)):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    _put_text(img, text, w / 2, h / 2, w, h - 2, fill, stroke_fill=(90, 20, 10), stroke=0.1)
    return img


def page_dot(lit):
    s = 14
    c = Canvas(s, s)
    if lit:
        c.d.ellipse(c.box(0, 0, s, s), fill=GOLD_DARK + (255,))
        c.d.ellipse(c.box(1.5, 1.5, s - 1.5, s - 1.5), fill=(255, 220, 90, 255))
    else:
        c.d.ellipse(c.box(1, 1, s - 1, s - 1), fill=(30, 6, 6, 200), outline=(200, 150, 70, 255), width=int(c.s(1)))
    return c.result()


def back_button(pressed=False):
    s = 52
    c = Canvas(s, s)
    c.d.ellipse(c.box(0, 0, s, s), fill=GOLD_DARK + (255,))
    c.d.ellipse(c.box(2, 2, s - 2, s - 2), fill=((200, 60, 40) if not pressed else (160, 44, 30)) + (255,))
    c.d.polygon(c.pts([(14, 26), (28, 14), (28, 21), (38, 21), (38, 31), (28, 31), (28, 38)]), fill=CREAM + (255,))
    return c.result()


def close_button(pressed=False):
    s = 40
    c = Canvas(s, s)
    c.d.ellipse(c.box(0, 0, s, s), fill=GOLD_DARK + (255,))
    c.d.ellipse(c.box(2, 2, s - 2, s - 2), fill=((200, 50, 40) if not pressed else (150, 36, 28)) + (255,))
    c.d.line(c.pts([(13, 13), (27, 27)]), fill=(255, 255, 255, 255), width=int(c.s(4)))
    c.d.line(c.pts([(27, 13), (13, 27)]), fill=(255, 255, 255, 255), width=int(c.s(4)))
    return c.result()


# ---- Bottom bar and small buttons ----------------------------------------------------------

BOTTOM = [
    # stem, glyph, caption, icon colour
    ("setting", "设", "设置", (110, 130, 150)),
    ("shop", "商", "商城", (230, 120, 40)),
    ("notice", "活", "活动", (220, 60, 70)),
    ("task", "任", "任务", (60, 150, 80)),
    ("exchange", "兑", "兑换", (200, 150, 30)),
    ("bag", "包", "背包", (150, 90, 50)),
    ("service", "服", "客服", (60, 120, 200)),
]


def bottom_bar():
    w, h = 800, 64
    img = vgradient(w, h, (70, 14, 12, 0), (40, 6, 6, 235))
    d = ImageDraw.Draw(img)
    d.line([(0, 14), (w, 14)], fill=GOLD_DARK + (160,), width=1)
    return img


def feature_button(glyph, caption, colour, pressed=False):
    w, h = 66, 60
    c = Canvas(w, h)
    top = tuple(min(255, v + 70) for v in colour)
    if pressed:
        top, colour = tuple(int(v * 0.8) for v in top), tuple(int(v * 0.8) for v in colour)
    c.d.rounded_rectangle(c.box(13, 1, 53, 41), radius=c.s(11), fill=GOLD_DARK + (255,))
    img = c.result()
    grad = apply_mask(vgradient(36, 36, top, colour), rounded_mask(36, 36, 9))
    img.alpha_composite(grad, (15, 3))
    _put_text(img, glyph, 33, 21, 24, 24, (255, 255, 255), stroke_fill=tuple(int(v * 0.5) for v in colour))
    _put_text(img, caption, 33, 51, 44, 15, CREAM, stroke_fill=(60, 10, 10), stroke=0.12)
    return shadow(img, radius=2, offset=(0, 1), alpha=90)


def round_icon(glyph, colour, pressed=False, s=48):
    c = Canvas(s, s)
    top = tuple(min(255, v + 70) for v in colour)
    if pressed:
        top, colour = tuple(int(v * 0.8) for v in top), tuple(int(v * 0.8) for v in colour)
    c.d.ellipse(c.box(0, 0, s, s), fill=GOLD_DARK + (255,))
    img = c.result()
    grad = apply_mask(vgradient(s - 4, s - 4, top, colour), apply_mask(Image.new("RGBA", (s - 4, s - 4), (255,) * 4),
                                                                      _circle_mask(s - 4)).split()[3])
    img.alpha_composite(grad, (2, 2))
    _put_text(img, glyph, s / 2, s / 2, s * 0.56, s * 0.46, (255, 255, 255), stroke_fill=tuple(int(v * 0.5) for v in colour))
    return img


def _circle_mask(s):
    c = Canvas(s, s)
    c.d.ellipse(c.box(0, 0, s, s), fill=(255, 255, 255, 255))
    return c.result().split()[3]


def first_recharge(pressed=False):
    w, h = 70, 64
    c = Canvas(w, h)
    red = (220, 40, 40) if not pressed else (180, 30, 30)
    c.d.rounded_rectangle(c.box(10, 16, 60, 52), radius=c.s(5), fill=red + (255,), outline=GOLD_DARK + (255,),
                          width=int(c.s(1.5)))
    c.d.rectangle(c.box(6, 10, 64, 22), fill=(240, 60, 50, 255), outline=GOLD_DARK + (255,), width=int(c.s(1.5)))
    c.d.rectangle(c.box(31, 10, 39, 52), fill=GOLD + (255,))
    c.d.ellipse(c.box(20, 1, 34, 12), outline=GOLD + (255,), width=int(c.s(3)))
    c.d.ellipse(c.box(36, 1, 50, 12), outline=GOLD + (255,), width=int(c.s(3)))
    img = c.result()
    tag = Image.new("RGBA", (w, 20), (0, 0, 0, 0))
    _put_text(tag, "首充礼包", w / 2, 10, w - 4, 15, (255, 240, 120), stroke_fill=(120, 10, 10), stroke=0.14)
    img.alpha_composite(tag, (0, 44))
    return img


def badge():
    s = 22
    c = Canvas(s, s)
    c.d.ellipse(c.box(0, 0, s, s), fill=(255, 255, 255, 255))
    c.d.ellipse(c.box(1.5, 1.5, s - 1.5, s - 1.5), fill=(226, 30, 30, 255))
    return c.result()


def vip_icon():
    w, h = 40, 20
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(6), fill=(255, 196, 40, 255), outline=GOLD_DARK + (255,),
                          width=int(c.s(1)))
    img = c.result()
    _put_text(img, "VIP", w / 2, h / 2, w - 8, h - 6, (150, 30, 20), stroke=0.05, font=fonts.LATIN_BOLD)
    return img


def tips_box(w, h):
    return framed_panel(w, h, 12, (60, 16, 12), (30, 6, 6), rim_w=2, alpha=235)


def quick_start(pressed=False):
    return button(210, 70, "orange", pressed=pressed, label="快速开始")


def labelled(label, role, pressed=False, w=150, h=52):
    return button(w, h, role, pressed=pressed, label=label)


def window(w, h, title):
    img = framed_panel(w, h, 20, (130, 38, 30), (72, 18, 16), rim_w=5)
    band = Canvas(w - 40, 46)
    band.d.rounded_rectangle(band.box(0, 0, w - 40, 46), radius=band.s(12), fill=(170, 52, 38, 255))
    band.d.line([(band.s(20), band.s(44)), (band.s(w - 60), band.s(44))], fill=GOLD + (200,), width=int(band.s(1)))
    b = band.result()
    _put_text(b, title, (w - 40) / 2, 23, w - 120, 26, CREAM, stroke_fill=(110, 20, 10), stroke=0.1)
    img.alpha_composite(b, (20, 12))
    return img


def input_box(w, h):
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(8), fill=(255, 248, 232, 255), outline=GOLD_DARK + (255,),
                          width=int(c.s(1.5)))
    return c.result()


# ---- Animation "btnAnimation": stars that twinkle on a button ------------------------------

def twinkle_star(size):
    c = Canvas(size, size)
    m = size / 2
    pts = []
    for i in range(8):
        r = m * (0.98 if i % 2 == 0 else 0.22)
        a = math.radians(-90 + i * 45)
        pts.append((m + r * math.cos(a), m + r * math.sin(a)))
    glow = Canvas(size, size)
    glow.d.ellipse(glow.box(m * 0.45, m * 0.45, size - m * 0.45, size - m * 0.45), fill=(255, 230, 140, 140))
    img = glow.result().filter(ImageFilter.GaussianBlur(size / 10))
    c.d.polygon(c.pts(pts), fill=(255, 252, 220, 255))
    img.alpha_composite(c.result())
    return img


def btn_animation():
    """One looping movement, "twinkle": three stars that flare and fade in turn."""
    def star_layer(name, x, y, start, scale):
        keys = []
        if start:
            keys.append({"frame": "", "duration": start})
        keys += [
            {"frame": "btnani_star.png", "duration": 6, "x": x, "y": y, "scaleX": 0.2 * scale,
             "scaleY": 0.2 * scale, "opacity": 0, "tween": True},
            {"frame": "btnani_star.png", "duration": 8, "x": x, "y": y, "scaleX": scale, "scaleY": scale,
             "rotation": 45, "tween": True},
            {"frame": "btnani_star.png", "duration": 1, "x": x, "y": y, "scaleX": 0.2 * scale,
             "scaleY": 0.2 * scale, "rotation": 90, "opacity": 0},
        ]
        return {"name": name, "z": 0, "keys": keys}

    return {
        "version": 1, "name": "btnAnimation", "frameRate": 24, "textures": ["btnAnimation0.plist"],
        "movements": [{
            "name": "twinkle", "loop": True, "duration": 60,
            "layers": [star_layer("star_a", 0, 0, 0, 1.0), star_layer("star_b", -26, -14, 16, 0.7),
                       star_layer("star_c", 14, -22, 32, 0.55)],
        }],
    }


# ---- Layout --------------------------------------------------------------------------------

_img = image_node
_btn = button_node


def _label(name, text, pos, size=18, colour=CREAM, **kw):
    return label_node(name, text, pos, size, colour, **kw)


def _badge(pos):
    return _img("tips", "lobby/badge.png", pos, visible=False, zOrder=2,
                children=[_label("num", "0", [11, 11], 13, (255, 255, 255), anchor=[0.5, 0.5])])


def room_button_node(index, stem):
    x = 138 if index % 2 == 0 else 422
    y = 188 if index < 2 else 64
    return {
        "type": "Button", "name": f"btn_room{index}", "normal": {"file": stem + "_n.png"},
        "pressed": {"file": stem + "_p.png"}, "position": [x, y], "size": [272, 118],
        "children": [
            _img("img_title", "lobby/room_title.png", [44, 60], size=[64, 64]),
            _label("lab_content", "", [88, 88], 22, (255, 240, 200), anchor=[0, 0.5]),
            _label("lab_basecap", "底分", [88, 57], 16, (255, 226, 160), anchor=[0, 0.5]),
            _label("lab_basescore", "", [126, 57], 18, (255, 255, 255), anchor=[0, 0.5]),
            _label("lab_limitcap0", "准入", [94, 25], 15, (255, 226, 160), anchor=[0, 0.5]),
            _label("lab_limit0", "", [130, 25], 17, (255, 230, 110), anchor=[0, 0.5]),
            _img("limit_uint0", "lobby/img_qian.png", [148, 25]),
            _img("img_in", "lobby/img_in.png", [166, 25]),
            _label("lab_limitcap1", "上限", [186, 25], 15, (255, 226, 160), anchor=[0, 0.5]),
            _label("lab_limit1", "", [222, 25], 17, (255, 230, 110), anchor=[0, 0.5]),
            _img("limit_uint1", "lobby/img_qian.png", [240, 25]),
        ],
    }


def room_page_view(name, stem, visible=True):
    return {
        "type": "PageView", "name": name, "position": [216, 80], "size": [560, 252], "visible": visible,
        "children": [{
            "type": "Panel", "name": "page", "size": [560, 252],
            "children": [room_button_node(i, stem) for i in range(4)],
        }],
    }


def match_panel():
    tabs = [("tap_btn_left", 1, "lab_left", "普通赛"), ("tap_btn_md", 3, "lab_mid", "大师赛"),
            ("tap_btn_rt", 2, "lab_right", "实物赛")]
    children = [_img("mchBg", "lobby/roomlistbg.png", [496, 212]),
                _btn("btn_back", "lobby/btn_back", [240, 342])]
    for i, (name, tag, lab, _) in enumerate(tabs):
        children.append(_btn(name, "lobby/btn_tab", [346 + i * 146, 342], tag=tag,
                             children=[_img(lab, f"lobby/tab_{lab}.png", [65, 22])]))
    for panel, lst in (("panel_mrs", "lst_view_mrs"), ("panel_physical", "lst_view_phy"), ("panel_dss", "lst_view_dss")):
        children.append({
            "type": "Panel", "name": panel, "position": [216, 70], "size": [560, 244], "visible": panel == "panel_mrs",
            "children": [
                {"type": "ListView", "name": lst, "size": [560, 244], "itemsMargin": 6},
                _label("lab_none", "暂无比赛，敬请期待", [280, 122], 22, (255, 226, 160), anchor=[0.5, 0.5]),
            ],
        })
    from .match_pages import panel_cell  # the match lists' item model
    children.append(panel_cell())
    return {"type": "Panel", "name": "panel_match", "size": [800, 480], "visible": False, "children": children}


def lobby_layout():
    bottom = []
    for i, (stem, _, _, _) in enumerate(BOTTOM):
        name = {"setting": "btnsetting", "shop": "btn_shop", "notice": "btn_pubnotice", "task": "btn_task",
                "exchange": "btn_exchanges", "bag": "btnbags", "service": "btnservices"}[stem]
        node = _btn(name, f"lobby/btn_{stem}", [40 + i * 72, -28])
        if stem in ("notice", "task"):
            node["children"] = [_badge([56, 52])]
        bottom.append(node)

    rank_item = {
        "type": "Panel", "name": "item0", "size": [172, 44],
        "children": [
            _img("numch", "lobby/1.png", [18, 22], visible=False),
            _label("num", "", [18, 22], 16, CREAM, anchor=[0.5, 0.5]),
            _img("userhead", "common/userface/1.png", [54, 22], size=[36, 36]),
            _label("labelname", "", [78, 30], 15, (255, 240, 210), anchor=[0, 0.5]),
            _label("labelinfo", "", [78, 12], 13, (255, 210, 110), anchor=[0, 0.5]),
        ],
    }

    root = {
        "type": "Panel", "name": "panel_lobby", "size": [800, 480],
        "backgroundImage": {"file": "lobby/lobbybg.png"},
        "children": [
            # ---- top bar
            _img("img_topbar", "lobby/topbar.png", [400, 444]),
            _btn("btn_head", "common/userface/1", [44, 444], size=[60, 60],
                 normal={"file": "common/userface/1.png"}, pressed={"file": "common/userface/1.png"}),
            _img("img_headframe", "lobby/headframe.png", [44, 444], size=[68, 68], zOrder=1),
            _img("img_nameplate", "lobby/nameplate.png", [170, 459]),
            _label("lab_usrname", "", [92, 459], 17, DARK_TEXT, anchor=[0, 0.5]),
            _img("img_vipicon", "lobby/vip_icon.png", [250, 459], visible=False),
            _img("img_goldplate", "lobby/goldplate.png", [160, 428]),
            _label("labusermoney", "0", [118, 428], 17, DARK_TEXT, anchor=[0, 0.5]),
            {"type": "Button", "name": "btn_addchips", "normal": {"file": "common/img_addchips.png"},
             "position": [220, 428]},
            _img("img_scorebg", "lobby/scoreplate.png", [325, 428],
                 children=[_label("lab_score", "0", [34, 15], 17, DARK_TEXT, anchor=[0, 0.5])]),
            {"type": "Button", "name": "btn_username", "normal": {"file": "lobby/btn_vip_n.png"},
             "position": [290, 459], "visible": False,
             "title": {"text": "", "fontSize": 13, "textColor": [120, 30, 10]}},
            _btn("btnfenxiang", "lobby/btn_share", [640, 444]),
            _btn("btnmoregame", "lobby/btn_moregame", [694, 444]),
            _btn("btnRank", "lobby/btn_rank", [586, 444]),
            _img("img_frechargebg", "lobby/freecharge_glow.png", [758, 442], visible=False,
                 children=[{"type": "Button", "name": "btn_firstrecharge",
                            "normal": {"file": "lobby/btn_firstrecharge_n.png"},
                            "pressed": {"file": "lobby/btn_firstrecharge_p.png"}, "position": [40, 38]}]),
            # ---- announcement strip and horn
            _img("img_chatbg", "lobby/chatbg.png", [500, 389], children=[
                _btn("btn_chat", "lobby/btn_horn", [18, 15]),
                {"type": "Panel", "name": "panel_chat", "position": [40, 1], "size": [468, 28], "clip": True,
                 "children": [_label("lab_house", "", [468, 14], 17, (255, 236, 160), anchor=[0, 0.5])]},
            ]),
            # ---- credit ranking on the left
            _img("imgleftbg", "lobby/rankbg.png", [104, 214], children=[
                _img("Image_55", "lobby/rank_title.png", [96, 278]),
                {"type": "Panel", "name": "panel_rankclip", "position": [10, 14], "size": [172, 246], "clip": True,
                 "children": [{"type": "ListView", "name": "leftListView", "position": [0, 297],
                               "size": [172, 246], "itemsMargin": 4, "children": [rank_item]}]},
                _img("img_emptylogo", "lobby/empty_logo.png", [96, 140], visible=False),
            ]),
            # ---- main panel: the three entries and quick start
            {"type": "Panel", "name": "panel_normal", "size": [800, 480], "children": [
                _img("bodyimg", "lobby/bodyimg.png", [502, 224]),
                {"type": "Panel", "name": "panel_classic", "size": [800, 480], "children": [
                    _btn("item2", "lobby/entry_classic", [312, 232], tag=1,
                         children=[_label("roomname", "", [88, 30], 16, CREAM, anchor=[0.5, 0.5])]),
                    _btn("item1", "lobby/entry_wildcard", [502, 232], tag=0),
                    _btn("item3", "lobby/entry_match", [692, 232], tag=2),
                ]},
                _btn("btn_quickstart", "lobby/btn_quickstart", [680, 40], zoomOnPress=True,
                     children=[{"type": "ImageView", "name": "img_icon", "position": [186, 56], "size": [1, 1]}]),
            ]},
            # ---- room list
            {"type": "Panel", "name": "panel_roomlist", "size": [800, 480], "visible": False, "children": [
                _img("roomlistbg", "lobby/roomlistbg.png", [496, 212]),
                _btn("btn_roomlstback", "lobby/btn_back", [240, 342]),
                _label("lab_roomlisttitle", "", [496, 344], 26, (255, 228, 120), anchor=[0.5, 0.5]),
                room_page_view("normal_rooms", "lobby/roombtn_classic"),
                room_page_view("laza_rooms", "lobby/roombtn_laza", visible=False),
                {"type": "PageView", "name": "match_rooms", "position": [216, 80], "size": [560, 252],
                 "visible": False, "children": [{"type": "Panel", "name": "page", "size": [560, 252]}]},
                {"type": "ListView", "name": "pointlist", "direction": "horizontal", "position": [466, 64],
                 "size": [60, 16], "itemsMargin": 6, "children": [{
                     "type": "Panel", "name": "point", "size": [14, 14], "children": [
                         _img("pointdark", "lobby/point_dark.png", [7, 7]),
                         _img("pointlight", "lobby/point_light.png", [7, 7], visible=False)]}]},
            ]},
            match_panel(),
            # ---- bottom bar
            _img("img_bottombar", "lobby/bottombar.png", [400, 32]),
            *bottom,
            # ---- VIP time
            _img("img_viptips", "lobby/viptips.png", [300, 400], visible=False, zOrder=5,
                 children=[_label("lab_viptips", "", [110, 20], 15, CREAM, anchor=[0.5, 0.5])]),
            # ---- horn sender
            {"type": "Panel", "name": "Panel_send", "size": [800, 480], "visible": False, "zOrder": 20,
             "touchEnabled": True, "backgroundColor": [0, 0, 0, 140], "children": [
                 _img("img_allsend", "lobby/sendbox.png", [400, 240], children=[
                     _img("img_input", "lobby/inputbox.png", [230, 124]),
                     {"type": "TextField", "name": "chatInput", "position": [230, 124], "size": [370, 34],
                      "fontSize": 18, "textColor": [80, 30, 20], "placeholder": "输入要广播的内容…",
                      "placeholderColor": [160, 130, 110]},
                     _label("Label_HornNum", "", [230, 84], 16, CREAM, anchor=[0.5, 0.5]),
                     _btn("btn_send", "lobby/btn_send", [140, 40]),
                     _btn("btncancel", "common/btn/btn_cancel", [320, 40]),
                 ]),
             ]},
            # ---- exit box
            {"type": "Panel", "name": "panel_exitbg", "size": [800, 480], "visible": False, "zOrder": 20,
             "touchEnabled": True, "backgroundColor": [0, 0, 0, 150]},
            {"type": "Panel", "name": "panel_exit", "size": [480, 280], "anchor": [0.5, 0.5], "position": [400, 240],
             "visible": False, "zOrder": 21, "children": [
                 _img("img_exitbox", "lobby/exitbox.png", [240, 140]),
                 _label("lab_exittext", "真的要离开吗？再来一局吧！", [240, 172], 22, CREAM, anchor=[0.5, 0.5]),
                 _btn("btnExit", "lobby/btn_close", [452, 252]),
                 _btn("btn2", "lobby/btn_quickgame", [150, 106]),
                 _btn("btn1", "lobby/btn_toexchange", [330, 106]),
                 _btn("btnok", "lobby/btn_logout", [150, 44]),
                 _btn("btnCancel", "lobby/btn_goon", [330, 44]),
             ]},
        ],
    }
    return {"version": 1, "root": root}


def write_all(out):
    out.png("lobby/topbar.png", top_bar())
    out.png("lobby/headframe.png", head_frame())
    out.png("lobby/goldplate.png", plate(coin))
    out.png("lobby/scoreplate.png", plate(ingot))
    out.png("lobby/nameplate.png", plate(None, 168, 26))
    out.png("common/img_addchips.png", add_chips())
    out.png("lobby/lobby_match/btn_charge.png", add_chips((230, 150, 30)))
    for kind in ENTRIES:
        out.png(f"lobby/entry_{kind}_n.png", entry_card(kind))
        out.png(f"lobby/entry_{kind}_p.png", entry_card(kind, pressed=True))
    out.png("lobby/bodyimg.png", body_frame())
    out.png("lobby/chatbg.png", chat_strip())
    out.png("lobby/btn_horn_n.png", horn_button())
    out.png("lobby/btn_horn_p.png", horn_button(True))
    out.png("lobby/rankbg.png", rank_panel())
    out.png("lobby/rank_title.png", rank_title())
    for rank in (1, 2, 3):
        out.png(f"lobby/{rank}.png", medal(rank))
    out.png("lobby/empty_logo.png", empty_logo())
    out.png("lobby/roomlistbg.png", room_list_frame())
    for kind in ("classic", "laza"):
        out.png(f"lobby/roombtn_{kind}_n.png", room_button(kind))
        out.png(f"lobby/roombtn_{kind}_p.png", room_button(kind, True))
    out.png("lobby/room_title.png", room_emblem())
    out.png("lobby/img_wan.png", unit_picture("万", 18, 20))
    out.png("lobby/img_qian.png", unit_picture("千", 18, 20))
    out.png("lobby/img_in.png", unit_picture("起", 18, 20, (255, 255, 255)))
    out.png("lobby/img_nolimit.png", unit_picture("不限", 36, 20))
    out.png("lobby/point_dark.png", page_dot(False))
    out.png("lobby/point_light.png", page_dot(True))
    out.png("lobby/btn_back_n.png", back_button())
    out.png("lobby/btn_back_p.png", back_button(True))
    out.png("lobby/btn_close_n.png", close_button())
    out.png("lobby/btn_close_p.png", close_button(True))
    out.png("lobby/bottombar.png", bottom_bar())
    for stem, glyph, caption, colour in BOTTOM:
        out.png(f"lobby/btn_{stem}_n.png", feature_button(glyph, caption, colour))
        out.png(f"lobby/btn_{stem}_p.png", feature_button(glyph, caption, colour, True))
    for stem, glyph, colour in (("share", "享", (60, 170, 90)), ("moregame", "多", (80, 120, 210)),
                                ("rank", "榜", (200, 120, 40))):
        out.png(f"lobby/btn_{stem}_n.png", round_icon(glyph, colour))
        out.png(f"lobby/btn_{stem}_p.png", round_icon(glyph, colour, True))
    out.png("lobby/btn_firstrecharge_n.png", first_recharge())
    out.png("lobby/btn_firstrecharge_p.png", first_recharge(True))
    glow = Image.new("RGBA", (80, 76), (0, 0, 0, 0))
    gd = ImageDraw.Draw(glow)
    gd.ellipse([4, 4, 76, 72], fill=(255, 210, 90, 90))
    out.png("lobby/freecharge_glow.png", glow.filter(ImageFilter.GaussianBlur(6)))
    out.png("lobby/badge.png", badge())
    out.png("lobby/vip_icon.png", vip_icon())
    out.png("lobby/btn_vip_n.png", tips_box(120, 24))
    out.png("lobby/viptips.png", tips_box(220, 40))
    out.png("lobby/btn_quickstart_n.png", quick_start())
    out.png("lobby/btn_quickstart_p.png", quick_start(True))
    for stem, label, role in (("quickgame", "快速开始", "orange"), ("toexchange", "去兑换", "blue"),
                              ("logout", "退出登录", "blue"), ("goon", "继续游戏", "orange"),
                              ("send", "发送", "orange")):
        out.png(f"lobby/btn_{stem}_n.png", labelled(label, role))
        out.png(f"lobby/btn_{stem}_p.png", labelled(label, role, True))
    out.png("lobby/btn_tab_n.png", labelled("", "blue", w=130, h=44))
    out.png("lobby/btn_tab_p.png", labelled("", "orange", w=130, h=44))
    for lab, text in (("lab_left", "普通赛"), ("lab_mid", "大师赛"), ("lab_right", "实物赛")):
        out.png(f"lobby/tab_{lab}.png", unit_picture(text, 80, 24, (255, 255, 255)))
    out.png("lobby/exitbox.png", window(480, 280, "温馨提示"))
    out.png("lobby/sendbox.png", window(460, 240, "发送喇叭"))
    out.png("lobby/inputbox.png", input_box(384, 40))
    write_atlas(out, "common/btnAnimation/btnAnimation0.plist", [("btnani_star.png", twinkle_star(32))], width=64)
    out.json("common/btnAnimation/btnAnimation.ExportJson", btn_animation())
    out.json("lobby.json", lobby_layout())
