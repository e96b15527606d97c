"""The classic and wildcard table's pictures: bid tips, pass and ready marks, result signs,
seat frames and plates, the top and bottom bars, the clock, the notices, the card-type
banners, the card-back stacks, the digit maps of the table's digit labels and the table
buttons. The animations are in table_anim.py, the wildcard reveal in laza.py."""
import math

from PIL import Image, ImageDraw

from . import fonts
from .buttons import button
from .cards import GOLD, GOLD_DARK, card_back
from .dialogs import framed_panel
from .draw import SS, Canvas, apply_mask, fit, paste_center, rounded_mask, shadow, text_image, vgradient
from . import tablestyle as ts

TIP_YELLOW = (255, 236, 170)

# Digit maps: (path, cell w, cell h, first character, characters, style, size)
DIGIT_MAPS = [
    ("game/table/num_timer.png", 16, 24, "0", "0123456789", "timer", 22),
    ("game/table/num_left.png", 16, 24, "0", "0123456789", "left", 22),
    ("game/table/num_multiple.png", 16, 24, "0", "0123456789", "multiple", 22),
    ("game/table/num_score.png", 22, 32, "+", "+,-./0123456789", "score", 30),
]

# card-type banners by type number (classic 3, 5, 7, 8, 9; wildcard 6 is its plane)
BANNERS = {3: "三张", 5: "连对", 6: "飞机", 7: "三带一", 8: "三带二", 9: "飞机"}


def fixed(img, w, h):
    """The picture centred on a transparent w x h canvas (fitted when it is larger)."""
    if img.size[0] > w or img.size[1] > h:
        img = fit(img, w, h, allow_squeeze=False)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    paste_center(out, img, w / 2, h / 2)
    return out


def iw(c, v):
    """A line width in supersampled pixels (Pillow wants whole numbers)."""
    return max(1, int(round(c.s(v))))


# ---- marks and tips ---------------------------------------------------------------------

def bid_tip(text, style):
    return fixed(ts.lettering(text, 30, style), 120, 48)


def pass_mark():
    img = ts.pill(96, 44, fill=(88, 108, 132, 215), rim=(200, 214, 232, 230), rim_w=1.5, r=14)
    white = ((255, 255, 255), (222, 230, 242), (34, 44, 62), (16, 20, 30))
    paste_center(img, fit(ts.lettering("不出", 26, white, drop=False), 84, 38), 48, 22)
    return img


def ready_mark():
    img = Image.new("RGBA", (96, 44), (0, 0, 0, 0))
    c = Canvas(96, 44)
    c.d.ellipse(c.box(2, 10, 26, 34), fill=(30, 120, 40, 255))
    c.d.ellipse(c.box(3.5, 11.5, 24.5, 32.5), fill=(80, 200, 80, 255))
    c.d.line(c.pts([(8, 22), (13, 27.5), (21, 16)]), fill=(255, 255, 255, 255), width=iw(c, 3.2), joint="curve")
    img.alpha_composite(c.result())
    paste_center(img, fit(ts.lettering("准备", 27, ts.GOLD_TITLE), 66, 42), 61, 22)
    return img


def sign(ch, style):
    """game/+.png and game/-.png: the sign before a hand's score, as tall as its digits."""
    c = Canvas(30, 32)
    top, bottom, rim, outer = style
    bar = 4.2
    arms = [(3, 16 - bar, 27, 16 + bar)]
    if ch == "+":
        arms.append((15 - bar, 4, 15 + bar, 28))
    for pad, colour in ((3.2, outer), (1.6, rim)):
        for x0, y0, x1, y1 in arms:
            c.d.rounded_rectangle(c.box(x0 - pad, y0 - pad, x1 + pad, y1 + pad), radius=c.s(bar + pad),
                                  fill=colour + (255,))
    face = Image.new("L", (30 * SS, 32 * SS), 0)
    fd = ImageDraw.Draw(face)
    for x0, y0, x1, y1 in arms:
        fd.rounded_rectangle(c.box(x0, y0, x1, y1), radius=c.s(bar), fill=255)
    grad = vgradient(30 * SS, 32 * SS, top, bottom)
    grad.putalpha(face)
    c.img.alpha_composite(grad)
    return c.result()


def notice(text, w, h=46):
    return ts.tip(text, w, h, size=21, colour=TIP_YELLOW)


def self_bright():
    """A red seal tag '明牌' (the local landlord plays with the open hand)."""
    c = Canvas(90, 36)
    c.d.rounded_rectangle(c.box(1, 1, 89, 35), radius=c.s(7), fill=(150, 14, 20, 255))
    c.d.rounded_rectangle(c.box(3, 3, 87, 33), radius=c.s(5), outline=(255, 214, 120, 255), width=iw(c, 1.4))
    img = c.result()
    fnt = fonts.font(fonts.CJK, 24 * SS)
    glyph = text_image("明牌", fnt, (255, 232, 160, 255), stroke=SS, stroke_fill=(255, 232, 160, 255))
    paste_center(img, fit(glyph, 70, 24), 45, 18)
    return shadow(img, radius=2, offset=(0, 1), alpha=100)


def offline_panel():
    img = framed_panel(340, 90, 14, (44, 40, 38), (20, 18, 18), rim_w=2, alpha=230)
    fnt = fonts.font(fonts.CJK, 21 * SS)
    glyph = text_image("网络连接中断，正在重新连接", fnt, (255, 255, 255, 255), stroke=SS // 2,
                       stroke_fill=(255, 255, 255, 255))
    paste_center(img, fit(glyph, 300, 26), 170, 34)
    return img


def offline_dot():
    img = ts.glow(14, 14, (255, 210, 90), 200)
    c = Canvas(14, 14)
    c.d.ellipse(c.box(3.5, 3.5, 10.5, 10.5), fill=(255, 226, 120, 255))
    c.d.ellipse(c.box(5, 4.5, 8, 7.5), fill=(255, 255, 230, 255))
    img.alpha_composite(c.result())
    return img


def cut_tag():
    """Grey tag '离线' with an unplugged cord."""
    c = Canvas(70, 28)
    c.d.rounded_rectangle(c.box(0.5, 0.5, 69.5, 27.5), radius=c.s(8), fill=(70, 72, 78, 235))
    c.d.rounded_rectangle(c.box(2, 2, 68, 26), radius=c.s(7), outline=(170, 174, 182, 255), width=iw(c, 1))
    d = c.d  # plug: body and two prongs
    d.rounded_rectangle(c.box(8, 9, 17, 19), radius=c.s(2), fill=(230, 90, 70, 255))
    d.rectangle(c.box(17, 11, 21, 12.5), fill=(230, 230, 230, 255))
    d.rectangle(c.box(17, 15.5, 21, 17), fill=(230, 230, 230, 255))
    d.line(c.pts([(8, 14), (4, 14), (4, 22)]), fill=(200, 200, 200, 255), width=iw(c, 1.5))
    img = c.result()
    fnt = fonts.font(fonts.CJK, 18 * SS)
    glyph = text_image("离线", fnt, (236, 236, 240, 255), stroke=SS // 2, stroke_fill=(236, 236, 240, 255))
    paste_center(img, fit(glyph, 40, 18), 45, 14)
    return img


def robot_head(size, c=None, ox=0, oy=0):
    own = c is None
    if own:
        c = Canvas(size, size)
    d = c.d
    s = size / 40

    def b(x0, y0, x1, y1):
        return c.box(ox + x0 * s, oy + y0 * s, ox + x1 * s, oy + y1 * s)
    d.ellipse(b(1, 1, 39, 39), fill=(30, 90, 170, 255))
    d.ellipse(b(2.5, 2.5, 37.5, 37.5), fill=(70, 150, 230, 255))
    d.line([c.pts([(ox + 20 * s, oy + 7 * s)])[0], c.pts([(ox + 20 * s, oy + 12 * s)])[0]], fill=(255, 255, 255, 255),
           width=iw(c, 1.6 * s))
    d.ellipse(b(17.5, 4.5, 22.5, 9.5), fill=(255, 110, 80, 255))
    d.rounded_rectangle(b(9, 12, 31, 31), radius=c.s(5 * s), fill=(245, 248, 255, 255))
    d.ellipse(b(13, 17, 19, 23), fill=(40, 180, 240, 255))
    d.ellipse(b(21, 17, 27, 23), fill=(40, 180, 240, 255))
    d.rounded_rectangle(b(15, 25.5, 25, 28), radius=c.s(1 * s), fill=(90, 100, 120, 255))
    return c.result() if own else None


def end_score_panel():
    img = framed_panel(200, 56, 14, (150, 30, 26), (86, 12, 12), rim_w=3)
    band = Canvas(180, 10)
    band.d.rounded_rectangle(band.box(0, 0, 180, 10), radius=band.s(4), fill=(255, 255, 255, 40))
    img.alpha_composite(band.result(), (10, 8))
    return img


def open_cards_panel():
    return framed_panel(260, 110, 12, (24, 40, 30), (10, 22, 16), rim=(190, 150, 70), rim_w=2, alpha=200)


def banner(text):
    """A card-type banner: gold lettering with a red rim over a soft red ribbon."""
    w, h = 150, 60
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    rib = Canvas(w, h)
    rib.d.polygon(rib.pts([(4, 16), (146, 16), (137, 30), (146, 46), (4, 46), (13, 30)]), fill=GOLD_DARK + (255,))
    rib.d.polygon(rib.pts([(7, 18), (142, 18), (134, 30), (142, 44), (7, 44), (16, 30)]), fill=(200, 32, 30, 255))
    rib.d.line(rib.pts([(14, 21), (136, 21)]), fill=(255, 214, 120, 200), width=iw(rib, 1))
    rib.d.line(rib.pts([(14, 41), (136, 41)]), fill=(255, 214, 120, 200), width=iw(rib, 1))
    img.alpha_composite(rib.result())
    style = ((255, 252, 210), (250, 190, 40), (170, 20, 16), (70, 6, 4))
    paste_center(img, fit(ts.lettering(text, 30, style), w - 34, h - 10), w / 2, h / 2)
    return img


def banner_burst():
    """Type 0 (singles, pairs, fours): a small gold star burst without text."""
    w, h = 150, 60
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    b = ts.burst(120, 120, 14, (255, 214, 110), inner=0.12, alpha=170)
    img.alpha_composite(b.resize((110, 60), Image.LANCZOS), (20, 0))
    paste_center(img, ts.star(26), 75, 30)
    for x, y, s in ((40, 20, 14), (108, 38, 12), (98, 14, 10), (52, 44, 10)):
        paste_center(img, ts.sparkle(s), x, y)
    return img


def comein():
    return notice("正在进入牌桌，请稍候…", 360)


# ---- seats, bars and stacks -------------------------------------------------------------

def seat_frame():
    """88 x 88: gold-rimmed rounded square with a dark inner well behind a 72 x 72 avatar."""
    w = 88
    c = Canvas(w, w)
    c.d.rounded_rectangle(c.box(1, 1, w - 1, w - 1), radius=c.s(16), fill=GOLD_DARK + (255,))
    c.d.rounded_rectangle(c.box(2, 2, w - 2, w - 2), radius=c.s(15), fill=GOLD + (255,))
    c.d.rounded_rectangle(c.box(4.5, 4.5, w - 4.5, w - 4.5), radius=c.s(13), fill=(255, 232, 150, 255))
    c.d.rounded_rectangle(c.box(6, 6, w - 6, w - 6), radius=c.s(12), fill=(40, 18, 14, 255))
    img = c.result()
    well = ts.glow(76, 76, (120, 50, 30), 120)
    img.alpha_composite(well, (6, 6))
    return shadow(img, radius=2.5, offset=(0, 2), alpha=120)


def name_plate():
    return ts.pill(120, 26, fill=(14, 12, 10, 170), rim=(200, 160, 70, 200), rim_w=1, r=9)


def top_bar():
    """800 x 44: a wine strip with a gold lower rim, wider in the middle behind the bottom cards."""
    w, h = 800, 44
    c = Canvas(w, h)
    outline = [(0, 0), (800, 0), (800, 30), (520, 30), (500, 43), (300, 43), (280, 30), (0, 30)]
    c.d.polygon(c.pts(outline), fill=GOLD_DARK + (255,))
    inner = [(0, 0), (800, 0), (800, 28), (519, 28), (499, 41), (301, 41), (281, 28), (0, 28)]
    c.d.polygon(c.pts(inner), fill=GOLD + (255,))
    body = [(0, 0), (800, 0), (800, 26.5), (518, 26.5), (498, 39.5), (302, 39.5), (282, 26.5), (0, 26.5)]
    mask_c = Canvas(w, h)
    mask_c.d.polygon(mask_c.pts(body), fill=(255, 255, 255, 255))
    mask = mask_c.result().split()[3]
    grad = vgradient(w, h, (96, 26, 20), (52, 12, 10))
    img = c.result()
    img.alpha_composite(apply_mask(grad, mask))
    hl = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(hl).line([(0, 1), (w, 1)], fill=(255, 200, 140, 60))
    img.alpha_composite(hl)
    return shadow(img, radius=3, offset=(0, 2), alpha=130)


def bottom_bar():
    """800 x 40: the dark strip under the hand with the gold, the multiple and the buttons."""
    w, h = 800, 40
    img = vgradient(w, h, (40, 16, 12, 215), (20, 8, 6, 235))
    d = ImageDraw.Draw(img)
    d.line([(0, 0), (w, 0)], fill=GOLD_DARK + (255,))
    d.line([(0, 1), (w, 1)], fill=GOLD + (220,))
    return img


def bottom_slot():
    """150 x 56: a recessed slot with a gold rim for the three small bottom cards."""
    w, h = 150, 56
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=c.s(10), fill=GOLD_DARK + (255,))
    c.d.rounded_rectangle(c.box(2, 2, w - 2, h - 2), radius=c.s(9), fill=GOLD + (255,))
    c.d.rounded_rectangle(c.box(4, 4, w - 4, h - 4), radius=c.s(7), fill=(30, 10, 8, 255))
    img = c.result()
    top_shade = vgradient(w - 8, 10, (0, 0, 0, 120), (0, 0, 0, 0))
    img.alpha_composite(apply_mask(top_shade, rounded_mask(w - 8, 10, 6)), (4, 4))
    for k in range(3):  # faint card outlines where the three cards sit
        x = 22 + k * 38.5
        o = Canvas(36, 46)
        o.d.rounded_rectangle(o.box(0.5, 0.5, 35.5, 45.5), radius=o.s(3), outline=(200, 150, 70, 90), width=iw(o, 1))
        img.alpha_composite(o.result(), (int(x - 5), 5))
    return img


def multiple_plate():
    w, h = 132, 32
    img = ts.pill(w, h, fill=(28, 12, 10, 220), rim=(214, 170, 72, 255), rim_w=1.5, r=10)
    word = fit(ts.lettering("倍数", 18, ts.GOLD_TITLE, drop=False, outer=0.05, rim=0.07), 44, 24)
    paste_center(img, word, 26, 16)
    d = ImageDraw.Draw(img)
    d.line([(50, 7), (50, 25)], fill=(214, 170, 72, 160))
    return img


def clock():
    """60 x 66: a red-gold alarm clock with a light face for two digits."""
    w, h = 60, 66
    c = Canvas(w, h)
    d = c.d
    for x0 in (6, 38):  # bells
        d.chord(c.box(x0, 4, x0 + 16, 22), start=180, end=360, fill=GOLD_DARK + (255,))
        d.chord(c.box(x0 + 1.5, 5.5, x0 + 14.5, 20.5), start=180, end=360, fill=GOLD + (255,))
    d.rounded_rectangle(c.box(27, 4, 33, 9), radius=c.s(2), fill=GOLD_DARK + (255,))
    d.line(c.pts([(14, 58), (9, 64)]), fill=GOLD_DARK + (255,), width=iw(c, 4))  # feet
    d.line(c.pts([(46, 58), (51, 64)]), fill=GOLD_DARK + (255,), width=iw(c, 4))
    d.ellipse(c.box(3, 9, 57, 63), fill=(120, 14, 16, 255))
    d.ellipse(c.box(4.5, 10.5, 55.5, 61.5), fill=(214, 38, 34, 255))
    d.ellipse(c.box(9, 15, 51, 57), fill=GOLD_DARK + (255,))
    d.ellipse(c.box(10.5, 16.5, 49.5, 55.5), fill=(255, 248, 226, 255))
    for i in range(12):  # hour ticks
        a = math.radians(i * 30)
        r0, r1 = 16.5, 18.5
        d.line(c.pts([(30 + r0 * math.sin(a), 36 - r0 * math.cos(a)), (30 + r1 * math.sin(a), 36 - r1 * math.cos(a))]),
               fill=(190, 150, 110, 255), width=iw(c, 1.2))
    img = c.result()
    gl = Canvas(w, h)
    gl.d.chord(gl.box(13, 18, 47, 44), start=200, end=340, fill=(255, 255, 255, 90))
    img.alpha_composite(gl.result())
    return shadow(img, radius=2, offset=(0, 2), alpha=110)


def gold_icon():
    return ts.coin(26)


def card_back_stack():
    """60 x 80: three small card backs fanned, with a dark round badge for the count in the
    middle of the picture."""
    w, h = 60, 80
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    back = card_back(44, 58, 4, 7)
    for k, (dx, dy, rot) in enumerate([(-5, 3, 8), (4, 2, -7), (0, 0, 0)]):
        b = back.rotate(rot, resample=Image.BICUBIC, expand=True)
        paste_center(img, shadow(b, radius=1.5, offset=(0, 1), alpha=90), w / 2 + dx, h / 2 + dy)
    c = Canvas(w, h)
    c.d.ellipse(c.box(w / 2 - 17, h / 2 - 17, w / 2 + 17, h / 2 + 17), fill=GOLD + (255,))
    c.d.ellipse(c.box(w / 2 - 15.5, h / 2 - 15.5, w / 2 + 15.5, h / 2 + 15.5), fill=(30, 14, 10, 235))
    img.alpha_composite(c.result())
    return img


def count_badge():
    """46 x 30: a plain dark plate with a bright gold rim for an opponent's card count,
    laid over the card back so that its digits never stand on the back's pattern."""
    return ts.pill(46, 30, fill=(22, 10, 8, 245), rim=(255, 214, 90, 255), rim_w=2, r=9)


def landlord_hat():
    """60 x 44: the landlord's round red cap with a gold brim, to sit on a seat's frame."""
    w, h = 60, 44
    c = Canvas(w, h)
    d = c.d
    d.chord(c.box(8, 6, 52, 50), start=180, end=360, fill=(120, 10, 14, 255))
    d.chord(c.box(9.5, 7.5, 50.5, 48.5), start=180, end=360, fill=(206, 30, 34, 255))
    d.chord(c.box(14, 10, 34, 34), start=200, end=290, fill=(255, 130, 120, 110))
    d.rounded_rectangle(c.box(2, 25, 58, 37), radius=c.s(6), fill=GOLD_DARK + (255,))
    d.rounded_rectangle(c.box(3, 26, 57, 36), radius=c.s(5), fill=GOLD + (255,))
    d.ellipse(c.box(25, 26.5, 35, 35.5), fill=(40, 160, 90, 255), outline=GOLD_DARK + (255,), width=iw(c, 1))
    d.ellipse(c.box(25, 0.5, 35, 10.5), fill=GOLD + (255,), outline=GOLD_DARK + (255,), width=iw(c, 1))
    return shadow(c.result(), radius=1.5, offset=(0, 1), alpha=110)


# ---- buttons ----------------------------------------------------------------------------

# stem, label, role, size
TABLE_BUTTONS = [
    ("btn_ready", "准备", "orange", (120, 50)),
    ("btn_nobright", "不明牌", "blue", (120, 50)),
    ("btn_brightstart", "明牌开始", "orange", (150, 50)),
    ("btn_canceltrust", "取消托管", "blue", (150, 50)),
]


def round_button(kind, pressed=False, disabled=False):
    """44 x 44 round icon buttons of the table's corners: exit, trustee, get chips."""
    size = 44
    top, bottom, rim = ((120, 200, 255), (30, 122, 214), (14, 70, 140))
    if kind == "getchips":
        top, bottom, rim = ((150, 236, 120), (40, 160, 50), (20, 90, 24))
    if disabled:
        top, bottom, rim = ((214, 214, 214), (150, 150, 150), (100, 100, 100))
    if pressed:
        top, bottom = tuple(int(v * 0.86) for v in bottom), top
    c = Canvas(size, size)
    c.d.ellipse(c.box(1, 1, size - 1, size - 3), fill=rim + (255,))
    img = c.result()
    grad = vgradient(size - 6, size - 8, top, bottom)
    m = Canvas(size - 6, size - 8)
    m.d.ellipse(m.box(0, 0, size - 6, size - 8), fill=(255, 255, 255, 255))
    img.alpha_composite(apply_mask(grad, m.result().split()[3]), (3, 3))
    if not pressed:
        g = Canvas(size, size)
        g.d.ellipse(g.box(9, 5, size - 9, 19), fill=(255, 255, 255, 70))
        img.alpha_composite(g.result())
    ic = Canvas(size, size)
    d = ic.d
    white = (255, 255, 255, 255)
    if kind == "exit":  # door with an arrow out
        d.rounded_rectangle(ic.box(12, 11, 26, 32), radius=ic.s(2), outline=white, width=iw(ic, 2.4))
        d.line(ic.pts([(20, 21.5), (34, 21.5)]), fill=white, width=iw(ic, 2.6))
        d.polygon(ic.pts([(34, 16), (39, 21.5), (34, 27)]), fill=white)
    elif kind == "trust":  # robot face
        d.rounded_rectangle(ic.box(12, 13, 32, 31), radius=ic.s(4), fill=white)
        d.ellipse(ic.box(15.5, 18, 20.5, 23), fill=(30, 110, 200, 255))
        d.ellipse(ic.box(23.5, 18, 28.5, 23), fill=(30, 110, 200, 255))
        d.rounded_rectangle(ic.box(17, 26, 27, 28), radius=ic.s(1), fill=(30, 110, 200, 255))
        d.line(ic.pts([(22, 8), (22, 13)]), fill=white, width=iw(ic, 2))
        d.ellipse(ic.box(19.5, 5.5, 24.5, 10.5), fill=white)
    else:  # getchips: a plus
        d.rounded_rectangle(ic.box(19.5, 10, 24.5, 32), radius=ic.s(2), fill=white)
        d.rounded_rectangle(ic.box(11, 18.5, 33, 23.5), radius=ic.s(2), fill=white)
    icon = ic.result()
    img.alpha_composite(shadow(icon, radius=1, offset=(0, 1), alpha=120), (0, 1 if pressed else 0))
    return shadow(img, radius=1.5, offset=(0, 1), alpha=90)


# ---- digit maps -------------------------------------------------------------------------

DIGIT_STYLES = {
    # face top, face bottom, rim, outer rim
    "timer": ((190, 30, 24), (120, 10, 8), (255, 248, 226), (255, 248, 226)),
    "left": ((255, 255, 255), (226, 232, 240), (40, 30, 24), (12, 8, 6)),
    "multiple": ((255, 248, 196), (246, 170, 30), (110, 40, 8), (40, 12, 4)),
    "score": ((255, 248, 196), (246, 170, 30), (132, 52, 8), (60, 18, 4)),
}


def digit_map(cell_w, cell_h, chars, style, size):
    """A one-row character map: each character fitted and centred in its cell. Cells keep a
    common baseline, so '1' and '8' stand level."""
    img = Image.new("RGBA", (cell_w * len(chars), cell_h), (0, 0, 0, 0))
    rim = 0.06 if style == "timer" else 0.10
    outer = 0.0 if style == "timer" else 0.06
    for k, ch in enumerate(chars):
        if ch in ",./":
            continue  # unused cells between '+' and '0' stay empty
        if ch == "+":
            glyph = sign("+", ts.GOLD_TITLE).resize((cell_w - 2, int((cell_w - 2) * 32 / 30)), Image.LANCZOS)
        elif ch == "-":
            glyph = sign("-", ts.GOLD_TITLE).resize((cell_w - 2, int((cell_w - 2) * 32 / 30)), Image.LANCZOS)
        else:
            glyph = ts.lettering(ch, size, DIGIT_STYLES[style], rim=rim, outer=outer, bold=0.02,
                                 drop=False, latin=True)
            glyph = fit(glyph, cell_w, cell_h, squeeze=0.72)
        cell = Image.new("RGBA", (cell_w, cell_h), (0, 0, 0, 0))
        paste_center(cell, glyph, cell_w / 2, cell_h / 2)
        img.alpha_composite(cell, (k * cell_w, 0))
    return img


# ---- contact sheet: the pieces put together as a table --------------------------------

def contact_sheet(root):
    """A table mock-up from the written files (out/artgen/table.png)."""
    import os

    def pic(rel):
        return Image.open(os.path.join(root, "Resources", rel)).convert("RGBA")

    H = 480
    img = pic("game/gamebg.png")
    img.alpha_composite(pic("game/table/topbar.png"), (0, 0))
    img.alpha_composite(pic("game/table/bottom_slot.png"), (325, -6))
    back = pic("game/cardback.png").resize((36, 48), Image.LANCZOS)
    for k in range(3):
        img.alpha_composite(back, (345 + int(k * 38.5), -2))
    img.alpha_composite(pic("game/table/bottombar.png"), (0, H - 40))
    img.alpha_composite(pic("game/table/gold_icon.png"), (8, H - 33))
    img.alpha_composite(pic("game/table/multiple_plate.png"), (640, H - 36))
    digits(img, pic("game/table/num_multiple.png"), 16, 24, "0", "6", 700, H - 32)
    for x, y, face in ((10, 150, 113), (702, 150, 114)):
        img.alpha_composite(pic("game/table/seat_frame.png"), (x, y))
        f = pic(f"common/userface/{face}.png").resize((72, 72), Image.LANCZOS)
        img.alpha_composite(f, (x + 8, y + 8))
        img.alpha_composite(pic("game/table/name_plate.png"), (x - 16, y + 92))
    img.alpha_composite(pic("game/landlord.png"), (70, 140))
    img.alpha_composite(pic("game/table/cardback_stack.png"), (104, 160))
    digits(img, pic("game/table/num_left.png"), 16, 24, "0", "17", 118, 188)
    img.alpha_composite(pic("game/table/cardback_stack.png"), (636, 160))
    digits(img, pic("game/table/num_left.png"), 16, 24, "0", "9", 658, 188)
    img.alpha_composite(pic("game/tips/call_1.png"), (160, 170))
    img.alpha_composite(pic("game/table/pass.png"), (540, 176))
    img.alpha_composite(pic("game/table/clock.png"), (370, 200))
    digits(img, pic("game/table/num_timer.png"), 16, 24, "0", "15", 384, 223)
    img.alpha_composite(pic("game/table/tips_5.png"), (600, 110))
    img.alpha_composite(pic("game/table/nobig.png"), (210, 270))
    img.alpha_composite(pic("game/table/endscore_panel.png"), (300, 60))
    img.alpha_composite(pic("game/+.png"), (350, 74))
    digits(img, pic("game/table/num_score.png"), 22, 32, "+", "360", 384, 72)
    img.alpha_composite(pic("game/table/btn_exit_n.png"), (750, 2))
    img.alpha_composite(pic("game/table/btn_trust_n.png"), (700, 2))
    img.alpha_composite(pic("common/btn/btn_play_n.png"), (420, 330))
    img.alpha_composite(pic("common/btn/btn_pass_n.png"), (260, 330))
    img.alpha_composite(pic("game/table/selfbright.png"), (20, 300))
    img.alpha_composite(pic("game/table/cut.png"), (716, 120))
    return img


def digits(img, charmap, cw, ch, start, text, x, y):
    for k, c in enumerate(text):
        i = ord(c) - ord(start)
        img.alpha_composite(charmap.crop((i * cw, 0, (i + 1) * cw, ch)), (x + k * cw, y))


# ---- everything -------------------------------------------------------------------------

def write_all(out):
    save = ts.save
    # the files the table scene names
    save(out, "game/tips/call_1.png", bid_tip("叫地主", ts.GOLD_TITLE))
    save(out, "game/tips/call_0.png", bid_tip("不叫", ts.BLUE_TITLE))
    save(out, "game/tips/grab_1.png", bid_tip("抢地主", ts.RED_TITLE))
    save(out, "game/tips/grab_0.png", bid_tip("不抢", ts.BLUE_TITLE))
    save(out, "game/+.png", sign("+", ts.GOLD_TITLE))
    save(out, "game/-.png", sign("-", ts.BLUE_TITLE))
    # the layout's own pictures
    save(out, "game/table/seat_frame.png", seat_frame())
    save(out, "game/table/name_plate.png", name_plate())
    save(out, "game/table/topbar.png", top_bar())
    save(out, "game/table/bottombar.png", bottom_bar())
    save(out, "game/table/bottom_slot.png", bottom_slot())
    save(out, "game/table/multiple_plate.png", multiple_plate())
    save(out, "game/table/gold_icon.png", gold_icon())
    save(out, "game/table/clock.png", clock())
    save(out, "game/table/pass.png", pass_mark())
    save(out, "game/table/ready.png", ready_mark())
    save(out, "game/table/nobig.png", notice("没有牌能大过上家", 380))
    save(out, "game/table/noreasonable.png", notice("您选择的牌不符合规则", 380))
    save(out, "game/table/waitbright.png", notice("等待地主选择是否明牌…", 360))
    save(out, "game/table/comein.png", comein())
    save(out, "game/table/selfbright.png", self_bright())
    save(out, "game/table/offline_panel.png", offline_panel())
    save(out, "game/table/offline_dot.png", offline_dot())
    save(out, "game/table/cut.png", cut_tag())
    save(out, "game/table/trustee_mark.png", shadow(robot_head(40), radius=1.5, offset=(0, 1), alpha=110))
    save(out, "game/table/endscore_panel.png", end_score_panel())
    save(out, "game/table/opencards_bg.png", open_cards_panel())
    save(out, "game/table/tips_0.png", banner_burst())
    for kind, text in BANNERS.items():
        save(out, f"game/table/tips_{kind}.png", banner(text))
    save(out, "game/table/cardback_stack.png", card_back_stack())
    save(out, "game/table/count_badge.png", count_badge())
    save(out, "game/table/landlord_hat.png", landlord_hat())
    for path, cw, ch, _start, chars, style, size in DIGIT_MAPS:
        save(out, path, digit_map(cw, ch, chars, style, size), max_error=1.0)
    for stem, label, role, (w, h) in TABLE_BUTTONS:
        save(out, f"game/table/{stem}_n.png", button(w, h, role, label=label))
        save(out, f"game/table/{stem}_p.png", button(w, h, role, pressed=True, label=label))
        save(out, f"game/table/{stem}_d.png", button(w, h, "grey", label=label))
    for kind in ("exit", "trust", "getchips"):
        save(out, f"game/table/btn_{kind}_n.png", round_button(kind))
        save(out, f"game/table/btn_{kind}_p.png", round_button(kind, pressed=True))
        save(out, f"game/table/btn_{kind}_d.png", round_button(kind, disabled=True))
