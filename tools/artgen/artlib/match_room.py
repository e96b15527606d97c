"""The table's match-room pieces: the darker match background, the minus sign of a
negative match score and the pea mark beside the other players' heads."""
from PIL import Image

from .draw import Canvas, radial


def match_background():
    """match/matchbg.jpg: 800 x 480, a deep blue felt with a lighter centre."""
    img = radial(800, 480, (38, 70, 120), (12, 24, 52))
    c = Canvas(800, 480)
    c.d.ellipse(c.box(100, 70, 700, 410), outline=(120, 160, 220, 90), width=c.s(3))
    c.d.ellipse(c.box(116, 84, 684, 396), outline=(120, 160, 220, 50), width=c.s(1))
    img = img.convert("RGBA")
    img.alpha_composite(c.result())
    return img


def minus_sign():
    """game/table/minus.png: 12 x 4, the gold bar before a negative match score."""
    c = Canvas(12, 4)
    c.d.rounded_rectangle(c.box(0, 0, 12, 4), radius=c.s(2), fill=(255, 214, 90, 255))
    return c.result()


def pea():
    """game/table/pea.png: 20 x 20, a green pea with a highlight."""
    img = Image.new("RGBA", (20, 20), (0, 0, 0, 0))
    c = Canvas(20, 20)
    c.d.ellipse(c.box(1, 1, 19, 19), fill=(70, 160, 60, 255), outline=(30, 90, 30, 255),
                width=c.s(1))
    c.d.ellipse(c.box(5, 4, 10, 9), fill=(190, 240, 170, 220))
    img.alpha_composite(c.result())
    return img


def write_all(out):
    out.jpeg("match/matchbg.jpg", match_background())
    out.png("game/table/minus.png", minus_sign())
    out.png("game/table/pea.png", pea())
