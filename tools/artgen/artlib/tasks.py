"""The task screen: its window, the two tabs, the task rows with their icons, the claim and
replace buttons, the digit map of the row numbers, and the layout "task.json"."""
from PIL import Image

from . import fonts
from .buttons import button
from .cards import GOLD, GOLD_DARK
from .dialogs import framed_panel
from .draw import SS, Canvas, fit, paste_center, text_image
from .layout_nodes import button_node, image_node, label_node
from .lobby import coin, ingot, window

CREAM = (255, 236, 170)
ROW_W, ROW_H = 640, 78


def _text(text, w, h, fill, stroke_fill, size=None, font=fonts.CJK):
    size = size or h
    fnt = fonts.font(font, int(size * SS))
    glyph = text_image(text, fnt, fill + (255,), stroke=max(1, int(size * SS * 0.1)), stroke_fill=stroke_fill + (255,))
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    paste_center(img, fit(glyph, w - 4, h - 4), w / 2, h / 2)
    return img


def tab(selected):
    return button(150, 46, "orange" if selected else "blue")


def tab_caption(text, lit):
    if lit:
        return _text(text, 110, 28, (255, 255, 255), (140, 56, 6))
    return _text(text, 110, 28, (200, 226, 255), (12, 62, 128))


def row_background():
    return framed_panel(ROW_W, ROW_H - 4, 12, (250, 232, 196), (236, 206, 160), rim=(214, 166, 96),
                        rim_dark=(170, 120, 60), rim_w=2)


def state_picture(text, colour, stroke):
    return _text(text, 96, 30, colour, stroke)


def limit_mark():
    c = Canvas(44, 22)
    c.d.rounded_rectangle(c.box(0, 0, 44, 22), radius=c.s(6), fill=(222, 40, 36, 255), outline=GOLD + (255,),
                          width=int(c.s(1)))
    img = c.result()
    paste_center(img, _text("限时", 40, 18, (255, 255, 255), (120, 10, 10)), 22, 11)
    return img


def package_icon():
    c = Canvas(56, 56)
    c.d.rounded_rectangle(c.box(6, 18, 50, 52), radius=c.s(5), fill=(200, 50, 150, 255), outline=GOLD_DARK + (255,),
                          width=int(c.s(1.5)))
    c.d.rectangle(c.box(3, 12, 53, 22), fill=(230, 80, 180, 255), outline=GOLD_DARK + (255,), width=int(c.s(1.5)))
    c.d.rectangle(c.box(24, 12, 32, 52), fill=GOLD + (255,))
    c.d.ellipse(c.box(14, 2, 28, 14), outline=GOLD + (255,), width=int(c.s(3)))
    c.d.ellipse(c.box(28, 2, 42, 14), outline=GOLD + (255,), width=int(c.s(3)))
    return c.result()


def icon_on_disc(picture):
    c = Canvas(60, 60)
    c.d.ellipse(c.box(1, 1, 59, 59), fill=(120, 40, 24, 255), outline=GOLD + (255,), width=int(c.s(2)))
    img = c.result()
    paste_center(img, picture, 30, 30)
    return img


def chips_pile():
    img = Image.new("RGBA", (56, 56), (0, 0, 0, 0))
    for dx, dy in ((6, 22), (24, 26), (14, 8)):
        img.alpha_composite(coin(30), (dx, dy))
    return img


def digit_map():
    """Ten glyphs 0..9, 16 x 22 each, left to right."""
    img = Image.new("RGBA", (160, 22), (0, 0, 0, 0))
    for i in range(10):
        paste_center(img, _text(str(i), 16, 22, (255, 214, 80), (120, 40, 10), font=fonts.LATIN_BOLD), i * 16 + 8, 11)
    return img


# ---- Layout --------------------------------------------------------------------------------

def _label(name, text, pos, size=18, colour=(110, 46, 20), **kw):
    return label_node(name, text, pos, size, colour, anchor=[0, 0.5], **kw)


def task_item():
    mid = ROW_H / 2
    return {
        "type": "Panel", "name": "Panel_TaskItem", "size": [ROW_W, ROW_H],
        "children": [
            image_node("img_rowbg", "task/rowbg.png", [ROW_W / 2, mid]),
            {"type": "DigitLabel", "name": "titlenum", "text": "", "charMap": {"file": "task/num.png"},
             "itemWidth": 16, "itemHeight": 22, "position": [24, mid]},
            image_node("img_icon", "task/icon_chips.png", [76, mid], size=[56, 56]),
            _label("lab_title", "", [116, mid + 14], 20, (120, 40, 16)),
            _label("lab_award0", "", [116, mid - 14], 17, (200, 90, 20)),
            _label("lab_award1", "", [236, mid - 14], 17, (200, 90, 20)),
            _label("lab_award2", "", [356, mid - 14], 17, (200, 90, 20)),
            image_node("limitTask", "task/img_limit.png", [30, ROW_H - 14], visible=False),
            label_node("lab_process", "", [388, mid], 18, (96, 60, 30), anchor=[0.5, 0.5]),
            button_node("btn_refresh", "task/btn_refresh", [476, mid],
                        children=[label_node("lab_price", "", [51, 19], 13, (255, 255, 255), anchor=[0.5, 0.5])]),
            button_node("btn_get", "task/btn_get", [574, mid],
                        children=[image_node("img_tips", "task/img_tasking.png", [53, 24])]),
        ],
    }


def task_panel(name, visible):
    return {
        "type": "Panel", "name": name, "position": [80, 36], "size": [ROW_W, 310], "visible": visible,
        "children": [{"type": "ListView", "name": "ListView_Task", "size": [ROW_W, 310], "itemsMargin": 4,
                      "children": [task_item()]}],
    }


def _tab_button(name, picture, tag, pos, caption, caption_picture):
    return {"type": "Button", "name": name, "normal": {"file": picture}, "pressed": {"file": picture},
            "position": pos, "tag": tag, "children": [image_node(caption, caption_picture, [75, 24])]}


def task_layout():
    return {
        "version": 1,
        "root": {
            "type": "Panel", "name": "panel_root", "size": [800, 480], "touchEnabled": True,
            "children": [
                image_node("img_taskbg", "task/taskbg.png", [400, 236]),
                _tab_button("dayTask", "task/btn1.png", 0, [250, 372], "img_task", "task/daytask1.png"),
                _tab_button("achieveTask", "task/btn2.png", 1, [410, 372], "img_achieve", "task/achievetask2.png"),
                button_node("btnback", "lobby/btn_close", [738, 430]),
                task_panel("panel_task", True),
                task_panel("panel_achieveTask", False),
            ],
        },
    }


def write_all(out):
    out.png("task/taskbg.png", window(700, 440, "任  务"))
    for n, selected in ((1, True), (2, False)):
        out.png(f"task/btn{n}.png", tab(selected))
    out.png("task/daytask1.png", tab_caption("每日任务", True))
    out.png("task/daytask2.png", tab_caption("每日任务", False))
    out.png("task/achievetask1.png", tab_caption("成就任务", True))
    out.png("task/achievetask2.png", tab_caption("成就任务", False))
    out.png("task/rowbg.png", row_background())
    out.png("task/img_get.png", state_picture("领取", (255, 255, 255), (140, 56, 6)))
    out.png("task/img_geted.png", state_picture("已领取", (240, 240, 240), (96, 96, 96)))
    out.png("task/img_tasking.png", state_picture("进行中", (255, 255, 255), (12, 62, 128)))
    out.png("task/btn_get_n.png", button(110, 48, "orange"))
    out.png("task/btn_get_p.png", button(110, 48, "orange", pressed=True))
    out.png("task/btn_refresh_n.png", button(102, 40, "blue"))
    out.png("task/btn_refresh_p.png", button(102, 40, "blue", pressed=True))
    out.png("task/img_limit.png", limit_mark())
    out.png("task/num.png", digit_map())
    out.png("task/icon_chips.png", icon_on_disc(chips_pile()))
    out.png("task/icon_score.png", icon_on_disc(ingot(40)))
    out.png("common/img_chips_4.png", chips_pile())
    out.png("common/img_compkg.png", package_icon())
    out.json("task.json", task_layout())
