"""The lucky wheel: the disc of ten prizes, its pointer and spin button, the charge bar, the
rule and result panels, the wheel's animation "TurnTableAni" and the layout
"notify_turntable.json"."""
import math

from PIL import Image, ImageDraw, ImageFilter

from .atlas import write_atlas
from .buttons import button
from .cards import GOLD, GOLD_DARK
from .dialogs import framed_panel
from .draw import Canvas, paste_center
from .layout_nodes import button_node, image_node, label_node
from .lobby import round_icon, twinkle_star, window
from .tasks import _text

CREAM = (255, 236, 170)
DISC = 340
RADIUS = 118
SECTORS = 10


def sector_angle(k):
    """Clockwise degrees from the top of prize k (1..10): the inner wheel's turn of
    k * 36 + 1782 degrees brings it under the pointer."""
    return (378 - 36 * k) % 360


def disc():
    c = Canvas(DISC, DISC)
    m = DISC / 2
    c.d.ellipse(c.box(0, 0, DISC, DISC), fill=GOLD_DARK + (255,))
    c.d.ellipse(c.box(6, 6, DISC - 6, DISC - 6), fill=GOLD + (255,))
    for k in range(1, SECTORS + 1):
        mid = sector_angle(k) - 90
        colour = (214, 52, 40) if k % 2 else (250, 214, 120)
        c.d.pieslice(c.box(12, 12, DISC - 12, DISC - 12), mid - 18, mid + 18, fill=colour + (255,))
    for k in range(SECTORS):
        a = math.radians(k * 36 - 90)
        c.d.line(c.pts([(m, m), (m + (m - 12) * math.cos(a), m + (m - 12) * math.sin(a))]), fill=GOLD + (255,),
                 width=int(c.s(2)))
    for k in range(20):
        a = math.radians(k * 18)
        x, y = m + (m - 3) * math.cos(a), m + (m - 3) * math.sin(a)
        c.d.ellipse(c.box(x - 2.5, y - 2.5, x + 2.5, y + 2.5), fill=(255, 250, 220, 255))
    return c.result()


def pointer():
    c = Canvas(60, 60)
    c.d.polygon(c.pts([(30, 0), (44, 28), (16, 28)]), fill=GOLD_DARK + (255,))
    c.d.polygon(c.pts([(30, 5), (40, 27), (20, 27)]), fill=(255, 70, 50, 255))
    return c.result()


def spin_button(pressed=False):
    s = 96
    c = Canvas(s, s)
    c.d.ellipse(c.box(0, 0, s, s), fill=GOLD_DARK + (255,))
    c.d.ellipse(c.box(4, 4, s - 4, s - 4), fill=((236, 110, 16) if not pressed else (190, 80, 10)) + (255,))
    c.d.ellipse(c.box(10, 10, s - 10, s - 10), outline=GOLD + (255,), width=int(c.s(2)))
    img = c.result()
    paste_center(img, _text("抽奖", 64, 36, (255, 255, 255), (140, 56, 6)), s / 2, s / 2)
    return img


def prize_slot():
    c = Canvas(44, 44)
    c.d.ellipse(c.box(0, 0, 44, 44), fill=(255, 250, 230, 220), outline=GOLD_DARK + (255,), width=int(c.s(1.5)))
    return c.result()


def bar(fill):
    c = Canvas(300, 22)
    c.d.rounded_rectangle(c.box(0, 0, 300, 22), radius=c.s(10), fill=fill + (255,))
    return c.result()


def glow(size):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(12):
        a = math.radians(k * 30)
        b = math.radians(k * 30 + 12)
        m = size / 2
        d.polygon([(m, m), (m + m * math.cos(a), m + m * math.sin(a)), (m + m * math.cos(b), m + m * math.sin(b))],
                  fill=(255, 230, 120, 120))
    return img.filter(ImageFilter.GaussianBlur(2))


def ring_light():
    c = Canvas(64, 64)
    c.d.ellipse(c.box(4, 4, 60, 60), outline=(255, 240, 150, 220), width=int(c.s(5)))
    return c.result().filter(ImageFilter.GaussianBlur(1.5))


def animation():
    """Four looping movements: twinkling stars, a blinking pointer light, a pulse behind
    the spin button and a ring that turns while the wheel is charged."""
    def pulse(frame, duration, scale0, scale1, x=0, y=0):
        return [{"frame": frame, "duration": duration, "x": x, "y": y, "scaleX": scale0, "scaleY": scale0,
                 "opacity": 255, "tween": True},
                {"frame": frame, "duration": duration, "x": x, "y": y, "scaleX": scale1, "scaleY": scale1,
                 "opacity": 90, "tween": True},
                {"frame": frame, "duration": 1, "x": x, "y": y, "scaleX": scale0, "scaleY": scale0}]

    def movement(name, layers, duration):
        return {"name": name, "loop": True, "duration": duration,
                "layers": [{"name": f"{name}_{i}", "z": 0, "keys": keys} for i, keys in enumerate(layers)]}

    round_keys = [{"frame": "ta_ring.png", "duration": 24, "rotation": 0, "scaleX": 1.6, "scaleY": 1.6,
                   "tween": True},
                  {"frame": "ta_ring.png", "duration": 1, "rotation": 360, "scaleX": 1.6, "scaleY": 1.6}]
    return {
        "version": 1, "name": "TurnTableAni", "frameRate": 24, "textures": ["TurnTableAni0.plist"],
        "movements": [
            movement("starAni", [pulse("ta_star.png", 10, 0.3, 1.0, -20, 10), pulse("ta_star.png", 14, 0.2, 0.8, 24, -8)], 30),
            movement("pointAni", [pulse("ta_star.png", 6, 0.4, 0.7)], 14),
            movement("fightAni", [pulse("ta_glow.png", 18, 0.9, 1.05)], 38),
            movement("roundAni", [round_keys], 25),
        ],
    }


# ---- Layout --------------------------------------------------------------------------------

def _label(name, text, pos, size=18, colour=CREAM, **kw):
    return label_node(name, text, pos, size, colour, **kw)


def wheel_inner():
    children = [image_node("img_disc", "turntable/disc.png", [DISC / 2, DISC / 2])]
    for k in range(1, SECTORS + 1):
        a = math.radians(sector_angle(k))
        x, y = DISC / 2 + RADIUS * math.sin(a), DISC / 2 + RADIUS * math.cos(a)
        children.append(image_node(f"prize{k}", "turntable/prize_slot.png", [round(x, 1), round(y, 1)], size=[44, 44],
                                   rotation=sector_angle(k),
                                   children=[_label("lab_prize", "", [22, -12], 13, (255, 250, 220),
                                                    anchor=[0.5, 0.5])]))
    return {"type": "Panel", "name": "turn_table_in", "size": [DISC, DISC], "anchor": [0.5, 0.5],
            "position": [400, 250], "children": children}


def main_panel():
    table = {
        "type": "Panel", "name": "turn_table", "size": [800, 480], "position": [-124, 0],
        "children": [
            image_node("imageAni_1", "turntable/empty.png", [400, 250]),
            wheel_inner(),
            image_node("img_pointer", "turntable/pointer.png", [400, 420]),
            image_node("imageAni_2", "turntable/empty.png", [400, 440]),
            image_node("imageAni_4", "turntable/empty.png", [400, 250]),
            button_node("turntable_Btn", "turntable/btn_spin", [400, 250], bright=False, touchEnabled=False),
            image_node("imageAni_3", "turntable/empty.png", [400, 250]),
            image_node("img_barbg", "turntable/bar_bg.png", [400, 48], children=[
                {"type": "LoadingBar", "name": "progressbar_value", "image": {"file": "turntable/bar.png"},
                 "position": [150, 11], "percent": 0},
                _label("lab_value", "0/200", [150, 11], 15, (255, 255, 255), anchor=[0.5, 0.5]),
            ]),
        ],
    }
    info = image_node("main_bg", "turntable/infobg.png", [640, 240], children=[
        _label("lab_title", "幸运转盘", [120, 300], 26, CREAM, anchor=[0.5, 0.5]),
        _label("lab_datecap", "活动时间", [120, 258], 16, (255, 226, 160), anchor=[0.5, 0.5]),
        _label("lab_date", "", [120, 236], 15, (255, 255, 255), anchor=[0.5, 0.5]),
        _label("lab_tip", "打牌积满200分\n即可抽奖一次", [120, 186], 17, (255, 236, 170), anchor=[0.5, 0.5],
               areaSize=[200, 50], hAlign="center", vAlign="center"),
        button_node("rule_Btn", "turntable/btn_rule", [120, 128]),
        button_node("recharge_btn", "turntable/btn_recharge", [120, 78]),
        button_node("quickGame_btn", "turntable/btn_quick", [120, 28]),
    ])
    return {
        "type": "Panel", "name": "panel_main", "size": [800, 480], "visible": False, "touchEnabled": True,
        "children": [
            image_node("turntable_black", "turntable/black.png", [400, 240]),
            {"type": "Panel", "name": "Main_none", "size": [800, 480],
             "children": [info, table, button_node("turntable_closeBtn", "lobby/btn_close", [600, 414])]},
        ],
    }


def rule_panel():
    item = {"type": "Panel", "name": "task_sm", "size": [420, 36], "children": [
        _label("lab_task1", "", [10, 18], 17, (120, 40, 16), anchor=[0, 0.5]),
        _label("lab_taskValue1", "", [200, 18], 17, (200, 90, 20), anchor=[1, 0.5]),
        _label("lab_task2", "", [220, 18], 17, (120, 40, 16), anchor=[0, 0.5]),
        _label("lab_taskValue2", "", [410, 18], 17, (200, 90, 20), anchor=[1, 0.5]),
    ]}
    return {
        "type": "Panel", "name": "panel_rule", "size": [800, 480], "visible": False, "touchEnabled": True,
        "children": [image_node("rule_bg", "turntable/rulebg.png", [400, 240], children=[
            _label("lab_rulecap", "每局结束按下列规则累积积分，满200分可抽奖一次", [240, 226], 16, CREAM,
                   anchor=[0.5, 0.5]),
            {"type": "ListView", "name": "rule_list", "position": [30, 40], "size": [420, 170], "itemsMargin": 4,
             "children": [item]},
            button_node("rule_closeBtn", "lobby/btn_close", [458, 290]),
        ])],
    }


def result_panel():
    return {
        "type": "Panel", "name": "panel_result", "size": [800, 480], "visible": False,
        "children": [image_node("main_result", "turntable/resultbg.png", [277, 240], children=[
            image_node("fighting", "turntable/glow.png", [150, 110]),
            image_node("luckyIcon", "turntable/prize_slot.png", [150, 110], scale=1.4),
            _label("lab_resultcap", "恭喜获得", [150, 186], 22, CREAM, anchor=[0.5, 0.5]),
            _label("luckyGood", "", [150, 40], 22, (255, 230, 110), anchor=[0.5, 0.5]),
        ])],
    }


def turntable_layout():
    return {"version": 1, "root": {"type": "Panel", "name": "panel_root", "size": [800, 480],
                                   "children": [main_panel(), rule_panel(), result_panel()]}}


def write_all(out):
    out.png("turntable/disc.png", disc())
    out.png("turntable/pointer.png", pointer())
    out.png("turntable/btn_wheel_n.png", round_icon("转", (220, 120, 30), s=56))
    out.png("turntable/btn_wheel_p.png", round_icon("转", (220, 120, 30), pressed=True, s=56))
    out.png("turntable/btn_spin_n.png", spin_button())
    out.png("turntable/btn_spin_p.png", spin_button(True))
    out.png("turntable/prize_slot.png", prize_slot())
    out.png("turntable/bar_bg.png", bar((60, 20, 14)))
    out.png("turntable/bar.png", bar((255, 190, 40)))
    out.png("turntable/empty.png", Image.new("RGBA", (2, 2), (0, 0, 0, 0)))
    out.png("turntable/black.png", Image.new("RGBA", (800, 480), (0, 0, 0, 150)))
    out.png("turntable/infobg.png", framed_panel(240, 340, 16, (130, 38, 30), (72, 18, 16), rim_w=4))
    out.png("turntable/rulebg.png", window(480, 300, "抽奖规则"))
    out.png("turntable/resultbg.png", framed_panel(300, 230, 18, (150, 44, 30), (80, 20, 16), rim_w=4))
    out.png("turntable/glow.png", glow(200))
    for stem, label, role in (("rule", "抽奖规则", "blue"), ("recharge", "充值", "orange"),
                              ("quick", "快速游戏", "orange")):
        out.png(f"turntable/btn_{stem}_n.png", button(150, 44, role, label=label))
        out.png(f"turntable/btn_{stem}_p.png", button(150, 44, role, pressed=True, label=label))
    write_atlas(out, "turntable/TurnTableAni/TurnTableAni0.plist",
                [("ta_star.png", twinkle_star(40)), ("ta_glow.png", glow(120)), ("ta_ring.png", ring_light())],
                width=256)
    out.json("turntable/TurnTableAni/TurnTableAni.ExportJson", animation())
    out.json("notify_turntable.json", turntable_layout())
