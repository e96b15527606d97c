"""The table's chat, player details and complaint: their pictures, the twelve emotion faces
(frame animations in our export format, engine/gfx/actions/ANIMATION_FORMAT.md) and the
widgets the table layouts take from here (chat_widgets, detail_panel), plus the complaint
layout "notify_complain.json".

Emotion faces: "common/face/<name>0.plist" (texture part) and "common/face/<name>.ExportJson"
with one looping-free movement of the same name; the scene plays it once in a bubble and
shows its first frame on the emotion button."""
import math

from PIL import Image, ImageDraw

from . import fonts
from . import tablestyle as ts
from .table_anim import animation, animation_text, layer, pose

# Identifier - 100 -> name; the scene's emotion table uses the same order.
EMOTIONS = ["jianxiao", "jiayou", "bishixiaoqian", "jiayou2", "bishi", "jidubishi", "danu", "zouta",
            "han", "daku", "touxiang", "cuizu"]
# Quick phrases, in list order (their voices are EFFECTFILE_BOY<n> / EFFECTFILE_GIRL<n>).
PHRASES = ["快点吧，我等得花儿都谢了", "你的牌打得太好了", "不要走，决战到天亮", "大家好，很高兴见到各位",
           "和你合作真是太愉快了", "我们交个朋友吧", "不要吵了，专心玩游戏吧", "各位，真不好意思，我要走了",
           "你是MM还是GG", "再见了，我会想念大家的"]

BROWN = (92, 44, 16)
CREAM = [255, 244, 214]
DARK = [70, 34, 12]
FACE = 56  # emotion picture side, pixels


# ---- pictures ---------------------------------------------------------------------------

def rounded(w, h, r, fill, outline=None, width=2):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(img).rounded_rectangle((0, 0, w - 1, h - 1), r, fill=fill, outline=outline, width=width)
    return img


def chat_panel_bg():
    return rounded(300, 230, 14, (250, 236, 200, 245), (150, 90, 40, 255), 3)


def tab(selected):
    return rounded(92, 30, 8, (236, 148, 40, 255) if selected else (214, 196, 160, 255), (120, 70, 30, 255), 2)


def phrase_item():
    return rounded(270, 30, 6, (255, 250, 232, 255), (200, 160, 110, 255), 1)


def bubble():
    """A speech bubble with a small tail at the bottom left."""
    img = rounded(170, 56, 16, (255, 252, 240, 240), (170, 110, 50, 255), 2)
    d = ImageDraw.Draw(img)
    d.polygon([(24, 54), (36, 54), (20, 44)], fill=(255, 252, 240, 240))
    return img


def detail_panel_bg():
    img = rounded(300, 200, 16, (252, 238, 204, 250), (140, 80, 30, 255), 3)
    d = ImageDraw.Draw(img)
    d.line((110, 16, 110, 184), fill=(200, 160, 110, 255), width=1)
    return img


def vip_icon():
    img = rounded(34, 18, 6, (220, 40, 30, 255), (255, 220, 120, 255), 1)
    f = fonts.font(fonts.LATIN_BOLD, 12)
    ImageDraw.Draw(img).text((17, 9), "VIP", font=f, fill=(255, 236, 150, 255), anchor="mm")
    return img


def complain_button():
    img = rounded(64, 30, 8, (170, 48, 36, 255), (255, 210, 150, 255), 2)
    f = fonts.font(fonts.CJK, 16)
    ImageDraw.Draw(img).text((32, 15), "举报", font=f, fill=(255, 244, 214, 255), anchor="mm")
    return img


def confirm_bg():
    return rounded(360, 170, 14, (252, 238, 204, 250), (140, 80, 30, 255), 3)


def face(kind, k):
    """Emotion face frame k (0..2): a round yellow face whose mouth, eyes and extras follow
    the emotion's mood; frame k moves them a little so the movement lives."""
    s = FACE
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    red = kind in ("danu",)
    d.ellipse((3, 3, s - 4, s - 4), fill=(255, 120, 90, 255) if red else (255, 212, 64, 255),
              outline=(170, 90, 20, 255), width=2)
    eye_y = 22 + (k % 2)
    happy = kind in ("jianxiao", "jiayou", "jiayou2", "cuizu")
    sad = kind in ("daku", "touxiang", "han")
    scorn = kind in ("bishixiaoqian", "bishi", "jidubishi", "zouta")
    if happy:
        for x in (18, 38):
            d.arc((x - 6, eye_y - 4, x + 6, eye_y + 6), 200, 340, fill=BROWN, width=3)
        d.chord((16, 30, 40, 46 + k), 0, 180, fill=(150, 40, 30, 255))
    elif sad:
        for x in (18, 38):
            d.line((x - 5, eye_y, x + 5, eye_y + 2), fill=BROWN, width=3)
        d.arc((18, 38, 38, 50), 200, 340, fill=BROWN, width=3)
        if kind == "daku":  # tears running down
            for x in (16, 40):
                d.ellipse((x - 3, 28 + 4 * k, x + 3, 36 + 4 * k), fill=(90, 170, 255, 255))
        if kind == "han":  # a sweat drop
            d.ellipse((40, 6 + 2 * k, 48, 16 + 2 * k), fill=(120, 190, 255, 255))
        if kind == "touxiang":  # a white flag
            d.line((48, 10, 48, 40), fill=BROWN, width=2)
            d.rectangle((49, 10, 55, 20 + k), fill=(255, 255, 255, 255))
    elif scorn:
        d.line((12, eye_y, 24, eye_y), fill=BROWN, width=3)
        d.line((32, eye_y, 44, eye_y), fill=BROWN, width=3)
        d.line((20, 40, 38, 36 - k), fill=BROWN, width=3)
        if kind == "zouta":  # a kick mark
            d.polygon([(44, 44), (54, 40 + k), (50, 52)], fill=(200, 60, 40, 255))
    else:  # danu: angry brows, open mouth
        d.line((12, 16 + k, 24, 20), fill=BROWN, width=3)
        d.line((32, 20, 44, 16 + k), fill=BROWN, width=3)
        d.ellipse((22, 34, 34, 46 + k), fill=(110, 20, 10, 255))
    if kind == "cuizu":  # a hurrying clock hand
        a = math.radians(90 * k)
        d.ellipse((40, 2, 54, 16), fill=(255, 255, 255, 255), outline=BROWN, width=1)
        d.line((47, 9, 47 + 5 * math.cos(a), 9 - 5 * math.sin(a)), fill=BROWN, width=2)
    return img


def emotion_movement(name):
    total = 24
    frames = [f"{name}_{k}.png" for k in range(3)]

    def fn(t):
        return pose(frames[(t // 4) % 3], 0, 3 * math.sin(t / 3.0), 1.0 + 0.08 * math.sin(t / 2.0),
                    rot=6 * math.sin(t / 4.0))
    lay = layer("face", 1, 0, total - 1, fn, total, step=1)
    # Sampled every frame and shown whole (the last key only fades at the very end).
    return {"name": name, "loop": False, "duration": total, "layers": [lay]}


# ---- widgets of the table layouts --------------------------------------------------------

def _image(name, file, pos, size=None, visible=True, **extra):
    w = {"type": "ImageView", "name": name, "image": {"file": file}, "position": list(pos), "visible": visible}
    if size:
        w["size"] = list(size)
    w.update(extra)
    return w


def _label(name, text, pos, size=18, color=DARK, anchor=(0.5, 0.5), **extra):
    w = {"type": "Label", "name": name, "text": text, "fontSize": size, "textColor": list(color),
         "position": list(pos), "anchor": list(anchor)}
    w.update(extra)
    return w


def _button(name, normal, pos, size, title=None, tag=None, **extra):
    w = {"type": "Button", "name": name, "position": list(pos), "size": list(size), "normal": {"file": normal},
         "pressed": {"file": normal}, "disabled": {"file": normal}}
    if title is not None:
        w["title"] = {"text": title, "fontSize": 18, "textColor": [255, 255, 255]}
    if tag is not None:
        w["tag"] = tag
    w.update(extra)
    return w


def _tab(index, title):
    return _button("btn_changechat%d" % index, "game/chat/tab_off.png", (56 + 96 * (index - 1), 210), (92, 30),
                   children=[
                       _image("textsel", "game/chat/tab_on.png", (46, 15), (92, 30), visible=False, children=[
                           _label("tabtext", title, (46, 15), 17, [255, 255, 255])]),
                       _label("textunsel", title, (46, 15), 17, DARK),
                   ])


def chat_widgets(button_factory):
    """"btnchat" and the chat panel "img_chat_bg" (tabs, emotions, phrases, the input)."""
    faces = []
    for i, name in enumerate(EMOTIONS):
        x, y = 36 + 46 * (i % 6) * 1.0, 118 - 56 * (i // 6)
        faces.append(_button("btnface%d" % i, "game/chat/face_slot.png", (x, y), (44, 44), tag=100 + i, scale=0.8))
    items = [{"type": "Panel", "name": "phrase%d" % i, "position": [0, 0], "size": [270, 30], "tag": i,
              "touchEnabled": True, "backgroundImage": {"file": "game/chat/phrase_item.png"},
              "children": [_label("chatText", text, (10, 15), 16, DARK, anchor=(0, 0.5))]}
             for i, text in enumerate(PHRASES)]
    panel = {"type": "Panel", "name": "img_chat_bg", "position": [470, 170], "size": [300, 230],
             "anchor": [0.5, 0.5], "visible": False, "touchEnabled": True, "zOrder": 12,
             "backgroundImage": {"file": "game/chat/panel.png"},
             "children": [
                 _tab(1, "表情"), _tab(2, "短语"), _tab(3, "喇叭"),
                 {"type": "ScrollView", "name": "sv_chat1", "position": [8, 44], "size": [284, 148],
                  "direction": "vertical", "innerSize": [284, 148], "children": faces},
                 {"type": "ListView", "name": "sv_chat2", "position": [15, 44], "size": [270, 148],
                  "direction": "vertical", "itemsMargin": 4, "visible": False, "children": items},
                 {"type": "TextField", "name": "chatInput", "position": [110, 22], "size": [200, 30],
                  "fontSize": 16, "textColor": [80, 30, 20], "placeholder": "输入聊天内容…",
                  "placeholderColor": [160, 130, 110]},
                 _button("send", "game/chat/send.png", (250, 22), (70, 30), "发送"),
             ]}
    chat = button_factory("btnchat", "blue", (760, 120), "聊天", visible=True, size=(64, 34))
    return [chat, panel]


def detail_panel():
    """"panel_detail": a full-screen touch catcher holding the card "btnbg"."""
    fields = [
        _image("head", "common/userface/0.png", (56, 120), (80, 80)),
        _image("vipicon", "game/detail/vip.png", (56, 62), visible=False),
        _label("name", "", (130, 168), 20, [0, 0, 0], anchor=(0, 0.5)),
        _label("goldtitle", "金币：", (130, 136), 17, DARK, anchor=(0, 0.5)),
        _label("gold", "--", (186, 136), 17, DARK, anchor=(0, 0.5)),
        _label("wintitle", "胜率：", (130, 108), 17, DARK, anchor=(0, 0.5)),
        _label("win", "--", (186, 108), 17, DARK, anchor=(0, 0.5)),
        _label("runtitle", "逃跑率：", (130, 80), 17, DARK, anchor=(0, 0.5)),
        _label("run", "--", (200, 80), 17, DARK, anchor=(0, 0.5)),
        _label("scoretitle", "积分：", (130, 52), 17, DARK, anchor=(0, 0.5)),
        _label("score", "--", (186, 52), 17, DARK, anchor=(0, 0.5)),
        _label("warrecord", "--", (56, 20), 15, DARK),
    ]
    card = {"type": "Panel", "name": "btnbg", "position": [250, 350], "size": [300, 200], "anchor": [0.5, 0.5],
            "backgroundImage": {"file": "game/detail/panel.png"}, "children": fields}
    return {"type": "Panel", "name": "panel_detail", "position": [0, 0], "size": [800, 480], "visible": False,
            "zOrder": 13, "children": [card]}


def complain_layout():
    base = {"type": "Panel", "name": "BasePanel", "position": [0, 0], "size": [800, 480], "visible": False,
            "touchEnabled": True, "backgroundColor": [0, 0, 0, 120], "children": [
                _image("confirmbg", "game/complain/confirm.png", (400, 240), (360, 170), children=[
                    _label("question", "确定举报同桌玩家作弊吗？", (180, 110), 20, DARK),
                    _button("Yes", "game/chat/send.png", (110, 40), (90, 34), "确定"),
                    _button("No", "game/chat/send.png", (250, 40), (90, 34), "取消"),
                ])]}
    root = {"type": "Panel", "name": "panel_root", "position": [0, 0], "size": [800, 480], "children": [
        _button("BtnComplain", "game/complain/button.png", (764, 256), (64, 30), visible=False),
        base]}
    return {"version": 1, "root": root}


# ---- files ------------------------------------------------------------------------------

def write_all(out):
    out.png("game/chat/panel.png", chat_panel_bg())
    out.png("game/chat/tab_on.png", tab(True))
    out.png("game/chat/tab_off.png", tab(False))
    out.png("game/chat/phrase_item.png", phrase_item())
    out.png("game/chat/face_slot.png", rounded(44, 44, 8, (255, 250, 232, 200), (200, 160, 110, 255), 1))
    out.png("game/chat/send.png", rounded(70, 30, 8, (60, 140, 220, 255), (20, 60, 120, 255), 2))
    out.png("game/chat/bubble.png", bubble())
    out.png("game/detail/panel.png", detail_panel_bg())
    out.png("game/detail/vip.png", vip_icon())
    out.png("game/complain/button.png", complain_button())
    out.png("game/complain/confirm.png", confirm_bg())
    for name in EMOTIONS:
        frames = [(f"{name}_{k}.png", face(name, k)) for k in range(3)]
        ts.save_atlas(out, f"common/face/{name}0.plist", frames, width=256)
        out.text(f"common/face/{name}.ExportJson",
                 animation_text(animation(name, [frames], [emotion_movement(name)])))
    out.json("notify_complain.json", complain_layout())
