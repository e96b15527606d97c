"""Rounded buttons by role (orange main action, blue secondary, grey disabled), with and
without bold Chinese labels."""
from . import fonts
from .atlas import write_atlas
from .draw import SS, Canvas, apply_mask, fit, paste_center, rounded_mask, shadow, text_image, vgradient

# role: (top, bottom, rim, label stroke)
ROLES = {
    "orange": ((255, 196, 92), (236, 110, 16), (150, 62, 8), (140, 56, 6)),
    "blue": ((120, 200, 255), (30, 122, 214), (14, 70, 140), (12, 62, 128)),
    "grey": ((214, 214, 214), (150, 150, 150), (100, 100, 100), (96, 96, 96)),
}

# file stem, label, role of the normal state
LABELLED = [
    ("btn_call", "叫地主", "orange"), ("btn_nocall", "不叫", "blue"),
    ("btn_grab", "抢地主", "orange"), ("btn_nograb", "不抢", "blue"),
    ("btn_play", "出牌", "orange"), ("btn_pass", "不出", "blue"),
    ("btn_hint", "提示", "blue"), ("btn_bright", "明牌", "orange"),
    ("btn_trustee", "托管", "blue"), ("btn_start", "开始游戏", "orange"),
    ("btn_ok", "确定", "orange"), ("btn_cancel", "取消", "blue"),
]
SIZES = {"btn_start": (168, 58), "btn_ok": (140, 52), "btn_cancel": (140, 52)}
ACTION_SIZE = (120, 50)


def _darker(c, f):
    return tuple(int(v * f) for v in c)


def button(w, h, role, pressed=False, label=None):
    top, bottom, rim, stroke = ROLES[role]
    if pressed:
        top, bottom = _darker(bottom, 1.0), _darker(top, 0.86)
    r = min(h * 0.42, 18)
    inner_w, inner_h = w - 2, h - 4  # room for the drop shadow
    c = Canvas(inner_w, inner_h)
    c.d.rounded_rectangle(c.box(0, 0, inner_w, inner_h), radius=c.s(r), fill=rim + (255,))
    body = c.result()
    grad = apply_mask(vgradient(inner_w - 4, inner_h - 4, top, bottom), rounded_mask(inner_w - 4, inner_h - 4, r - 2))
    body.alpha_composite(grad, (2, 2))
    if not pressed:  # glossy highlight over the upper half
        hc = Canvas(inner_w - 10, int(inner_h * 0.42))
        hc.d.rounded_rectangle(hc.box(0, 0, inner_w - 10, inner_h * 0.42), radius=hc.s(r * 0.8),
                               fill=(255, 255, 255, 70))
        body.alpha_composite(hc.result(), (5, 3))
    if label:
        size = min(inner_h * 0.56, (inner_w - 16) / max(1, len(label)))
        fnt = fonts.font(fonts.CJK, size * SS)
        glyph = text_image(label, fnt, (255, 255, 255, 255), stroke=int(size * SS * 0.12), stroke_fill=stroke + (255,))
        glyph = fit(glyph, inner_w - 14, inner_h * 0.7)
        paste_center(body, glyph, inner_w / 2, inner_h / 2 + (1 if pressed else 0))
    from PIL import Image
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(body, (1, 2 if pressed else 1))
    return shadow(out, radius=2, offset=(0, 2), alpha=90 if not pressed else 40)


def write_all(out):
    frames = []
    for role in ("orange", "blue"):
        name = "button_blue" if role == "blue" else "button_orange"
        frames.append((f"{name}.png", button(200, 76, role)))
        frames.append((f"{name}_s.png", button(200, 76, role, pressed=True)))
    frames.append(("button_grey.png", button(200, 76, "grey")))
    write_atlas(out, "buttons.plist", frames, width=512)
    for role in ("orange", "blue"):
        out.png(f"common/btn/btn_{role}_n.png", button(*ACTION_SIZE, role))
        out.png(f"common/btn/btn_{role}_p.png", button(*ACTION_SIZE, role, pressed=True))
    out.png("common/btn/btn_grey_d.png", button(*ACTION_SIZE, "grey"))
    for stem, label, role in LABELLED:
        w, h = SIZES.get(stem, ACTION_SIZE)
        out.png(f"common/btn/{stem}_n.png", button(w, h, role, label=label))
        out.png(f"common/btn/{stem}_p.png", button(w, h, role, pressed=True, label=label))
        out.png(f"common/btn/{stem}_d.png", button(w, h, "grey", label=label))
