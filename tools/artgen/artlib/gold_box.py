"""The table's gold box: the chest button and its two status badges, the three prize
pictures and the board the boxes are chosen on, and two animations in our export format
(engine/gfx/actions/ANIMATION_FORMAT.md):

- "xiaobaoxiang" (game/game_ani/xiaobaoxiang.ExportJson, texture part xiaobaoxiang0):
  "idle", a looping hop of the ready chest with a pulsing glow and twinkles, drawn
  around the armature's origin (the middle of the chest button);
- "baoxiangdakai" (game/game_ani/baoxiangdakai.ExportJson, texture part baoxiangdakai0):
  "wait", a short shake of a closed chest that ends where it began, and "success", the
  lid flying open on a burst of light; the last frame keeps the open chest shown.

The table scene plays them by these names, so they are fixed."""
import math

from PIL import Image

from .cards import GOLD, GOLD_DARK
from .draw import Canvas, apply_mask, paste_center, rounded_mask, vgradient
from . import fonts
from . import tablestyle as ts
from .table_anim import animation, animation_text, layer, pose, phase, ease_out_quad, ease_out_back

WOOD = (150, 72, 28)
WOOD_DARK = (86, 36, 12)
WOOD_LIGHT = (196, 110, 48)


def chest(w, open_lid=False, glow_inside=False):
    """A wooden chest with gold bands, `w` wide; the lid open or shut."""
    h = int(w * 0.9)
    c = Canvas(w, h)
    d = c.d
    body_top = h * 0.42
    # body
    d.rounded_rectangle(c.box(w * 0.06, body_top, w * 0.94, h * 0.96), radius=c.s(w * 0.06), fill=WOOD_DARK + (255,))
    d.rounded_rectangle(c.box(w * 0.09, body_top + w * 0.03, w * 0.91, h * 0.93), radius=c.s(w * 0.05),
                        fill=WOOD + (255,))
    for fy in (0.58, 0.76):
        d.line(c.pts([(w * 0.1, h * fy), (w * 0.9, h * fy)]), fill=WOOD_DARK + (200,), width=max(1, int(round(c.s(max(1, w * 0.015))))))
    # bands and corners
    for bx in (0.2, 0.8):
        d.rectangle(c.box(w * (bx - 0.045), body_top, w * (bx + 0.045), h * 0.95), fill=GOLD_DARK + (255,))
        d.rectangle(c.box(w * (bx - 0.03), body_top, w * (bx + 0.03), h * 0.95), fill=GOLD + (255,))
    if open_lid:
        # the inside and the lid thrown back
        d.rectangle(c.box(w * 0.1, body_top - h * 0.04, w * 0.9, body_top + h * 0.05), fill=(60, 24, 8, 255))
        inner = (255, 236, 150, 255) if glow_inside else (80, 32, 10, 255)
        d.ellipse(c.box(w * 0.14, body_top - h * 0.06, w * 0.86, body_top + h * 0.06), fill=inner)
        d.polygon(c.pts([(w * 0.08, body_top - h * 0.04), (w * 0.92, body_top - h * 0.04), (w * 0.84, h * 0.06),
                         (w * 0.16, h * 0.06)]), fill=WOOD_DARK + (255,))
        d.polygon(c.pts([(w * 0.12, body_top - h * 0.07), (w * 0.88, body_top - h * 0.07), (w * 0.81, h * 0.09),
                         (w * 0.19, h * 0.09)]), fill=WOOD_LIGHT + (255,))
        for bx in (0.26, 0.74):
            d.line(c.pts([(w * bx, body_top - h * 0.06), (w * (bx + (0.5 - bx) * 0.15), h * 0.09)]),
                   fill=GOLD + (255,), width=max(1, int(round(c.s(w * 0.06)))))
    else:
        # the domed lid
        d.chord(c.box(w * 0.06, h * 0.08, w * 0.94, body_top * 1.9 - h * 0.08), start=180, end=360,
                fill=WOOD_DARK + (255,))
        d.chord(c.box(w * 0.09, h * 0.11, w * 0.91, body_top * 1.9 - h * 0.11), start=180, end=360,
                fill=WOOD_LIGHT + (255,))
        d.rectangle(c.box(w * 0.06, body_top - h * 0.03, w * 0.94, body_top + h * 0.03), fill=GOLD_DARK + (255,))
        d.rectangle(c.box(w * 0.07, body_top - h * 0.015, w * 0.93, body_top + h * 0.015), fill=GOLD + (255,))
        for bx in (0.2, 0.8):
            d.rectangle(c.box(w * (bx - 0.045), h * 0.16, w * (bx + 0.045), body_top), fill=GOLD_DARK + (255,))
            d.rectangle(c.box(w * (bx - 0.03), h * 0.17, w * (bx + 0.03), body_top), fill=GOLD + (255,))
        # lock
        d.rounded_rectangle(c.box(w * 0.41, body_top - h * 0.06, w * 0.59, body_top + h * 0.14),
                            radius=c.s(w * 0.03), fill=GOLD_DARK + (255,))
        d.rounded_rectangle(c.box(w * 0.43, body_top - h * 0.04, w * 0.57, body_top + h * 0.12),
                            radius=c.s(w * 0.025), fill=(255, 220, 110, 255))
        d.ellipse(c.box(w * 0.475, body_top + h * 0.01, w * 0.525, body_top + h * 0.06), fill=WOOD_DARK + (255,))
        # shine on the lid
        d.arc(c.box(w * 0.16, h * 0.16, w * 0.6, body_top * 1.5), start=200, end=250, fill=(255, 255, 255, 120),
              width=max(1, int(round(c.s(max(1, w * 0.03))))))
    return c.result()


def button_chest():
    """game/goldbox/box_btn.png: the chest of "btngoldbox" on a round gold plate, 60 x 56."""
    w, h = 60, 56
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    plate = Canvas(w, h)
    plate.d.ellipse(plate.box(4, 4, w - 4, h - 2), fill=(40, 18, 10, 200), outline=GOLD + (230,), width=max(1, int(round(plate.s(1.5)))))
    img.alpha_composite(plate.result())
    paste_center(img, chest(44), w / 2, h / 2 + 1)
    return img


def pressed(img):
    """The same picture a little darker."""
    dark = Image.new("RGBA", img.size, (0, 0, 0, 0))
    dark.putalpha(img.split()[3].point(lambda v: v * 70 // 255))
    out = img.copy()
    out.alpha_composite(dark)
    return out


def badge(text, colours, w=72, h=20):
    """A small pill under the chest button with a centred line."""
    top, bottom, rim = colours
    body = apply_mask(vgradient(w, h, top, bottom), rounded_mask(w, h, h / 2))
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0.5, 0.5, w - 0.5, h - 0.5), radius=c.s(h / 2), outline=rim + (255,), width=max(1, int(round(c.s(1.2)))))
    body.alpha_composite(c.result())
    if text:
        from .draw import fit, text_image
        glyph = text_image(text, fonts.font(fonts.CJK, 13 * 4), (255, 250, 230, 255), stroke=2,
                           stroke_fill=(90, 30, 8, 255))
        paste_center(body, fit(glyph, w - 10, h - 5), w / 2, h / 2)
    return body


def status_ready():
    """game/bonusstatus0.png: the box is ready to open."""
    return badge("可领取", ((255, 210, 90), (220, 120, 20), (120, 50, 6)))


def status_waiting():
    """game/bonusstatus1.png: "还差    局"; "leftcount" writes the number into the gap."""
    w, h = 72, 20
    img = badge("", ((90, 70, 60), (50, 36, 30), (214, 170, 72)), w, h)
    from .draw import text_image
    face = fonts.font(fonts.CJK, 12 * 4)
    left = text_image("还差", face, (255, 240, 210, 255))
    right = text_image("局", face, (255, 240, 210, 255))
    scale = (h - 7) / left.size[1]
    left = left.resize((int(left.size[0] * scale), h - 7), Image.LANCZOS)
    right = right.resize((int(right.size[0] * scale), h - 7), Image.LANCZOS)
    paste_center(img, left, 19, h / 2)
    paste_center(img, right, w - 12, h / 2)
    return img


def coins(count, size):
    """A little pile of coins."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    coin = ts.coin(int(size * 0.42))
    spots = [(0.5, 0.62), (0.3, 0.7), (0.7, 0.7), (0.4, 0.46), (0.62, 0.44), (0.5, 0.3)][:count]
    for x, y in sorted(spots, key=lambda p: -p[1]):
        paste_center(img, coin, size * x, size * y)
    return img


def prize_gold_small():
    return _prize_plate(coins(3, 56))


def prize_gold_large():
    return _prize_plate(coins(6, 56))


def prize_credit():
    img = Image.new("RGBA", (56, 56), (0, 0, 0, 0))
    paste_center(img, ts.star(44, fill=(120, 200, 255), rim=(20, 70, 140)), 28, 28)
    return _prize_plate(img)


def _prize_plate(icon):
    """A prize picture on a soft light, 64 x 64."""
    img = ts.glow(64, 64, (255, 230, 150), 200)
    paste_center(img, icon, 32, 32)
    return img


def board():
    """game/goldbox/board.png: the dark board the three boxes stand on, 520 x 250."""
    w, h = 520, 250
    body = apply_mask(vgradient(w, h, (86, 30, 20), (40, 12, 8)), rounded_mask(w, h, 20))
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=c.s(20), outline=GOLD + (255,), width=max(1, int(round(c.s(3)))))
    c.d.rounded_rectangle(c.box(8, 8, w - 8, h - 8), radius=c.s(15), outline=GOLD_DARK + (200,), width=max(1, int(round(c.s(1.2)))))
    body.alpha_composite(c.result())
    title = ts.lettering("幸运宝箱", 26)
    paste_center(body, title, w / 2, 28)
    return body


def slot():
    """game/goldbox/box_slot.png: the light a box stands in, 120 x 120."""
    return ts.glow(120, 120, (255, 220, 120), 120)


def ok_button():
    return ts.tip("确定", 110, 38, size=20)


# ---- layout -------------------------------------------------------------------------------

# Under the complaint button in the right column: left of the recorder it met the recorder's
# button, which moves left while a bought privilege runs; the hand starts just below.
BUTTON_AT = (764, 208)
BOARD_AT = (400, 250)
BOARD_SIZE = (520, 250)


def goldbox_widgets():
    """The widgets of "game.json" for the gold box: the button with its status, and the
    board of three chests ("Panel_goldbox") with the reveal of the prizes."""
    from .table_layout import image, label, panel

    def picture_button(name, normal, pos, size, pressed=None, **extra):
        w = {"type": "Button", "name": name, "position": list(pos), "normal": {"file": normal},
             "size": list(size)}
        if pressed:
            w["pressed"] = {"file": pressed}
        w.update(extra)
        return w

    def box(i):
        # The chest animation goes on the button; the prize rises over it.
        item = panel("item%d" % i, (60, 70), visible=False, zOrder=500, children=[
            image("img_icon", "game/goldbox/prize_gold_s.png", (0, 20), (64, 64)),
            label("lab_title", "", (0, -70), size=17, color=[255, 236, 170]),
        ])
        return picture_button("btn_box%d" % i, "game/goldbox/box_slot.png", (20 + 130 * i, 90), (120, 120),
                              children=[item])

    board = image("goldbox_board", "game/goldbox/board.png", BOARD_AT, BOARD_SIZE, children=[
        panel("operate", (110, 40), (300, 170), children=[
            box(0), box(1), box(2),
            label("lab_choose", "选一个宝箱打开", (150, 6), size=17, color=[255, 236, 190]),
        ]),
        label("lab_restips", "", (260, 36), size=18, visible=False),
        panel("result", (205, -30), (110, 38), visible=False, children=[
            picture_button("btn_goldbox_ok", "game/goldbox/btn_ok.png", (55, 19), (110, 38)),
        ]),
    ])
    status = image("img_bonusstatus", "game/bonusstatus1.png", (30, -2), (72, 20), children=[
        label("leftcount", "", (40, 10), size=13, color=[255, 214, 90]),
    ])
    return [
        panel("Panel_goldbox", (0, 0), (800, 480), visible=False, touchEnabled=True, zOrder=13,
              children=[board]),
        picture_button("btngoldbox", "game/goldbox/box_btn.png", BUTTON_AT, (60, 56),
                       pressed="game/goldbox/box_btn_p.png", tag=1, visible=False, zOrder=4,
                       children=[status]),
    ]


# ---- animations ---------------------------------------------------------------------------

def xiaobaoxiang_parts():
    return [[("xb_chest.png", chest(44)), ("xb_glow.png", ts.glow(80, 80, (255, 214, 90), 220)),
             ("xb_spark.png", ts.sparkle(18))]]


def idle():
    total = 24

    def chest_fn(t):
        p = t / total
        hop = max(0.0, math.sin(2 * math.pi * p)) * 5
        squash = 1 + 0.06 * math.cos(4 * math.pi * p)
        return pose("xb_chest.png", 0, 1 + hop, sx=squash, sy=2 - squash, rot=3 * math.sin(2 * math.pi * p))

    def glow_fn(t):
        p = t / total
        return pose("xb_glow.png", 0, 2, 0.9 + 0.15 * math.sin(2 * math.pi * p), op=150 + 80 * math.sin(2 * math.pi * p))

    layers = [_loop_layer("glow", 0, glow_fn, total), _loop_layer("chest", 2, chest_fn, total)]
    for k, (x, y, t0) in enumerate(((-20, 18, 0), (22, 12, 8), (4, 26, 16))):
        def spark_fn(t, x=x, y=y, t0=t0):
            q = ((t - t0) % total) / 8
            s = math.sin(math.pi * min(1.0, q)) if q < 1 else 0.0
            return pose("xb_spark.png", x, y, max(0.05, s), rot=90 * q, op=255 * s)
        layers.append(_loop_layer(f"spark{k}", 3, spark_fn, total))
    return {"name": "idle", "loop": True, "duration": total, "layers": layers}


def _loop_layer(name, z, fn, total, step=2):
    """A layer that follows fn(t) over the whole movement and ends where it began."""
    keys = []
    t = 0
    while t < total:
        k = dict(fn(t))
        k["duration"] = min(step, total - t)
        k["tween"] = True
        keys.append(k)
        t += step
    from .table_anim import _clean
    return {"name": name, "z": z, "keys": [_clean(k) for k in keys]}


def baoxiangdakai_parts():
    return [[("bd_chest.png", chest(96)), ("bd_open.png", chest(96, open_lid=True, glow_inside=True)),
             ("bd_rays.png", ts.burst(200, 200, 16, (255, 220, 120), alpha=200)),
             ("bd_glow.png", ts.glow(140, 140, (255, 236, 160), 230)), ("bd_spark.png", ts.sparkle(22))]]


def wait():
    total = 18

    def fn(t):
        p = phase(t, 2, 14)
        wobble = math.sin(p * math.pi * 4) * (1 - p) * 7
        return pose("bd_chest.png", 0, abs(math.sin(p * math.pi * 2)) * 4 * (1 - p), rot=wobble)

    keys = []
    t = 0
    while t < total:
        k = dict(fn(t))
        k["duration"] = min(2, total - t)
        k["tween"] = True
        keys.append(k)
        t += 2
    from .table_anim import _clean
    return {"name": "wait", "loop": False, "duration": total, "layers": [{"name": "chest", "z": 1, "keys": [_clean(k) for k in keys]}]}


def success():
    total = 30
    from .table_anim import _clean
    chest_keys = [_clean({"frame": "bd_chest.png", "duration": 2}),
                  _clean(dict(pose("bd_chest.png", 0, 0, sx=1.12, sy=0.86), duration=3, tween=True)),
                  _clean(dict(pose("bd_chest.png", 0, 0, sx=0.94, sy=1.08), duration=2)),
                  _clean(dict(pose("bd_open.png", 0, 0, sx=1.06, sy=0.96), duration=3, tween=True)),
                  _clean(dict(pose("bd_open.png"), duration=total - 10))]
    layers = [
        layer("rays", 0, 6, total, lambda t: pose("bd_rays.png", 0, 20, ease_out_quad(phase(t, 6, 14)) * 1.3,
                                                   rot=(t - 6) * 4, op=220), total, step=2),
        layer("glow", 1, 6, total, lambda t: pose("bd_glow.png", 0, 18, 0.4 + 0.8 * ease_out_back(phase(t, 6, 14)),
                                                   op=230), total, step=2),
        {"name": "chest", "z": 2, "keys": chest_keys},
    ]
    for k in range(5):
        a = math.radians(90 + (k - 2) * 30)

        def sp(t, a=a, k=k):
            p = ease_out_quad(phase(t, 7 + k, 18 + k))
            return pose("bd_spark.png", math.cos(a) * 70 * p, 24 + math.sin(a) * 60 * p, 0.4 + 0.8 * (1 - abs(0.5 - p)),
                        rot=t * 10, op=255 * (1 - phase(t, 16 + k, 22 + k)))
        layers.append(layer(f"spark{k}", 3, 7 + k, min(total - 1, 23 + k), sp, total))
    return {"name": "success", "loop": False, "duration": total, "layers": layers}


def write_all(out):
    ts.save(out, "game/bonusstatus0.png", status_ready())
    ts.save(out, "game/bonusstatus1.png", status_waiting())
    box = button_chest()
    ts.save(out, "game/goldbox/box_btn.png", box)
    ts.save(out, "game/goldbox/box_btn_p.png", pressed(box))
    ts.save(out, "game/goldbox/prize_gold_s.png", prize_gold_small())
    ts.save(out, "game/goldbox/prize_gold_l.png", prize_gold_large())
    ts.save(out, "game/goldbox/prize_credit.png", prize_credit())
    ts.save(out, "game/goldbox/board.png", board())
    ts.save(out, "game/goldbox/box_slot.png", slot())
    ts.save(out, "game/goldbox/btn_ok.png", ok_button())
    xb = xiaobaoxiang_parts()
    for k, frames in enumerate(xb):
        ts.save_atlas(out, f"game/game_ani/xiaobaoxiang{k}.plist", frames, width=256)
    out.text("game/game_ani/xiaobaoxiang.ExportJson", animation_text(animation("xiaobaoxiang", xb, [idle()])))
    bd = baoxiangdakai_parts()
    for k, frames in enumerate(bd):
        ts.save_atlas(out, f"game/game_ani/baoxiangdakai{k}.plist", frames, width=512)
    out.text("game/game_ani/baoxiangdakai.ExportJson",
             animation_text(animation("baoxiangdakai", bd, [wait(), success()])))


def contact_sheet(root):
    """The pictures side by side (out/artgen/gold_box.png)."""
    pics = [status_ready(), status_waiting(), button_chest(), prize_gold_small(), prize_gold_large(), prize_credit(),
            chest(96), chest(96, open_lid=True, glow_inside=True)]
    w = sum(p.size[0] for p in pics) + 10 * (len(pics) + 1)
    h = max(p.size[1] for p in pics) + 20
    sheet = Image.new("RGBA", (w, h), (24, 90, 50, 255))
    x = 10
    for p in pics:
        sheet.alpha_composite(p, (x, 10))
        x += p.size[0] + 10
    return sheet

