"""The settings dialog, the player-information panel and the plain text notice, in the
style of the start scene's dialogs: "gameset.json", "myinfo.json", "notify_text.json"
and their pictures under profile/ (frames, switches, gender and face plates, the close
cross, the bound-phone plate under myinfo/)."""
from .buttons import button
from .layout_nodes import button_node, image_node, label_node
from .start import CREAM, input_background, link_button, window
from .draw import Canvas

W, H = 800, 480
GOLD_TEXT = (255, 214, 96)


def close_cross(s=44, pressed=False):
    c = Canvas(s, s)
    fill = (190, 50, 36, 255) if not pressed else (150, 36, 26, 255)
    c.d.ellipse(c.box(1, 1, s - 1, s - 1), fill=(240, 200, 110, 255))
    c.d.ellipse(c.box(4, 4, s - 4, s - 4), fill=fill)
    w = int(c.s(4))
    c.d.line(c.pts([(s * 0.32, s * 0.32), (s * 0.68, s * 0.68)]), fill=CREAM + (255,), width=w)
    c.d.line(c.pts([(s * 0.68, s * 0.32), (s * 0.32, s * 0.68)]), fill=CREAM + (255,), width=w)
    return c.result()


def face_frame(s=108):
    c = Canvas(s, s)
    c.d.rounded_rectangle(c.box(0, 0, s, s), radius=c.s(14), fill=(240, 200, 110, 255))
    c.d.rounded_rectangle(c.box(4, 4, s - 4, s - 4), radius=c.s(11), fill=(92, 24, 20, 255))
    return c.result()


def _img(name, path, pos, **kw):
    return image_node(name, path, pos, **kw)


def _btn(name, stem, pos, **kw):
    return button_node(name, stem, pos, **kw)


def _label(name, text, pos, size=20, colour=CREAM, **kw):
    return label_node(name, text, pos, size, colour, **kw)


def _check(name, pos, selected=True):
    return {"type": "CheckBox", "name": name, "position": pos, "box": {"file": "start/chk_box.png"},
            "cross": {"file": "start/chk_mark.png"}, "selected": selected}


def _row(name, y, children):
    return {"type": "Panel", "name": name, "size": [360, 50], "anchor": [0.5, 0.5], "position": [210, y],
            "children": children}


def gameset_layout():
    """Top to bottom: the nickname, the three switches, then the help, about and logout
    rows 48 apart, so that hiding the help row lets the two below it move up into its place."""
    rows = [("chk_music", "背景音乐", 264), ("chk_effect", "游戏音效", 222), ("chk_voke", "震动", 180)]
    children = [_img("img_settingbg", "profile/panel_setting.png", [210, 190]),
                _label("lab_nick", "当前账号：", [80, 304], 18, anchor=[0, 0.5]),
                _label("UserNick", "", [176, 304], 18, GOLD_TEXT, anchor=[0, 0.5]),
                _btn("btn_close", "profile/btn_close", [396, 358])]
    for name, text, y in rows:
        children.append(_label(f"lab_{name}", text, [80, y], 22, anchor=[0, 0.5]))
        children.append(_check(name, [320, y]))
    children += [
        _row("row_help", 130, [_btn("btn_help", "profile/btn_help", [180, 25])]),
        _row("row_about", 82, [_btn("btn_about", "profile/btn_about", [100, 25]),
                                _btn("btn_feedback", "profile/btn_about", [260, 25], visible=False)]),
        _row("row_logout", 34, [_btn("btn_logout", "profile/btn_logout", [180, 25])]),
    ]
    panel = {"type": "Panel", "name": "img_setting", "size": [420, 380], "anchor": [0.5, 0.5],
             "position": [400, 240], "touchEnabled": True, "children": children}
    return {"version": 1, "root": {"type": "Panel", "name": "setting_root", "size": [W, H], "touchEnabled": True,
                                   "children": [panel]}}


def _gender(name, tag, text, x):
    return _btn(name, "profile/btn_gender", [x, 150], tag=tag, children=[
        _img("icon", "start/chk_mark.png", [18, 20], visible=False),
        _label("lab_text", text, [62, 20], 18, anchor=[0.5, 0.5])])


def myinfo_layout():
    field = {"fontSize": 20, "textColor": [70, 40, 20], "placeholderColor": [170, 150, 130]}
    children = [
        _img("img_myinfobg", "profile/panel_myinfo.png", [270, 180]),
        _img("img_faceframe", "profile/face_frame.png", [100, 248]),
        _btn("btnface", "profile/btn_gender", [100, 248], normal={"file": "common/userface/0.png"},
             pressed={"file": "common/userface/0.png"}),
        _label("lab_facetip", "点击头像更换", [100, 180], 14, GOLD_TEXT),
        _label("lab_account", "账号：", [180, 286], 18, anchor=[0, 0.5]),
        _label("labaccout", "", [240, 286], 18, GOLD_TEXT, anchor=[0, 0.5]),
        _img("imgnick", "start/input_bg.png", [334, 244], scale=0.72),
        {"type": "Panel", "name": "clip_nick", "size": [164, 30], "anchor": [0.5, 0.5], "position": [334, 244],
         "clip": True, "children": [dict({"type": "TextField", "name": "TextField_NickName", "position": [82, 15],
                                          "size": [164, 30], "placeholder": "请输入昵称", "maxLength": 18},
                                         **field)]},
        _label("lab_nicktitle", "昵称：", [180, 244], 18, anchor=[0, 0.5]),
        _gender("Gender1", 0, "女", 200), _gender("Gender2", 1, "男", 320), _gender("Gender3", 2, "保密", 440),
        _label("lab_gold", "金币：", [60, 104], 18, anchor=[0, 0.5]),
        _label("labmoney", "0", [118, 104], 18, GOLD_TEXT, anchor=[0, 0.5]),
        _img("img_exscoreH", "profile/plate.png", [330, 104]),
        _label("lab_credit", "积分：", [270, 104], 18, anchor=[0, 0.5]),
        _label("myscore", "0", [328, 104], 18, GOLD_TEXT, anchor=[0, 0.5]),
        _img("img_vipicon", "profile/vip.png", [60, 70], visible=False),
        _label("lab_remaindays", "", [86, 70], 16, GOLD_TEXT, anchor=[0, 0.5]),
        _label("lab_recordtitle", "战绩：", [60, 36], 18, anchor=[0, 0.5]),
        _label("lab_warrecord", "", [118, 36], 18, GOLD_TEXT, anchor=[0, 0.5]),
        _label("lab_alltitle", "总局数：", [230, 36], 18, anchor=[0, 0.5]),
        _label("lab_allcount", "", [306, 36], 18, GOLD_TEXT, anchor=[0, 0.5]),
        _label("lab_ratetitle", "胜率：", [370, 36], 18, anchor=[0, 0.5]),
        _label("lab_winrate", "", [428, 36], 18, GOLD_TEXT, anchor=[0, 0.5]),
        _btn("btn_bindphone", "profile/btn_bindphone", [460, 286],
             children=[_label("text1", "绑定手机", [55, 18], 16, anchor=[0.5, 0.5])]),
        _btn("btnlogonout", "profile/btn_exchange", [460, 104]),
        _btn("btnsave", "profile/btn_save", [482, 244]),
        _btn("btnback", "profile/btn_close", [526, 338]),
        {"type": "Panel", "name": "Panel_head", "size": [10, 10], "position": [0, 0], "visible": False,
         "children": [_img("img_buy", "profile/plate.png", [0, 0])]},
    ]
    panel = {"type": "Panel", "name": "panel_myinfo", "size": [540, 360], "anchor": [0.5, 0.5],
             "position": [400, 240], "touchEnabled": True, "children": children}
    return {"version": 1, "root": {"type": "Panel", "name": "myinfo_root", "size": [W, H], "touchEnabled": True,
                                   "children": [panel]}}


def text_notice_layout():
    panel = {"type": "Panel", "name": "panel_notice", "size": [460, 300], "anchor": [0.5, 0.5],
             "position": [400, 240], "touchEnabled": True, "children": [
                 _img("img_noticebg", "profile/panel_notice.png", [230, 150]),
                 _label("lab_title", "", [230, 264], 24, anchor=[0.5, 0.5]),
                 _label("lab_text", "", [230, 150], 20, areaSize=[380, 150], hAlign="center", vAlign="center"),
                 _btn("btn_close", "profile/btn_close", [436, 278]),
                 _btn("btn_ok", "common/btn/btn_ok", [230, 46], zoomOnPress=True)]}
    return {"version": 1, "root": {"type": "Panel", "name": "panel_root", "size": [W, H], "touchEnabled": True,
                                   "children": [panel]}}


def write_all(out):
    out.png("profile/panel_setting.png", window(420, 380, "设 置"))
    out.png("profile/panel_myinfo.png", window(540, 360, "个人信息"))
    out.png("profile/panel_notice.png", window(460, 300, ""))
    out.png("profile/face_frame.png", face_frame())
    out.png("profile/plate.png", input_background(150, 30))
    out.png("profile/vip.png", link_button("VIP", w=44, h=24))
    out.png("profile/btn_close_n.png", close_cross())
    out.png("profile/btn_close_p.png", close_cross(pressed=True))
    for stem, label, role, size in [
        ("btn_about", "关于我们", "blue", (150, 50)), ("btn_help", "游戏帮助", "blue", (150, 50)),
        ("btn_logout", "切换账号", "orange", (180, 52)), ("btn_save", "保存", "orange", (96, 44)),
        ("btn_exchange", "兑换信息", "blue", (120, 44)), ("btn_bindphone", "", "orange", (110, 36)),
        ("btn_gender", "", "blue", (110, 40)),
    ]:
        out.png(f"profile/{stem}_n.png", button(*size, role, label=label or None))
        out.png(f"profile/{stem}_p.png", button(*size, role, pressed=True, label=label or None))
    out.png("myinfo/bindphone2.png", button(110, 36, "grey", label="已绑定"))
    out.json("gameset.json", gameset_layout())
    out.json("myinfo.json", myinfo_layout())
    out.json("notify_text.json", text_notice_layout())


