"""The table's two animations in our export format (engine/gfx/actions/ANIMATION_FORMAT.md):

- "cardtype" (game/game_ani/cardtype.ExportJson, texture parts cardtype0..6): by index
  0 "cardtype_missile" (rocket, 王炸), 1 "cardtype_boom" (bomb, 炸弹), 2 "cardtype_link"
  (straight, 顺子), 3 "cardtype_plane" (plane, 飞机), 4 "ani_smoke" (pair straight, 连对);
- "game" (game/game_ani/game.ExportJson, texture parts game0..12): by index 0 "ani_spring"
  (春天), 1 "random_task" (任务完成), 2 "ani_unspring" (反春), 3 "ani_win" (胜利),
  4 "ani_fial" (失败).

The table scene plays them by these indices and reacts to these names, so both are fixed.
Every movement is drawn around the armature's origin (place it at the middle of the
screen), plays once in 1.0 to 1.5 s and ends on an empty picture, so a finished movement
leaves nothing behind even before the scene hides it.

Motions are written as functions of time and sampled every STEP frames into tweened keys."""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

from .cards import GOLD, GOLD_DARK
from .draw import Canvas, apply_mask, paste_center, vgradient
from . import tablestyle as ts

FPS = 24
STEP = 2  # frames between sampled keys


def iw(c, v):
    return max(1, int(round(c.s(v))))


# ---- easing -----------------------------------------------------------------------------

def clamp01(t):
    return max(0.0, min(1.0, t))


def ease_out_quad(t):
    return 1 - (1 - t) ** 2


def ease_in_quad(t):
    return t * t


def ease_out_back(t, s=1.9):
    t -= 1
    return t * t * ((s + 1) * t + s) + 1


def ease_out_bounce(t):
    n, d = 7.5625, 2.75
    if t < 1 / d:
        return n * t * t
    if t < 2 / d:
        t -= 1.5 / d
        return n * t * t + 0.75
    if t < 2.5 / d:
        t -= 2.25 / d
        return n * t * t + 0.9375
    t -= 2.625 / d
    return n * t * t + 0.984375


def mix(a, b, t):
    return a + (b - a) * t


def phase(t, t0, t1):
    """0..1 progress of t between frames t0 and t1."""
    return clamp01((t - t0) / max(1e-6, t1 - t0))


# ---- keys -------------------------------------------------------------------------------

def pose(frame, x=0.0, y=0.0, s=1.0, sx=None, sy=None, rot=0.0, op=255):
    return {"frame": frame, "x": round(x, 2), "y": round(y, 2), "scaleX": round(sx if sx is not None else s, 3),
            "scaleY": round(sy if sy is not None else s, 3), "rotation": round(rot, 2), "opacity": int(max(0, min(255, round(op))))}


def layer(name, z, start, end, fn, total, step=STEP):
    """A layer that shows nothing before `start`, follows fn(t) -> pose from `start` to
    `end` (sampled every `step` frames, tweened) and shows nothing from `end` on."""
    keys = []
    if start > 0:
        keys.append({"frame": "", "duration": start})
    t = start
    while t < end:
        d = min(step, end - t)
        p = fn(t)
        k = dict(p)
        k["duration"] = d
        k["tween"] = True  # the picture stays this key's; the placement moves on
        keys.append(_clean(k))
        t += d
    last = fn(end)
    last = dict(last)
    last["opacity"] = 0
    last["duration"] = max(1, total - end)
    keys.append(_clean(last))
    return {"name": name, "z": z, "keys": keys}


def _clean(k):
    """Drops members that equal their defaults, so the files stay readable."""
    out = {"frame": k.get("frame", "")}
    for key, default in (("duration", 1), ("x", 0), ("y", 0), ("scaleX", 1), ("scaleY", 1), ("rotation", 0),
                         ("opacity", 255)):
        v = k.get(key, default)
        if v != default:
            out[key] = v
    if k.get("tween"):
        out["tween"] = True
    return out


def pop_scale(t, t0, t_peak, t_settle, peak=1.25, base=1.0, start=0.2):
    if t < t_peak:
        return mix(start, peak, ease_out_quad(phase(t, t0, t_peak)))
    return mix(peak, base, ease_out_quad(phase(t, t_peak, t_settle)))


def fade_out(t, t0, t1):
    return 255 * (1 - phase(t, t0, t1))


def fade_in(t, t0, t1):
    return 255 * phase(t, t0, t1)


def title_layer(name, frame, total, t_in=4, t_out=None, z=10, y=0, peak=1.28):
    t_out = total - 5 if t_out is None else t_out

    def fn(t):
        op = min(fade_in(t, t_in, t_in + 3), fade_out(t, t_out, total - 1))
        return pose(frame, 0, y, pop_scale(t, t_in, t_in + 5, t_in + 9, peak=peak), op=op)
    return layer(name, z, t_in, total - 1, fn, total)


def sparkle_layers(prefix, frame, spots, total, z=12):
    """Sparkles that twinkle in at staggered times: spots = [(x, y, t0, size)]."""
    out = []
    for k, (x, y, t0, s) in enumerate(spots):
        def fn(t, x=x, y=y, t0=t0, s=s):
            p = phase(t, t0, t0 + 10)
            sc = s * math.sin(math.pi * p)
            return pose(frame, x, y, max(0.05, sc), rot=90 * p, op=255 * math.sin(math.pi * p))
        out.append(layer(f"{prefix}{k}", z, t0, min(total - 1, t0 + 10), fn, total))
    return out


# ---- pictures: card types ---------------------------------------------------------------

def rocket():
    w, h = 64, 150
    c = Canvas(w, h)
    d = c.d
    red, dark = (214, 34, 30), (120, 10, 10)
    # fins
    d.polygon(c.pts([(14, 100), (2, 138), (20, 128)]), fill=GOLD_DARK + (255,))
    d.polygon(c.pts([(50, 100), (62, 138), (44, 128)]), fill=GOLD_DARK + (255,))
    d.polygon(c.pts([(15, 104), (5, 134), (20, 125)]), fill=GOLD + (255,))
    d.polygon(c.pts([(49, 104), (59, 134), (44, 125)]), fill=GOLD + (255,))
    # body with a pointed nose
    d.rounded_rectangle(c.box(14, 40, 50, 136), radius=c.s(10), fill=dark + (255,))
    d.rounded_rectangle(c.box(16, 42, 48, 134), radius=c.s(9), fill=red + (255,))
    d.chord(c.box(14, 0, 50, 84), start=180, end=360, fill=dark + (255,))
    d.chord(c.box(16, 3, 48, 82), start=180, end=360, fill=(255, 236, 200, 255))
    d.rectangle(c.box(16, 40, 48, 46), fill=GOLD + (255,))
    # window
    d.ellipse(c.box(22, 58, 42, 78), fill=GOLD_DARK + (255,))
    d.ellipse(c.box(24.5, 60.5, 39.5, 75.5), fill=(120, 200, 250, 255))
    d.ellipse(c.box(27, 62, 32, 67), fill=(240, 250, 255, 255))
    d.rectangle(c.box(16, 112, 48, 118), fill=GOLD + (255,))
    d.rectangle(c.box(20, 134, 44, 142), fill=(80, 80, 90, 255))
    # highlight down the body
    d.rounded_rectangle(c.box(20, 50, 25, 128), radius=c.s(2), fill=(255, 255, 255, 70))
    return c.result()


def flame(k):
    w, h = 44, 80
    c = Canvas(w, h)
    wob = 4 if k else -4
    for scale, colour in ((1.0, (240, 80, 20, 220)), (0.72, (255, 180, 40, 240)), (0.42, (255, 250, 200, 255))):
        hw = 20 * scale
        ln = (76 if k else 66) * scale
        c.d.polygon(c.pts([(22 - hw, 2), (22 + hw, 2), (22 + wob * scale, 2 + ln)]), fill=colour)
        c.d.ellipse(c.box(22 - hw, 0, 22 + hw, 2 * hw * 0.8), fill=colour)
    return c.result().filter(ImageFilter.GaussianBlur(0.8))


def bomb():
    w, h = 96, 100
    c = Canvas(w, h)
    d = c.d
    d.ellipse(c.box(6, 16, 90, 100), fill=(16, 16, 22, 255))
    d.ellipse(c.box(8, 18, 88, 98), fill=(48, 50, 62, 255))
    d.ellipse(c.box(18, 26, 60, 64), fill=(96, 100, 120, 255))
    d.ellipse(c.box(24, 30, 40, 46), fill=(200, 206, 226, 255))
    d.rounded_rectangle(c.box(38, 8, 60, 24), radius=c.s(3), fill=(120, 120, 130, 255), outline=(40, 40, 50, 255),
                        width=iw(c, 1.5))
    d.arc(c.box(54, -10, 86, 22), start=120, end=250, fill=(170, 120, 60, 255), width=iw(c, 3))
    return c.result()


def spark(k):
    s = 34
    img = ts.glow(s, s, (255, 200, 80), 230)
    rnd = random.Random(40 + k)
    c = Canvas(s, s)
    for i in range(9):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(8, 16)
        c.d.line(c.pts([(17, 17), (17 + r * math.cos(a), 17 + r * math.sin(a))]), fill=(255, 250, 200, 255),
                 width=iw(c, 1.5))
    img.alpha_composite(c.result())
    return img


def blast(k):
    """Explosion frames 0..2: a fire ball that opens up into flame tongues and smoke."""
    s = 220
    rnd = random.Random(70 + k)
    c = Canvas(s, s)
    cx = cy = s / 2
    rings = [((80, 70, 70, 200), 0.92), ((240, 80, 20, 240), 0.78), ((255, 170, 30, 255), 0.6),
             ((255, 240, 170, 255), 0.36)]
    if k == 2:  # the fire burnt out into smoke
        rings = [((70, 66, 66, 220), 0.95), ((120, 110, 104, 235), 0.8), ((170, 150, 130, 240), 0.62),
                 ((230, 170, 90, 240), 0.38)]
    for colour, frac in rings:
        pts = []
        n = 22
        for i in range(n):
            a = 2 * math.pi * i / n
            r = s / 2 * frac * (0.78 + 0.22 * rnd.random()) * (0.8 + 0.1 * k)
            if i % 2 == 0:
                r *= 1.12
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        c.d.polygon(c.pts(pts), fill=colour)
    img = c.result().filter(ImageFilter.GaussianBlur(1.5))
    return ts.radial_fade(img, power=3) if k == 2 else img


def streak():
    w, h = 420, 44
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    mask = Image.new("L", (w, h), 0)
    px = mask.load()
    for y in range(h):
        dy = abs(y - h / 2) / (h / 2)
        for x in range(w):
            tx = x / w
            px[x, y] = int(255 * max(0.0, 1 - dy) ** 1.5 * tx ** 1.6)
    img = Image.new("RGBA", (w, h), (255, 236, 150, 255))
    img.putalpha(mask)
    core = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(core).line([(w * 0.3, h / 2), (w - 4, h / 2)], fill=(255, 255, 240, 230), width=3)
    img.alpha_composite(core.filter(ImageFilter.GaussianBlur(1)))
    return img


def mini_card(rank):
    """A small card face with a rank, for the straight's fan."""
    w, h = 42, 56
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(5), fill=(150, 150, 150, 255))
    c.d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=c.s(4), fill=(255, 255, 255, 255))
    img = c.result()
    glyph = ts.lettering(rank, 30, ((240, 60, 50), (170, 10, 16), (255, 255, 255), (255, 255, 255)), rim=0.02,
                         outer=0.0, drop=False, latin=True)
    from .draw import fit
    paste_center(img, fit(glyph, 34, 40), w / 2, h / 2)
    return img


def plane():
    """A red cartoon propeller plane flying to the left."""
    w, h = 200, 110
    c = Canvas(w, h)
    d = c.d
    red, dark, cream = (214, 40, 34), (120, 14, 12), (255, 240, 210)
    d.polygon(c.pts([(150, 40), (186, 10), (196, 12), (182, 54)]), fill=dark + (255,))  # tail fin
    d.polygon(c.pts([(151, 42), (185, 14), (192, 15), (180, 52)]), fill=red + (255,))
    d.ellipse(c.box(20, 36, 190, 76), fill=dark + (255,))  # body
    d.ellipse(c.box(22, 38, 188, 74), fill=red + (255,))
    d.ellipse(c.box(30, 42, 170, 58), fill=(255, 120, 100, 120))
    d.polygon(c.pts([(80, 56), (130, 56), (104, 104), (86, 104)]), fill=GOLD_DARK + (255,))  # wing
    d.polygon(c.pts([(83, 58), (127, 58), (102, 100), (89, 100)]), fill=GOLD + (255,))
    d.polygon(c.pts([(166, 60), (190, 60), (196, 80), (184, 80)]), fill=GOLD + (255,))  # tail wing
    for x in (70, 92, 114, 136):  # windows
        d.ellipse(c.box(x - 6, 44, x + 6, 54), fill=(130, 210, 255, 255), outline=cream + (255,), width=iw(c, 1.2))
    d.ellipse(c.box(12, 46, 32, 66), fill=(90, 90, 100, 255))  # nose
    d.ellipse(c.box(8, 20, 18, 92), fill=(220, 220, 230, 160))  # propeller blur
    d.ellipse(c.box(10, 50, 18, 62), fill=GOLD + (255,))
    return c.result()


def cloud(colour=(255, 255, 255), alpha=235, w=100, h=56):
    c = Canvas(w, h)
    col = colour + (alpha,)
    for x0, y0, x1, y1 in ((0.05, 0.45, 0.45, 0.98), (0.2, 0.15, 0.6, 0.85), (0.45, 0.05, 0.85, 0.8),
                           (0.6, 0.4, 0.98, 0.98), (0.15, 0.55, 0.9, 0.98)):
        c.d.ellipse(c.box(x0 * w, y0 * h, x1 * w, y1 * h), fill=col)
    return c.result().filter(ImageFilter.GaussianBlur(0.6))


def smoke(k):
    s = 120
    rnd = random.Random(90 + k)
    c = Canvas(s, s)
    for i in range(7):
        r = rnd.uniform(18, 34)
        x = s / 2 + rnd.uniform(-26, 26)
        y = s / 2 + rnd.uniform(-20, 20)
        g = rnd.randint(214, 250)
        c.d.ellipse(c.box(x - r, y - r, x + r, y + r), fill=(g, g, min(255, g + 6), 200))
    return ts.radial_fade(c.result().filter(ImageFilter.GaussianBlur(3)), power=2.5)


def shock_ring():
    s = 200
    c = Canvas(s, s)
    c.d.ellipse(c.box(6, 6, s - 6, s - 6), outline=(255, 236, 160, 230), width=iw(c, 8))
    c.d.ellipse(c.box(14, 14, s - 14, s - 14), outline=(255, 160, 60, 120), width=iw(c, 5))
    return c.result().filter(ImageFilter.GaussianBlur(2))


# ---- pictures: results ------------------------------------------------------------------

def ribbon(w, h, top, bottom, rim, tail):
    """A wide banner ribbon with folded tails."""
    c = Canvas(w, h)
    d = c.d
    th = h * 0.7
    for side in (0, 1):  # tails behind
        x0 = 0 if side == 0 else w - w * 0.16
        pts = [(x0, h * 0.28), (x0 + w * 0.16, h * 0.28), (x0 + w * 0.16, h * 0.28 + th)]
        if side == 0:
            pts = [(0, h * 0.28), (w * 0.16, h * 0.28), (w * 0.16, h * 0.28 + th), (0, h * 0.28 + th), (w * 0.05, h * 0.28 + th / 2)]
        else:
            pts = [(w, h * 0.28), (w * 0.84, h * 0.28), (w * 0.84, h * 0.28 + th), (w, h * 0.28 + th), (w * 0.95, h * 0.28 + th / 2)]
        d.polygon(c.pts(pts), fill=tail + (255,))
    d.polygon(c.pts([(w * 0.12, h * 0.04), (w * 0.88, h * 0.04), (w * 0.86, h * 0.04 + th), (w * 0.14, h * 0.04 + th)]),
              fill=rim + (255,))
    body = c.result()
    inner_w, inner_h = int(w * 0.74), int(th - 6)
    grad = vgradient(inner_w, inner_h, top, bottom)
    m = Canvas(inner_w, inner_h)
    m.d.polygon(m.pts([(0, 0), (inner_w, 0), (inner_w - w * 0.02, inner_h), (w * 0.02, inner_h)]),
                fill=(255, 255, 255, 255))
    body.alpha_composite(apply_mask(grad, m.result().split()[3]), (int(w * 0.13), int(h * 0.04 + 3)))
    return body


def petal(k):
    """A plum blossom (k = 0 pink, 1 white-pink) of five round petals."""
    s = 34
    c = Canvas(s, s)
    col = (248, 130, 160, 255) if k == 0 else (255, 206, 220, 255)
    for i in range(5):
        a = math.radians(-90 + i * 72)
        x, y = s / 2 + 8 * math.cos(a), s / 2 + 8 * math.sin(a)
        c.d.ellipse(c.box(x - 7.5, y - 7.5, x + 7.5, y + 7.5), fill=col)
    c.d.ellipse(c.box(s / 2 - 4, s / 2 - 4, s / 2 + 4, s / 2 + 4), fill=(255, 220, 90, 255))
    return c.result()


def leaf(k):
    s = 30
    c = Canvas(s, s)
    col = (110, 200, 90, 255) if k == 0 else (60, 150, 70, 255)
    c.d.chord(c.box(3, 6, 27, 40), start=180, end=360, fill=col)
    c.d.chord(c.box(3, -10, 27, 24), start=0, end=180, fill=col)
    c.d.line(c.pts([(4, 15), (27, 15)]), fill=(30, 90, 30, 255), width=iw(c, 1.2))
    return c.result()


def laurel(flip):
    w, h = 90, 130
    c = Canvas(w, h)
    d = c.d
    d.arc(c.box(20, 6, 160, 150), start=150, end=230, fill=GOLD_DARK + (255,), width=iw(c, 4))
    for i in range(7):
        a = math.radians(150 + i * 12)
        x, y = 90 + 70 * math.cos(a), 78 + 72 * math.sin(a)
        for side in (-1, 1):
            ang = a + side * 0.9
            ex, ey = x + 16 * math.cos(ang), y + 16 * math.sin(ang)
            d.polygon(c.pts([(x, y), ((x + ex) / 2 + 5 * math.sin(ang), (y + ey) / 2 - 5 * math.cos(ang)), (ex, ey),
                             ((x + ex) / 2 - 5 * math.sin(ang), (y + ey) / 2 + 5 * math.cos(ang))]),
                      fill=GOLD + (255,), outline=GOLD_DARK + (255,))
    img = c.result()
    return img.transpose(Image.FLIP_LEFT_RIGHT) if flip else img


def raindrop():
    c = Canvas(10, 20)
    c.d.polygon(c.pts([(5, 0), (9, 13), (1, 13)]), fill=(150, 190, 230, 220))
    c.d.ellipse(c.box(1, 9, 9, 19), fill=(150, 190, 230, 220))
    return c.result()


def confetti(k):
    cols = [(240, 60, 60), (250, 200, 40), (60, 180, 240), (120, 210, 90)]
    img = Image.new("RGBA", (10, 16), cols[k] + (255,))
    ImageDraw.Draw(img).rectangle([0, 0, 9, 3], fill=tuple(min(255, v + 50) for v in cols[k]) + (255,))
    return img


# ---- atlases ----------------------------------------------------------------------------

def cardtype_parts():
    t = ts.lettering
    return [
        [("ct_rocket.png", rocket()), ("ct_flame0.png", flame(0)), ("ct_flame1.png", flame(1)),
         ("ct_missile_text.png", t("王炸", 64, ts.RED_TITLE))],
        [("ct_bomb.png", bomb()), ("ct_spark0.png", spark(0)), ("ct_spark1.png", spark(1)),
         ("ct_blast0.png", blast(0)), ("ct_blast1.png", blast(1)), ("ct_blast2.png", blast(2)),
         ("ct_boom_text.png", t("炸弹", 64, ts.RED_TITLE))],
        [("ct_streak.png", streak()), ("ct_link_text.png", t("顺子", 58, ts.GOLD_TITLE))]
        + [(f"ct_minicard{k}.png", mini_card(r)) for k, r in enumerate(["3", "4", "5", "6", "7"])],
        [("ct_plane.png", plane()), ("ct_cloud.png", cloud()), ("ct_plane_text.png", t("飞机", 58, ts.BLUE_TITLE))],
        [("ct_smoke0.png", smoke(0)), ("ct_smoke1.png", smoke(1)), ("ct_smoke2.png", smoke(2)),
         ("ct_pair_text.png", t("连对", 58, ts.GOLD_TITLE))],
        [("ct_glow.png", ts.glow(160, 160, (255, 214, 120), 230)), ("ct_sparkle.png", ts.sparkle(40)),
         ("ct_star.png", ts.star(30))],
        [("ct_ring.png", shock_ring()), ("ct_burst.png", ts.burst(200, 200, 18, (255, 220, 130), inner=0.1))],
    ]


def game_parts():
    t = ts.lettering
    spring_style = ((255, 250, 220), (255, 120, 140), (150, 10, 40), (60, 4, 16))
    return [
        [("g_spring_text.png", t("春天", 76, spring_style))],
        [("g_task_text.png", t("任务完成", 56, ts.GOLD_TITLE))],
        [("g_unspring_text.png", t("反春", 76, ts.PURPLE_TITLE))],
        [("g_win_text.png", t("胜利", 80, ts.GOLD_TITLE)),
         ("g_win_ribbon.png", ribbon(420, 110, (226, 48, 36), (150, 16, 14), GOLD_DARK, (120, 12, 12)))],
        [("g_lose_text.png", t("失败", 80, ts.GREY_TITLE)),
         ("g_lose_ribbon.png", ribbon(420, 110, (110, 128, 156), (60, 72, 96), (40, 44, 56), (44, 52, 70)))],
        [("g_rays.png", ts.burst(260, 260, 20, (255, 226, 140), inner=0.08, alpha=210))],
        [("g_coin.png", ts.coin(30))],
        [("g_star.png", ts.star(34)), ("g_sparkle.png", ts.sparkle(40))],
        [("g_cloud.png", cloud((90, 96, 112), 235, 160, 80)), ("g_drop.png", raindrop())],
        [("g_glow.png", ts.glow(300, 140, (255, 220, 140), 200))],
        [(f"g_confetti{k}.png", confetti(k)) for k in range(4)],
        [("g_laurel_l.png", laurel(False)), ("g_laurel_r.png", laurel(True))],
        [("g_petal0.png", petal(0)), ("g_petal1.png", petal(1)), ("g_leaf0.png", leaf(0)), ("g_leaf1.png", leaf(1))],
    ]


# ---- movements: "cardtype" --------------------------------------------------------------

def missile():
    total = 34

    def rocket_y(t):
        return mix(-300, 330, ease_in_quad(phase(t, 0, 22)))

    def rocket_fn(t):
        wob = 4 * math.sin(t * 1.3)
        return pose("ct_rocket.png", wob, rocket_y(t), 1.4, rot=wob * 0.8)

    def flame_fn(t):
        wob = 4 * math.sin(t * 1.3)
        return pose("ct_flame0.png" if (t // 2) % 2 == 0 else "ct_flame1.png", wob, rocket_y(t) - 140,
                    sx=1.4, sy=mix(1.1, 1.9, phase(t, 0, 22)), rot=180)
    layers = [
        layer("rocket", 5, 0, 23, rocket_fn, total, step=1),
        layer("flame", 4, 0, 23, flame_fn, total, step=2),
        layer("glow", 1, 10, 30, lambda t: pose("ct_glow.png", 0, 0, mix(0.6, 3.0, ease_out_quad(phase(t, 10, 24))),
                                                 op=min(fade_in(t, 10, 13), fade_out(t, 18, 30))), total),
        layer("burst", 2, 12, 32, lambda t: pose("ct_burst.png", 0, 0, mix(0.4, 1.8, ease_out_quad(phase(t, 12, 22))),
                                                  rot=t * 4, op=min(fade_in(t, 12, 15), fade_out(t, 24, 32))), total),
        title_layer("title", "ct_missile_text.png", total, t_in=12),
    ]
    layers += sparkle_layers("spark", "ct_sparkle.png", [(-150, 60, 14, 1.0), (160, -40, 17, 0.8), (120, 80, 20, 0.9),
                                                         (-120, -60, 22, 0.7)], total)
    return {"name": "cardtype_missile", "loop": False, "duration": total, "layers": layers}


def boom():
    """The bomb drops and goes off at once (0.3 s), in time with the bang of the bomb sound
    that starts with the play."""
    total = 36
    hit = 7  # the frame the bomb goes off

    def bomb_fn(t):
        y = mix(200, -10, ease_in_quad(phase(t, 0, hit - 2)))
        swell = mix(1.0, 1.3, ease_in_quad(phase(t, hit - 3, hit)))
        return pose("ct_bomb.png", 0, y, sx=swell * 1.05, sy=swell * 0.95, rot=-10 * (1 - phase(t, 0, hit)))

    def spark_fn(t):
        b = bomb_fn(t)
        return pose("ct_spark0.png" if (t // 2) % 2 == 0 else "ct_spark1.png", b["x"] + 28 * b["scaleX"],
                    b["y"] + 54 * b["scaleY"], mix(0.8, 1.3, ((t // 2) % 2)))

    def blast_fn(t):
        k = min(2, int((t - hit) // 5))
        return pose(f"ct_blast{k}.png", 0, 0, mix(0.5, 2.2, ease_out_quad(phase(t, hit, hit + 14))), rot=t * 3,
                    op=fade_out(t, hit + 14, total - 4))
    layers = [
        layer("bomb", 5, 0, hit, bomb_fn, total, step=1),
        layer("spark", 6, 0, hit, spark_fn, total, step=2),
        layer("blast", 3, hit, total - 4, blast_fn, total, step=1),
        layer("ring", 4, hit, hit + 12, lambda t: pose("ct_ring.png", 0, 0,
                                                       mix(0.3, 2.8, ease_out_quad(phase(t, hit, hit + 12))),
                                                       op=fade_out(t, hit + 2, hit + 12)), total),
        title_layer("title", "ct_boom_text.png", total, t_in=hit + 2, peak=1.35),
    ]
    layers += sparkle_layers("spark", "ct_star.png", [(-140, 70, hit + 2, 1.0), (150, 50, hit + 4, 0.9),
                                                      (-90, -80, hit + 6, 0.8), (110, -70, hit + 5, 1.0)], total)
    return {"name": "cardtype_boom", "loop": False, "duration": total, "layers": layers}


def link():
    total = 28
    layers = [layer("streak", 2, 0, 12, lambda t: pose("ct_streak.png", mix(-560, 420, ease_out_quad(phase(t, 0, 12))), -6,
                                                        op=min(255, fade_out(t, 8, 12) * 1.0)), total)]
    for k in range(5):  # five little cards fan out into a line
        def card_fn(t, k=k):
            p = ease_out_back(phase(t, 2 + k, 10 + k), 1.4)
            return pose(f"ct_minicard{k}.png", mix(0, (k - 2) * 36, p), mix(-16, -48, p), mix(0.3, 0.78, p),
                        rot=mix(0, (k - 2) * 8, p), op=min(fade_in(t, 2 + k, 4 + k), fade_out(t, 21, 26)))
        layers.append(layer(f"card{k}", 3 + k, 2 + k, 26, card_fn, total))
    layers.append(layer("title", 10, 4, 26, lambda t: pose("ct_link_text.png", mix(-240, 0, ease_out_back(phase(t, 4, 11), 1.2)),
                                                            24, mix(1.3, 1.0, phase(t, 4, 11)),
                                                            op=min(fade_in(t, 4, 7), fade_out(t, 22, 26))), total))
    layers += sparkle_layers("spark", "ct_sparkle.png", [(-110, 50, 8, 0.8), (120, 40, 11, 1.0), (60, -80, 14, 0.7)], total)
    return {"name": "cardtype_link", "loop": False, "duration": total, "layers": layers}


def plane_movement():
    total = 34

    def plane_fn(t):
        p = phase(t, 0, 30)
        x = mix(520, -520, p)
        return pose("ct_plane.png", x, 20 + 14 * math.sin(p * math.pi * 2), 1.0, rot=-6 * math.cos(p * math.pi * 2))
    layers = [layer("plane", 6, 0, 30, plane_fn, total, step=2)]
    for k in range(4):  # puffs left behind the tail
        t0 = 4 + k * 5

        def cloud_fn(t, t0=t0, k=k):
            x0 = mix(520, -520, phase(t0, 0, 30)) + 110
            return pose("ct_cloud.png", x0 + 20 * phase(t, t0, t0 + 14), 24 + (k % 2) * 10 - 6 * phase(t, t0, t0 + 14),
                        mix(0.4, 1.1, ease_out_quad(phase(t, t0, t0 + 14))), op=fade_out(t, t0 + 4, t0 + 14) * 0.9)
        layers.append(layer(f"cloud{k}", 2, t0, t0 + 14, cloud_fn, total))
    layers.append(title_layer("title", "ct_plane_text.png", total, t_in=8, y=-40))
    layers += sparkle_layers("spark", "ct_sparkle.png", [(-130, -10, 12, 0.8), (140, -70, 16, 0.9)], total)
    return {"name": "cardtype_plane", "loop": False, "duration": total, "layers": layers}


def smoke_movement():
    total = 26
    layers = []
    for k, (x, y, t0) in enumerate([(-100, -20, 0), (0, 10, 2), (100, -20, 4), (-50, 30, 6), (60, 34, 7)]):
        def puff(t, x=x, y=y, t0=t0, k=k):
            p = phase(t, t0, t0 + 16)
            return pose(f"ct_smoke{k % 3}.png", x * mix(0.6, 1.2, p), y + 20 * p, mix(0.4, 1.5, ease_out_quad(p)),
                        rot=20 * p * (1 if k % 2 else -1), op=min(fade_in(t, t0, t0 + 3) * 0.95, fade_out(t, t0 + 6, t0 + 16)))
        layers.append(layer(f"smoke{k}", 2, t0, t0 + 16, puff, total))
    layers.append(title_layer("title", "ct_pair_text.png", total, t_in=3))
    layers += sparkle_layers("spark", "ct_sparkle.png", [(-120, 50, 6, 0.8), (110, 60, 9, 0.9), (20, -70, 12, 0.7)], total)
    return {"name": "ani_smoke", "loop": False, "duration": total, "layers": layers}


# ---- movements: "game" ------------------------------------------------------------------

def rays_layer(total, t0=0, scale=1.7, op=235):
    return layer("rays", 0, t0, total - 1, lambda t: pose("g_rays.png", 0, 0, mix(0.5, scale, ease_out_quad(phase(t, t0, t0 + 8))),
                                                          rot=t * 2.2, op=min(fade_in(t, t0, t0 + 4) * op / 255,
                                                                              fade_out(t, total - 8, total - 1) * op / 255)), total)


def falling(prefix, frames, count, total, seed, up=False, spread=360, z=8):
    """Petals, leaves, confetti or drops that fall (or rise) across the banner."""
    rnd = random.Random(seed)
    out = []
    for k in range(count):
        x0 = rnd.uniform(-spread, spread)
        t0 = rnd.randint(0, 10)
        speed = rnd.uniform(14, 22)
        spin = rnd.uniform(-14, 14)
        sway = rnd.uniform(10, 30)
        frame = frames[k % len(frames)]
        s = rnd.uniform(0.7, 1.2)

        def fn(t, x0=x0, t0=t0, speed=speed, spin=spin, sway=sway, frame=frame, s=s):
            dt = t - t0
            y = (-200 + dt * speed) if up else (220 - dt * speed)
            return pose(frame, x0 + sway * math.sin(dt * 0.3), y, s, rot=spin * dt,
                        op=min(fade_in(t, t0, t0 + 3), fade_out(t, total - 7, total - 1)))
        out.append(layer(f"{prefix}{k}", z, t0, total - 1, fn, total, step=4))  # smooth paths
    return out


def spring(name, text_frame, petals, up):
    total = 36
    layers = [rays_layer(total),
              layer("glow", 1, 0, total - 1, lambda t: pose("g_glow.png", 0, 0, mix(0.4, 1.3, ease_out_quad(phase(t, 0, 8))),
                                                             op=min(fade_in(t, 0, 4), fade_out(t, total - 8, total - 1))), total),
              title_layer("title", text_frame, total, t_in=2, peak=1.35)]
    layers += falling("petal", petals, 12, total, 5 if up else 3, up=up)
    layers += sparkle_layers("spark", "g_sparkle.png", [(-160, 50, 6, 1.0), (170, 40, 10, 0.9), (-60, -70, 14, 0.8),
                                                        (90, 80, 18, 1.0)], total)
    return {"name": name, "loop": False, "duration": total, "layers": layers}


def random_task():
    total = 26
    layers = [layer("glow", 1, 0, 25, lambda t: pose("g_glow.png", 0, 0, mix(0.4, 1.1, ease_out_quad(phase(t, 0, 8))),
                                                      op=min(fade_in(t, 0, 4), fade_out(t, 18, 25))), total),
              title_layer("title", "g_task_text.png", total, t_in=2)]
    for k in range(5):
        a = math.radians(90 + (k - 2) * 28)

        def st(t, a=a, k=k):
            p = ease_out_quad(phase(t, 4 + k, 14 + k))
            return pose("g_star.png", math.cos(a) * 150 * p, 30 + math.sin(a) * 90 * p, mix(0.3, 0.9, p), rot=t * 12,
                        op=min(fade_in(t, 4 + k, 6 + k), fade_out(t, 18, 25)))
        layers.append(layer(f"star{k}", 6, 4 + k, 25, st, total))
    return {"name": "random_task", "loop": False, "duration": total, "layers": layers}


def win():
    total = 36
    layers = [rays_layer(total, scale=1.8),
              layer("ribbon", 3, 0, total - 1,
                    lambda t: pose("g_win_ribbon.png", 0, -6, sx=mix(0.1, 1.0, ease_out_back(phase(t, 0, 7), 1.3)),
                                   sy=mix(0.6, 1.0, ease_out_quad(phase(t, 0, 7))),
                                   op=min(fade_in(t, 0, 2), fade_out(t, total - 6, total - 1))), total),
              layer("laurel_l", 2, 4, total - 1,
                    lambda t: pose("g_laurel_l.png", mix(-120, -200, ease_out_back(phase(t, 4, 12))), 10, rot=mix(20, 0, phase(t, 4, 12)),
                                   op=min(fade_in(t, 4, 8), fade_out(t, total - 6, total - 1))), total),
              layer("laurel_r", 2, 4, total - 1,
                    lambda t: pose("g_laurel_r.png", mix(120, 200, ease_out_back(phase(t, 4, 12))), 10, rot=mix(-20, 0, phase(t, 4, 12)),
                                   op=min(fade_in(t, 4, 8), fade_out(t, total - 6, total - 1))), total),
              title_layer("title", "g_win_text.png", total, t_in=4, y=6, peak=1.35)]
    rnd = random.Random(11)
    for k in range(10):  # coins thrown up and out, falling back
        a = math.radians(rnd.uniform(20, 160))
        v = rnd.uniform(13, 19)
        t0 = 6 + k % 4

        def coin_fn(t, a=a, v=v, t0=t0):
            dt = t - t0
            return pose("g_coin.png", math.cos(a) * v * dt, 20 + math.sin(a) * v * dt - 0.55 * dt * dt, 1.0,
                        sx=abs(math.cos(dt * 0.5)) * 0.9 + 0.1, op=min(fade_in(t, t0, t0 + 2), fade_out(t, total - 8, total - 1)))
        layers.append(layer(f"coin{k}", 7, t0, total - 1, coin_fn, total))
    layers += falling("confetti", [f"g_confetti{k}.png" for k in range(4)], 10, total, 21)
    layers += sparkle_layers("spark", "g_sparkle.png", [(-170, 60, 8, 1.0), (180, 50, 12, 0.9), (-80, -70, 16, 0.8),
                                                        (100, 76, 20, 1.0)], total)
    return {"name": "ani_win", "loop": False, "duration": total, "layers": layers}


def lose():
    total = 36
    layers = [layer("cloud", 1, 0, total - 1,
                    lambda t: pose("g_cloud.png", mix(-60, 20, phase(t, 0, total)), mix(220, 120, ease_out_quad(phase(t, 0, 10))), 1.6,
                                   op=min(fade_in(t, 0, 6), fade_out(t, total - 6, total - 1))), total),
              layer("ribbon", 3, 0, total - 1,
                    lambda t: pose("g_lose_ribbon.png", 0, mix(260, -6, ease_out_bounce(phase(t, 0, 14))),
                                   rot=mix(0, 4, phase(t, 14, 24)),
                                   op=min(fade_in(t, 0, 2), fade_out(t, total - 6, total - 1))), total),
              layer("title", 10, 0, total - 1,
                    lambda t: pose("g_lose_text.png", 0, mix(266, 2, ease_out_bounce(phase(t, 0, 14))),
                                   rot=mix(0, -6, ease_out_quad(phase(t, 14, 22))),
                                   op=min(fade_in(t, 0, 2), fade_out(t, total - 6, total - 1))), total)]
    layers += falling("drop", ["g_drop.png"], 14, total, 31, spread=220, z=2)
    return {"name": "ani_fial", "loop": False, "duration": total, "layers": layers}


# ---- files ------------------------------------------------------------------------------

def animation(name, parts, movements):
    return {"version": 1, "name": name, "frameRate": FPS,
            "textures": [f"{name}{k}.plist" for k in range(len(parts))], "movements": movements}


def animation_text(doc):
    """The file pretty at the top, one line per key, so it reads well and stays small."""
    import json

    def one(v):
        return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    lines = ["{", f'  "version": {doc["version"]}, "name": {one(doc["name"])}, "frameRate": {doc["frameRate"]},',
             f'  "textures": {one(doc["textures"])},', '  "movements": [']
    for m, mv in enumerate(doc["movements"]):
        lines.append(f'    {{ "name": {one(mv["name"])}, "loop": {one(mv["loop"])}, "duration": {mv["duration"]}, "layers": [')
        for n, lay in enumerate(mv["layers"]):
            lines.append(f'      {{ "name": {one(lay["name"])}, "z": {lay["z"]}, "keys": [')
            keys = [f"        {one(k)}" for k in lay["keys"]]
            lines.append(",\n".join(keys))
            lines.append("      ] }" + ("," if n + 1 < len(mv["layers"]) else ""))
        lines.append("    ] }" + ("," if m + 1 < len(doc["movements"]) else ""))
    lines += ["  ]", "}", ""]
    return "\n".join(lines)


def write_all(out):
    ct = cardtype_parts()
    for k, frames in enumerate(ct):
        ts.save_atlas(out, f"game/game_ani/cardtype{k}.plist", frames, width=512)
    out.text("game/game_ani/cardtype.ExportJson", animation_text(
        animation("cardtype", ct, [missile(), boom(), link(), plane_movement(), smoke_movement()])))
    gp = game_parts()
    for k, frames in enumerate(gp):
        ts.save_atlas(out, f"game/game_ani/game{k}.plist", frames, width=512)
    out.text("game/game_ani/game.ExportJson", animation_text(
        animation("game", gp, [spring("ani_spring", "g_spring_text.png", ["g_petal0.png", "g_petal1.png"], False),
                               random_task(),
                               spring("ani_unspring", "g_unspring_text.png", ["g_leaf0.png", "g_leaf1.png"], True),
                               win(), lose()])))


# ---- contact sheet: frames of every movement ------------------------------------------

def contact_sheet(root):
    """Each movement drawn at six moments (out/artgen/table_anim.png)."""
    import json
    import os
    import re

    from . import fonts

    def frames_of(name):
        frames = {}
        folder = os.path.join(root, "Resources/game/game_ani")
        k = 0
        while os.path.exists(os.path.join(folder, f"{name}{k}.plist")):
            tex = Image.open(os.path.join(folder, f"{name}{k}.png")).convert("RGBA")
            text = open(os.path.join(folder, f"{name}{k}.plist"), encoding="utf-8").read()
            for fn, x, y, w, h in re.findall(r"<key>([^<]+\.png)</key>\s*<dict>\s*<key>frame</key>\s*"
                                             r"<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>", text):
                x, y, w, h = map(int, (x, y, w, h))
                frames[fn] = tex.crop((x, y, x + w, y + h))
            k += 1
        return frames

    cell_w, cell_h = 400, 240
    label = fonts.font(fonts.LATIN_BOLD, 12)
    rows = []
    for name in ("cardtype", "game"):
        doc = json.load(open(os.path.join(root, f"Resources/game/game_ani/{name}.ExportJson"), encoding="utf-8"))
        frames = frames_of(name)
        for mv in doc["movements"]:
            rows.append((name, mv, frames))
    times = [0.15, 0.3, 0.45, 0.6, 0.75, 0.9]
    sheet = Image.new("RGBA", (cell_w * len(times), cell_h * len(rows)), (20, 92, 52, 255))
    d = ImageDraw.Draw(sheet)
    for r, (name, mv, frames) in enumerate(rows):
        for ci, frac in enumerate(times):
            t = frac * mv["duration"]
            cell = Image.new("RGBA", (800, 480), (0, 0, 0, 0))
            for lay in sorted(mv["layers"], key=lambda l: l.get("z", 0)):
                p = _sample(lay["keys"], t)
                if not p or not p["frame"] or p["frame"] not in frames:
                    continue
                img = frames[p["frame"]]
                sx, sy = p["scaleX"], p["scaleY"]
                if abs(sx) < 0.01 or abs(sy) < 0.01 or p["opacity"] == 0:
                    continue
                img = img.resize((max(1, int(img.size[0] * abs(sx))), max(1, int(img.size[1] * abs(sy)))), Image.BILINEAR)
                img = img.rotate(-p["rotation"], resample=Image.BICUBIC, expand=True)
                if p["opacity"] < 255:
                    img.putalpha(img.split()[3].point(lambda v, o=p["opacity"]: v * o // 255))
                cx, cy = 400 + p["x"], 240 - p["y"]
                _paste_clipped(cell, img, int(cx - img.size[0] / 2), int(cy - img.size[1] / 2))
            small = cell.resize((cell_w, cell_h), Image.LANCZOS)
            sheet.alpha_composite(small, (ci * cell_w, r * cell_h))
            d.rectangle([ci * cell_w, r * cell_h, (ci + 1) * cell_w - 1, (r + 1) * cell_h - 1], outline=(0, 0, 0, 255))
            d.text((ci * cell_w + 4, r * cell_h + 4), f"{name}/{mv['name']} t={t / FPS:.2f}s", font=label,
                   fill=(255, 255, 255, 255))
    return sheet


def _paste_clipped(dst, src, x, y):
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(dst.size[0], x + src.size[0]), min(dst.size[1], y + src.size[1])
    if x1 <= x0 or y1 <= y0:
        return
    dst.alpha_composite(src.crop((x0 - x, y0 - y, x1 - x, y1 - y)), (x0, y0))


def _sample(keys, t):
    at = 0
    for i, k in enumerate(keys):
        d = k.get("duration", 1)
        if t < at + d or i == len(keys) - 1:
            p = {"frame": k.get("frame", ""), "x": k.get("x", 0), "y": k.get("y", 0), "scaleX": k.get("scaleX", 1),
                 "scaleY": k.get("scaleY", 1), "rotation": k.get("rotation", 0), "opacity": k.get("opacity", 255)}
            if k.get("tween") and i + 1 < len(keys):
                n = keys[i + 1]
                f = min(1.0, (t - at) / d)
                for m, default in (("x", 0), ("y", 0), ("scaleX", 1), ("scaleY", 1), ("rotation", 0), ("opacity", 255)):
                    p[m] = p[m] + (n.get(m, default) - p[m]) * f
            return p
        at += d
    return None
