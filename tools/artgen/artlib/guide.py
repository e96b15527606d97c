"""The novice guide's pictures: the ring that pulses round a tap target, the pointing
finger, the help bubble with its hostess, and the small talk bubble of the table."""
from PIL import Image

from .draw import Canvas, radial, shadow, vgradient, apply_mask, rounded_mask

CREAM = (255, 236, 190)
WINE = (122, 36, 30)


def circle():
    """common/circle.png: a thin gold ring that the guide scales up from a point."""
    c = Canvas(64, 64)
    c.d.ellipse(c.box(3, 3, 61, 61), outline=(255, 220, 110, 230), width=c.s(4))
    c.d.ellipse(c.box(9, 9, 55, 55), outline=(255, 245, 200, 120), width=c.s(2))
    return c.result()


def finger():
    """common/finger.png: a hand pointing up-left; its tip sits at (0.1, 0.9) of the picture."""
    c = Canvas(72, 84)
    skin, edge = (255, 222, 190, 255), (150, 90, 60, 255)
    # index finger from the tip (top left) down to the palm
    c.d.rounded_rectangle(c.box(4, 4, 22, 50), radius=c.s(9), fill=skin, outline=edge, width=c.s(2))
    # palm and folded fingers
    c.d.rounded_rectangle(c.box(8, 36, 62, 80), radius=c.s(14), fill=skin, outline=edge, width=c.s(2))
    for x in (24, 36, 48):
        c.d.line([c.pts([(x, 40)])[0], c.pts([(x, 54)])[0]], fill=edge, width=c.s(2))
    c.d.rounded_rectangle(c.box(4, 4, 22, 50), radius=c.s(9), fill=skin)
    c.d.arc(c.box(4, 4, 22, 22), 180, 360, fill=edge, width=c.s(2))
    c.d.line([c.pts([(4, 13)])[0], c.pts([(4, 44)])[0]], fill=edge, width=c.s(2))
    c.d.line([c.pts([(22, 13)])[0], c.pts([(22, 38)])[0]], fill=edge, width=c.s(2))
    c.d.rounded_rectangle(c.box(8, 6, 18, 14), radius=c.s(3), fill=(255, 240, 230, 255))
    return shadow(c.result(), radius=2, offset=(1, 2), alpha=120)


def help_bubble():
    """common/helptextbg.png: a wide speech bubble (the text sits at (210, 110), box 200 x 100)."""
    w, h = 440, 150
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(150, 10, 436, 140), radius=c.s(22), fill=(60, 26, 20, 235),
                          outline=(255, 214, 120, 255), width=c.s(3))
    c.d.polygon(c.pts([(152, 96), (118, 118), (160, 118)]), fill=(60, 26, 20, 235))
    c.d.line(c.pts([(152, 96), (118, 118), (160, 118)]), fill=(255, 214, 120, 255), width=c.s(3))
    return c.result()


def help_girl():
    """common/helpgirl.png: the hostess beside the help bubble, a simple bust."""
    w, h = 150, 170
    c = Canvas(w, h)
    c.d.ellipse(c.box(20, 6, 130, 120), fill=(60, 30, 24, 255))                  # hair
    c.d.pieslice(c.box(10, 110, 140, 230), 180, 360, fill=(196, 44, 40, 255))   # dress
    c.d.ellipse(c.box(38, 24, 112, 104), fill=(255, 224, 196, 255))              # face
    c.d.chord(c.box(34, 14, 116, 70), 180, 360, fill=(60, 30, 24, 255))          # fringe
    for x in (58, 92):
        c.d.ellipse(c.box(x - 5, 60, x + 5, 72), fill=(40, 24, 20, 255))
    c.d.arc(c.box(62, 74, 88, 92), 20, 160, fill=(200, 60, 60, 255), width=c.s(3))
    c.d.ellipse(c.box(44, 74, 56, 82), fill=(255, 170, 160, 160))
    c.d.ellipse(c.box(94, 74, 106, 82), fill=(255, 170, 160, 160))
    return shadow(c.result(), radius=2, offset=(0, 2), alpha=90)


def talk_bubble():
    """game/talkbg.png: the small cream bubble of the table's steps (text box 120 x 84 at (8, 82))."""
    w, h = 136, 110
    body = apply_mask(vgradient(w - 4, 92, (255, 250, 232), CREAM), rounded_mask(w - 4, 92, 14))
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.alpha_composite(body, (2, 2))
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(2, 2, w - 2, 94), radius=c.s(14), outline=WINE + (255,), width=c.s(2))
    c.d.polygon(c.pts([(86, 93), (102, 108), (106, 93)]), fill=CREAM + (255,))
    c.d.line(c.pts([(86, 93), (102, 108), (106, 93)]), fill=WINE + (255,), width=c.s(2))
    img.alpha_composite(c.result())
    return shadow(img, radius=2, offset=(0, 2), alpha=100)


def write_all(out):
    out.png("common/circle.png", circle())
    out.png("common/finger.png", finger())
    out.png("common/helptextbg.png", help_bubble())
    out.png("common/helpgirl.png", help_girl())
    out.png("game/talkbg.png", talk_bubble())
