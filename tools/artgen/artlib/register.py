"""The phone dialogs in the start scene's style: the registration and password-reset
dialog "register.json" (two panels, one per mode) and the bind dialog "bindphone.json",
with their frames, phone and code icons, the code button and the submit buttons."""
from .buttons import button
from .draw import Canvas
from .layout_nodes import button_node, image_node, label_node
from .start import CREAM, W, H, field_icon, input_background, window

PANEL_W, PANEL_H = 500, 360
FIELD = {"fontSize": 22, "textColor": [70, 40, 20], "placeholderColor": [170, 150, 130]}


def phone_icon(s=30):
    c = Canvas(s, s)
    col = (150, 60, 30, 255)
    c.d.rounded_rectangle(c.box(s * 0.28, s * 0.06, s * 0.72, s * 0.94), radius=c.s(4), fill=col)
    c.d.rectangle(c.box(s * 0.34, s * 0.18, s * 0.66, s * 0.72), fill=(255, 230, 180, 255))
    c.d.ellipse(c.box(s * 0.45, s * 0.77, s * 0.55, s * 0.87), fill=(255, 230, 180, 255))
    return c.result()


def code_icon(s=30):
    c = Canvas(s, s)
    col = (150, 60, 30, 255)
    c.d.rounded_rectangle(c.box(s * 0.1, s * 0.22, s * 0.9, s * 0.78), radius=c.s(5), fill=col)
    for i in range(3):
        x = s * (0.28 + i * 0.22)
        c.d.ellipse(c.box(x - s * 0.06, s * 0.44, x + s * 0.06, s * 0.56), fill=(255, 230, 180, 255))
    return c.result()


def _field_row(prefix, label, icon, y, field_name, placeholder, max_length, password=False, width=250):
    # The text runs from right of the icon to just inside the field's right rim.
    clip_w = width - 50
    field = dict({"type": "TextField", "name": field_name, "position": [clip_w / 2, 17],
                  "size": [clip_w, 34], "placeholder": placeholder, "maxLength": max_length}, **FIELD)
    if password:
        field["passwordEnabled"] = True
    x = 110 + width / 2
    return [
        label_node(f"lab_{prefix}", label, [40, y], 22, CREAM, anchor=[0, 0.5]),
        image_node(f"img_{prefix}bg", "register/input_bg.png" if width == 250 else "register/input_short.png",
                   [x, y]),
        image_node(f"img_{prefix}icon", f"register/icon_{icon}.png", [x - width / 2 + 22, y]),
        {"type": "Panel", "name": f"clip_{prefix}", "size": [clip_w, 34], "anchor": [0.5, 0.5],
         "position": [x + 12, y], "clip": True, "children": [field]},
    ]


def _pin_button(x, y):
    return button_node("btngetpin", "register/btn_getpin", [x, y], children=[
        image_node("img_tips", "register/getpin_tips.png", [56, 23]),
        label_node("lab_time", "90", [56, 23], 22, CREAM),
    ])


def _form(name, frame, submit_name, submit_stem, visible=True):
    children = [image_node(f"img_{name}bg", frame, [PANEL_W / 2, PANEL_H / 2])]
    children += _field_row("phone", "手机号", "phone", 250, "txtfield_phone", "请输入11位手机号", 11)
    children += _field_row("pincode", "验证码", "code", 190, "txtfield_pincode", "请输入验证码", 6, width=170)
    children.append(_pin_button(400, 190))
    children += _field_row("password", "密  码", "lock", 130, "txtfield_password", "6-16位密码", 16, True)
    children.append(button_node(submit_name, submit_stem, [PANEL_W / 2, 52]))
    return {"type": "Panel", "name": name, "size": [PANEL_W, PANEL_H], "anchor": [0.5, 0.5],
            "position": [400, 240], "touchEnabled": True, "visible": visible, "children": children}


def _back_button():
    return button_node("btnback", "register/btn_close", [400 + PANEL_W / 2 - 26, 240 + PANEL_H / 2 - 30])


def register_layout():
    return {"version": 1, "root": {"type": "Panel", "name": "panel_root", "size": [W, H], "touchEnabled": True,
                                   "children": [
                                       _form("Panel_Register", "register/panel_register.png", "btnopera",
                                             "register/btn_register"),
                                       _form("Panel_RegainPwd", "register/panel_regainpwd.png", "btnopera",
                                             "register/btn_reset", visible=False),
                                       _back_button()]}}


def bind_layout():
    return {"version": 1, "root": {"type": "Panel", "name": "bind_root", "size": [W, H], "touchEnabled": True,
                                   "children": [
                                       _form("Panel_BindPhone", "register/panel_bindphone.png", "btnbind",
                                             "register/btn_bind"),
                                       _back_button()]}}


def close_icon(pressed=False, s=44):
    c = Canvas(s, s)
    fill = (206, 36, 32, 255) if not pressed else (160, 24, 20, 255)
    c.d.ellipse(c.box(2, 2, s - 2, s - 2), fill=(255, 214, 96, 255))
    c.d.ellipse(c.box(5, 5, s - 5, s - 5), fill=fill)
    for a, b in (((14, 14), (s - 14, s - 14)), ((s - 14, 14), (14, s - 14))):
        c.d.line(c.pts([a, b]), fill=CREAM + (255,), width=int(c.s(4)))
    return c.result()


def write_all(out):
    out.png("register/panel_register.png", window(PANEL_W, PANEL_H, "手机注册"))
    out.png("register/panel_regainpwd.png", window(PANEL_W, PANEL_H, "找回密码"))
    out.png("register/panel_bindphone.png", window(PANEL_W, PANEL_H, "绑定手机"))
    out.png("register/input_bg.png", input_background())
    out.png("register/input_short.png", input_background(170, 40))
    out.png("register/icon_phone.png", phone_icon())
    out.png("register/icon_code.png", code_icon())
    out.png("register/icon_lock.png", field_icon("lock"))
    out.png("register/btn_close_n.png", close_icon())
    out.png("register/btn_close_p.png", close_icon(pressed=True))
    out.png("register/btn_getpin_n.png", button(112, 46, "blue"))
    out.png("register/btn_getpin_p.png", button(112, 46, "blue", pressed=True))
    out.png("register/getpin_tips.png", _caption("获取验证码"))
    for stem, label in [("btn_register", "注 册"), ("btn_reset", "重置密码"), ("btn_bind", "绑 定")]:
        out.png(f"register/{stem}_n.png", button(180, 56, "orange", label=label))
        out.png(f"register/{stem}_p.png", button(180, 56, "orange", pressed=True, label=label))
    out.json("register.json", register_layout())
    out.json("bindphone.json", bind_layout())


def _caption(text):
    from .start import _put_text
    from PIL import Image
    img = Image.new("RGBA", (104, 30), (0, 0, 0, 0))
    _put_text(img, text, 52, 15, 100, 20, CREAM, stroke=0.02)
    return img
