"""The start scene and its dialogs: the table overlay over the start background (felt edge,
card fans, lanterns), the logo, the start and login buttons, the voice-pack panels with
their check boxes, the account login dialog with its text fields, the upgrade notice, the
help picture, and the layouts "start.json", "login_new.json" and "notify_upgrade.json"."""
import math

from PIL import Image, ImageDraw, ImageFilter

from . import fonts
from .avatars import _landlord_hat
from .buttons import button
from .cards import GOLD, GOLD_DARK, RANK_TEXT, card_back, card_face, joker_picture, rank_glyph
from .dialogs import framed_panel
from .draw import SS, Canvas, fit, paste_center, radial, shadow, text_image, vgradient
from .layout_nodes import button_node, image_node, label_node
from .suits import BLACK, RED, suit_image

W, H = 800, 480
CREAM = (255, 238, 184)
WINE = (120, 30, 24)
DEEP_WINE = (70, 14, 12)
FELT_LIGHT = (40, 140, 78)
FELT_DARK = (10, 62, 34)


def _glyph(text, size, fill, stroke_fill=None, stroke=0.1, font=fonts.CJK):
    fnt = fonts.font(font, size * SS)
    return text_image(text, fnt, fill + (255,), stroke=max(1, int(size * SS * stroke)),
                      stroke_fill=(stroke_fill or fill) + (255,))


def _put_text(img, text, cx, cy, w, h, fill, stroke_fill=None, stroke=0.1, font=fonts.CJK):
    paste_center(img, fit(_glyph(text, h * 1.2, fill, stroke_fill, stroke, font), w, h), cx, cy)


# ---- The table overlay ---------------------------------------------------------------------

def _mini_card(rank, suit, w=58, h=76):
    face = card_face().resize((w, h), Image.LANCZOS)
    colour = RED if suit in (0, 2) else BLACK
    face.alpha_composite(fit(rank_glyph(rank, colour), w * 0.34, h * 0.28), (4, 4))
    paste_center(face, suit_image(suit, int(w * 0.52), int(w * 0.52)), w * 0.58, h * 0.62)
    return face


def _joker_card(w=58, h=76):
    face = card_face().resize((w, h), Image.LANCZOS)
    paste_center(face, fit(joker_picture(True), w * 0.8, h * 0.8), w / 2, h / 2)
    return face


def _fan(cards, spread, step, lift):
    n = len(cards)
    size = 260
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    for i, card in enumerate(cards):
        k = i - (n - 1) / 2
        rot = card.rotate(-k * spread, resample=Image.BICUBIC, expand=True)
        rot = shadow(rot, radius=2, offset=(1, 2), alpha=100)
        paste_center(img, rot, size / 2 + k * step, size / 2 + abs(k) * lift)
    return img.crop(img.getbbox())


def _lantern(w=64, h=120):
    c = Canvas(w, h)
    d = c.d
    cx = w / 2
    d.line(c.pts([(cx, 0), (cx, 18)]), fill=GOLD_DARK + (255,), width=int(c.s(2)))
    d.rounded_rectangle(c.box(cx - 12, 16, cx + 12, 24), radius=c.s(2), fill=GOLD + (255,))
    d.ellipse(c.box(4, 22, w - 4, 92), fill=(214, 30, 30, 255), outline=(150, 16, 16, 255), width=int(c.s(2)))
    for dx in (-14, 0, 14):  # the ribs of the lantern
        d.arc(c.box(cx - 14 + dx * 0.4 - abs(dx), 22, cx + 14 + dx * 0.4 + abs(dx), 92), start=270, end=450
              if dx >= 0 else 270, fill=(170, 20, 20, 200), width=int(c.s(1.5)))
    d.rounded_rectangle(c.box(cx - 12, 90, cx + 12, 98), radius=c.s(2), fill=GOLD + (255,))
    for i in range(5):  # tassel
        x = cx - 6 + i * 3
        d.line(c.pts([(x, 98), (x + (i - 2) * 0.6, 118)]), fill=(236, 170, 40, 255), width=int(c.s(1.2)))
    img = c.result()
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse([14, 36, w - 14, 80], fill=(255, 210, 120, 120))
    img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(6)))
    _put_text(img, "福", cx, 57, 26, 26, (255, 214, 90), stroke_fill=(130, 40, 10), stroke=0.06)
    return img


def table_overlay():
    """start/start_table.png: the felt edge of a card table across the bottom with a gold
    rim, two fans of cards on it and a lantern hanging in each top corner."""
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    felt_h = 150
    felt = radial(W, felt_h + 120, FELT_LIGHT, FELT_DARK, cy=0.25, power=1.4).convert("RGBA")
    mask = Canvas(W, felt_h + 120)
    mask.d.ellipse(mask.box(-260, 0, W + 260, (felt_h + 120) * 2), fill=(255, 255, 255, 255))
    felt.putalpha(mask.result().split()[3])
    top = H - felt_h
    img.alpha_composite(felt.crop((0, 0, W, felt_h)), (0, top))
    rim = Canvas(W, felt_h + 8)
    rim.d.ellipse(rim.box(-262, 2, W + 262, (felt_h + 120) * 2 + 4), outline=GOLD_DARK + (255,),
                  width=int(rim.s(6)))
    rim.d.ellipse(rim.box(-260, 3, W + 260, (felt_h + 120) * 2 + 2), outline=GOLD + (255,), width=int(rim.s(3)))
    img.alpha_composite(rim.result(), (0, top - 3))
    # soft dark edge so the felt sits on the background
    shade = Image.new("RGBA", (W, 30), (0, 0, 0, 0))
    sd = ImageDraw.Draw(shade)
    for y in range(30):
        sd.line([(0, y), (W, y)], fill=(0, 0, 0, int(70 * (1 - y / 30))))
    img.alpha_composite(shade, (0, H - 30))

    left = _fan([_mini_card("A", 3), _mini_card("K", 2), _mini_card("Q", 1), _mini_card("J", 0)], 14, 20, 4)
    right = _fan([_joker_card(), _mini_card("2", 2), _mini_card("2", 3)], 16, 22, 4)
    img.alpha_composite(left, (60, H - left.size[1] - 26))
    img.alpha_composite(right, (W - right.size[0] - 60, H - right.size[1] - 26))
    back = card_back(40, 52, 4, 6)
    for i in range(3):  # the three bottom cards, face down in the middle of the table
        img.alpha_composite(shadow(back, radius=2, offset=(1, 2), alpha=100), (352 + i * 34, H - 70))
    img.alpha_composite(_lantern(), (18, 0))
    img.alpha_composite(_lantern(), (W - 82, 0))
    return img


# ---- Logo ----------------------------------------------------------------------------------

def _title_letters(text, size, stroke):
    """The title drawn twice on one canvas: the dark red rim (stroked) and the gold face."""
    fnt = fonts.font(fonts.CJK, size * SS)
    bbox = fnt.getbbox(text, stroke_width=stroke * SS)
    cw, ch = bbox[2] - bbox[0] + 8 * SS, bbox[3] - bbox[1] + 8 * SS
    org = (4 * SS - bbox[0], 4 * SS - bbox[1])
    rim = Image.new("RGBA", (cw, ch), (0, 0, 0, 0))
    ImageDraw.Draw(rim).text(org, text, font=fnt, fill=(120, 20, 12, 255), stroke_width=stroke * SS,
                             stroke_fill=(120, 20, 12, 255))
    face_mask = Image.new("L", (cw, ch), 0)
    ImageDraw.Draw(face_mask).text(org, text, font=fnt, fill=255)
    gold = vgradient(cw, ch, (255, 246, 176), (226, 140, 24))
    gold.putalpha(face_mask)
    shine = vgradient(cw, ch // 2, (255, 255, 255, 90), (255, 255, 255, 0))
    shine_mask = face_mask.crop((0, 0, cw, ch // 2))
    shine.putalpha(Image.composite(shine.split()[3], Image.new("L", shine.size, 0), shine_mask))
    rim.alpha_composite(gold)
    rim.alpha_composite(shine)
    return rim.resize((cw // SS, ch // SS), Image.LANCZOS)


def logo():
    """start/logo.png: the gold title with a deep red rim, a landlord's cap over the first
    character and a red ribbon with the subtitle."""
    w, h = 420, 170
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    title = fit(_title_letters("斗地主", 110, 8), 360, 120)
    tx = int(w / 2 - title.size[0] / 2)
    img.alpha_composite(shadow(title, radius=4, offset=(0, 4), alpha=170), (tx, 14))
    cap = Canvas(100, 70)
    _landlord_hat(cap, cx=50, top=10, w=64)
    img.alpha_composite(cap.result().rotate(18, resample=Image.BICUBIC, expand=True), (tx - 30, -8))
    rw, rh = 210, 36
    rib = Canvas(rw + 40, rh)
    rib.d.polygon(rib.pts([(0, 4), (24, 4), (24, rh), (0, rh), (10, rh / 2 + 2)]), fill=(150, 20, 22, 255))
    rib.d.polygon(rib.pts([(rw + 40, 4), (rw + 16, 4), (rw + 16, rh), (rw + 40, rh), (rw + 30, rh / 2 + 2)]),
                  fill=(150, 20, 22, 255))
    rib.d.rounded_rectangle(rib.box(14, 0, rw + 26, rh - 4), radius=rib.s(6), fill=(206, 36, 32, 255),
                            outline=GOLD + (255,), width=int(rib.s(2)))
    ribbon = rib.result()
    _put_text(ribbon, "欢 乐 对 战", (rw + 40) / 2, (rh - 4) / 2, rw - 40, 22, CREAM, stroke_fill=(120, 20, 10),
              stroke=0.08)
    img.alpha_composite(shadow(ribbon, radius=2, offset=(0, 2), alpha=110), (int(w / 2 - (rw + 40) / 2), h - rh - 4))
    return img


# ---- Buttons, fields, boxes ------------------------------------------------------------------

def link_button(label, pressed=False, w=112, h=36):
    """A small dark plate with a cream label, for the less used actions."""
    c = Canvas(w, h)
    fill = (60, 12, 10, 200) if not pressed else (90, 20, 16, 230)
    c.d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=c.s(h / 2 - 1), fill=fill,
                          outline=(220, 170, 80, 220), width=int(c.s(1.5)))
    img = c.result()
    _put_text(img, label, w / 2, h / 2 + (1 if pressed else 0), w - 26, h * 0.52, CREAM, stroke=0.015)
    return img


def input_background(w=250, h=40):
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(9), fill=GOLD_DARK + (255,))
    c.d.rounded_rectangle(c.box(1.5, 1.5, w - 1.5, h - 1.5), radius=c.s(8), fill=(255, 249, 236, 255))
    c.d.rounded_rectangle(c.box(2, 2, w - 2, 8), radius=c.s(4), fill=(228, 214, 190, 120))  # inner shade
    return c.result()


def field_icon(kind, s=30):
    c = Canvas(s, s)
    d = c.d
    col = (150, 60, 30, 255)
    if kind == "user":
        d.ellipse(c.box(s * 0.32, s * 0.12, s * 0.68, s * 0.48), fill=col)
        d.chord(c.box(s * 0.14, s * 0.5, s * 0.86, s * 1.2), start=180, end=360, fill=col)
    else:  # lock
        d.arc(c.box(s * 0.3, s * 0.1, s * 0.7, s * 0.6), start=180, end=360, fill=col, width=int(c.s(3)))
        d.line(c.pts([(s * 0.3, s * 0.35), (s * 0.3, s * 0.46)]), fill=col, width=int(c.s(3)))
        d.line(c.pts([(s * 0.7, s * 0.35), (s * 0.7, s * 0.46)]), fill=col, width=int(c.s(3)))
        d.rounded_rectangle(c.box(s * 0.18, s * 0.44, s * 0.82, s * 0.92), radius=c.s(3), fill=col)
        d.ellipse(c.box(s * 0.44, s * 0.58, s * 0.56, s * 0.7), fill=(255, 230, 180, 255))
    return c.result()


def check_box(s=34):
    c = Canvas(s, s)
    c.d.rounded_rectangle(c.box(1, 1, s - 1, s - 1), radius=c.s(7), fill=GOLD_DARK + (255,))
    c.d.rounded_rectangle(c.box(3, 3, s - 3, s - 3), radius=c.s(5), fill=(255, 246, 226, 255))
    return c.result()


def check_mark(s=34):
    c = Canvas(s, s)
    c.d.line(c.pts([(s * 0.2, s * 0.52), (s * 0.42, s * 0.74), (s * 0.84, s * 0.22)]), fill=(206, 36, 32, 255),
             width=int(c.s(5)), joint="curve")
    return c.result()


# ---- Dialog frames --------------------------------------------------------------------------

def window(w, h, title):
    img = framed_panel(w, h, 20, (132, 38, 30), (72, 18, 16), rim_w=5)
    band = Canvas(w - 40, 48)
    band.d.rounded_rectangle(band.box(0, 0, w - 40, 48), radius=band.s(12), fill=(172, 52, 38, 255))
    band.d.line([(band.s(20), band.s(46)), (band.s(w - 60), band.s(46))], fill=GOLD + (200,), width=int(band.s(1)))
    b = band.result()
    _put_text(b, title, (w - 40) / 2, 24, w - 120, 28, CREAM, stroke_fill=(110, 20, 10), stroke=0.1)
    img.alpha_composite(b, (20, 12))
    return img


def upgrade_icon(s=96):
    c = Canvas(s, s)
    d = c.d
    d.ellipse(c.box(2, 2, s - 2, s - 2), fill=GOLD_DARK + (255,))
    d.ellipse(c.box(5, 5, s - 5, s - 5), fill=(255, 214, 96, 255))
    d.ellipse(c.box(11, 11, s - 11, s - 11), fill=(206, 40, 30, 255))
    cx = s / 2
    d.polygon(c.pts([(cx, 20), (cx + 22, 46), (cx + 9, 46), (cx + 9, 74), (cx - 9, 74), (cx - 9, 46),
                     (cx - 22, 46)]), fill=(255, 246, 210, 255))
    return shadow(c.result(), radius=2, offset=(0, 2), alpha=100)


def speaker_icon(s=56):
    c = Canvas(s, s)
    d = c.d
    d.ellipse(c.box(1, 1, s - 1, s - 1), fill=(60, 12, 10, 210), outline=GOLD + (255,), width=int(c.s(2)))
    col = (255, 230, 160, 255)
    d.polygon(c.pts([(15, 23), (22, 23), (31, 15), (31, 41), (22, 33), (15, 33)]), fill=col)
    for r in (7, 12):
        d.arc(c.box(31 - r, 28 - r, 31 + r, 28 + r), start=-50, end=50, fill=col, width=int(c.s(2.5)))
    return c.result()


def help_picture():
    w, h = 560, 330
    img = window(w, h, "游戏说明")
    lines = [
        "· 三人一局，一人当地主，两人当农民。",
        "· 叫分或抢地主决定地主，地主多拿三张底牌。",
        "· 出牌须大过上家：单张、对子、顺子、飞机……",
        "· 炸弹和王炸可以压过其他牌型，倍数翻倍。",
        "· 先出完手牌的一方获胜。",
    ]
    for i, line in enumerate(lines):
        g = fit(_glyph(line, 26, CREAM, stroke=0.02), w - 80, 26)
        img.alpha_composite(g, (40, 84 + i * 44))
    return img


# ---- Layouts ---------------------------------------------------------------------------------

_img = image_node
_btn = button_node


def _label(name, text, pos, size=18, colour=CREAM, **kw):
    return label_node(name, text, pos, size, colour, **kw)


def _check(name, pos, selected=False):
    return {"type": "CheckBox", "name": name, "position": pos, "box": {"file": "start/chk_box.png"},
            "cross": {"file": "start/chk_mark.png"}, "selected": selected}


def _sound_panel():
    rows = [("chk0", "标准语音（默认）"), ("chk1", "语音包一"), ("chk2", "语音包二")]
    children = [_img("img_soundbg", "start/panel_sound.png", [220, 150])]
    for i, (name, text) in enumerate(rows):
        y = 208 - i * 50
        children.append(_check(name, [110, y], selected=i == 0))
        children.append(_label(f"lab_{name}", text, [140, y], 22, anchor=[0, 0.5]))
    children.append(_btn("btn_ok", "common/btn/btn_ok", [220, 42], zoomOnPress=True))
    return {"type": "Panel", "name": "panel_sound", "size": [440, 300], "anchor": [0.5, 0.5],
            "position": [400, 240], "visible": False, "zOrder": 10, "touchEnabled": True, "children": children}


SURE_W, SURE_H = 420, 240


def _sure_panel():
    """The download question, broken by hand so no word is left alone on a line, and the
    progress text under it: both inside the frame, and hidden with the panel."""
    children = [
        _img("img_surebg", "start/panel_sure.png", [SURE_W // 2, SURE_H // 2]),
        _label("lab_sure", "该语音包需要下载，\n是否现在下载？", [210, 140], 22, areaSize=[360, 60],
               hAlign="center", vAlign="center"),
        _label("lab_down", "", [210, 96], 18, (255, 230, 140), anchor=[0.5, 0.5]),
        _btn("btnok", "start/btn_download", [120, 46]),
        _btn("btncan", "common/btn/btn_cancel", [300, 46]),
    ]
    return {"type": "Panel", "name": "panel_sure", "size": [SURE_W, SURE_H], "anchor": [0.5, 0.5],
            "position": [400, 240], "visible": False, "zOrder": 20, "touchEnabled": True, "children": children}


def start_layout():
    children = [
        _img("img_table", "start/start_table.png", [400, 240]),
        _img("img_logo", "start/logo.png", [400, 362]),
        _btn("btnstart", "start/btn_start", [280, 200]),
        _btn("btnlogin", "start/btn_login", [520, 200]),
        _btn("btnlogin_0", "start/btn_login", [400, 128], visible=False),
        _btn("btnreg", "start/btn_reg", [338, 132]),
        _btn("btncallback", "start/btn_findpwd", [462, 132]),
        _btn("btnsound", "start/btn_sound", [676, 442]),
        _label("lab_vertitle", "版本", [716, 16], 16, anchor=[1, 0.5]),
        _label("lab_curver", "", [722, 16], 16, anchor=[0, 0.5]),
        _sound_panel(),
        _sure_panel(),
        _img("imghelp", "start/help.png", [400, 240], visible=False, zOrder=40),
    ]
    return {"version": 1, "root": {"type": "Panel", "name": "panel_start", "size": [W, H],
                                   "backgroundImage": {"file": "common/startbg.png"}, "children": children}}


def _clip(name, pos, child):
    """A box that cuts a text field's text to the field."""
    return {"type": "Panel", "name": name, "size": [200, 34], "anchor": [0.5, 0.5], "position": pos,
            "clip": True, "children": [child]}


def login_layout():
    field = {"fontSize": 22, "textColor": [70, 40, 20], "placeholderColor": [170, 150, 130]}
    panel = {
        "type": "Panel", "name": "Panel_Login", "size": [460, 320], "anchor": [0.5, 0.5], "position": [400, 240],
        "touchEnabled": True,
        "children": [
            _img("img_loginbg", "start/panel_login.png", [230, 160]),
            _label("lab_account", "账号", [62, 216], 22, anchor=[0, 0.5]),
            _img("img_accountbg", "start/input_bg.png", [260, 216]),
            _img("img_accounticon", "start/icon_user.png", [154, 216]),
            _clip("clip_account", [272, 216], dict(
                {"type": "TextField", "name": "txtfield_account", "position": [100, 17], "size": [200, 34],
                 "placeholder": "请输入账号", "maxLength": 63}, **field)),
            _label("lab_password", "密码", [62, 160], 22, anchor=[0, 0.5]),
            _img("img_passwordbg", "start/input_bg.png", [260, 160]),
            _img("img_passwordicon", "start/icon_lock.png", [154, 160]),
            _clip("clip_password", [272, 160], dict(
                {"type": "TextField", "name": "txtfield_password", "position": [100, 17], "size": [200, 34],
                 "placeholder": "请输入密码", "maxLength": 16, "passwordEnabled": True}, **field)),
            _check("check_psw", [150, 112], selected=True),
            _label("lab_check", "记住密码", [174, 112], 18, anchor=[0, 0.5]),
            _btn("btnlogin", "start/btn_dologin", [140, 50]),
            _btn("btnback", "start/btn_back", [320, 50]),
        ],
    }
    return {"version": 1, "root": {"type": "Panel", "name": "login_root", "size": [W, H], "touchEnabled": True,
                                   "children": [panel]}}


def upgrade_layout():
    frame = {
        "type": "Panel", "name": "panel_upgrade", "size": [460, 280], "anchor": [0.5, 0.5], "position": [400, 240],
        "children": [
            _img("img_upgradebg", "start/panel_upgrade.png", [230, 140]),
            _img("img_upgradeicon", "start/upgrade_icon.png", [82, 150]),
            _label("lab_upgrade", "新的游戏版本已经发布！\n更新后可体验更多玩法，\n是否现在更新？", [280, 150], 21,
                   areaSize=[270, 110], hAlign="left", vAlign="center"),
            _btn("btn_upgradenext", "start/btn_later", [130, 48], tag=0),
            _btn("btn_upgradenow", "start/btn_upgrade", [330, 48], tag=1),
        ],
    }
    return {"version": 1, "root": {"type": "Panel", "name": "panel_root", "size": [W, H], "touchEnabled": True,
                                   "children": [frame]}}


def write_all(out):
    out.png("start/start_table.png", table_overlay())
    out.png("start/logo.png", logo())
    for stem, label, role, size in [
        ("btn_start", "快速开始", "orange", (220, 72)), ("btn_login", "账号登录", "blue", (220, 72)),
        ("btn_dologin", "登 录", "orange", (160, 54)), ("btn_back", "返 回", "blue", (160, 54)),
        ("btn_upgrade", "立即更新", "orange", (170, 56)), ("btn_later", "以后再说", "blue", (170, 56)),
        ("btn_download", "下载", "orange", (140, 52)),
    ]:
        out.png(f"start/{stem}_n.png", button(*size, role, label=label))
        out.png(f"start/{stem}_p.png", button(*size, role, pressed=True, label=label))
    for stem, label in [("btn_reg", "注册账号"), ("btn_findpwd", "找回密码")]:
        out.png(f"start/{stem}_n.png", link_button(label))
        out.png(f"start/{stem}_p.png", link_button(label, pressed=True))
    out.png("start/btn_sound_n.png", speaker_icon())
    out.png("start/btn_sound_p.png", speaker_icon().point(lambda v: v * 0.85))
    out.png("start/input_bg.png", input_background())
    out.png("start/icon_user.png", field_icon("user"))
    out.png("start/icon_lock.png", field_icon("lock"))
    out.png("start/chk_box.png", check_box())
    out.png("start/chk_mark.png", check_mark())
    out.png("start/panel_login.png", window(460, 320, "账号登录"))
    out.png("start/panel_upgrade.png", window(460, 280, "发现新版本"))
    out.png("start/panel_sound.png", window(440, 300, "选择语音包"))
    out.png("start/panel_sure.png", window(SURE_W, SURE_H, "下载语音包"))
    out.png("start/upgrade_icon.png", upgrade_icon())
    out.png("start/help.png", help_picture())
    out.json("start.json", start_layout())
    out.json("login_new.json", login_layout())
    out.json("notify_upgrade.json", upgrade_layout())
