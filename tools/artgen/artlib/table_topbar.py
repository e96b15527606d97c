"""The table's score plate (the own credit beside the multiple) and the tips bubble that
the score and gold-box buttons show for a moment."""
from .draw import Canvas, apply_mask, rounded_mask, vgradient
from .cards import GOLD


def score_plate():
    """game/table/score_plate.png: a dark plate with a gold rim, 70 x 26."""
    w, h = 70, 26
    body = apply_mask(vgradient(w, h, (70, 26, 20), (40, 14, 10)), rounded_mask(w, h, 12))
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(12), outline=GOLD + (255,), width=c.s(2))
    body.alpha_composite(c.result())
    return body


def tips_bubble():
    """game/table/tips_bg.png: a translucent dark bubble with a cream rim, 240 x 40."""
    w, h = 240, 40
    body = apply_mask(vgradient(w, h, (40, 34, 30), (22, 18, 16)), rounded_mask(w, h, 12))
    body.putalpha(body.split()[3].point(lambda v: v * 225 // 255))
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(12), outline=(255, 236, 190, 230),
                          width=c.s(2))
    body.alpha_composite(c.result())
    return body


def write_all(out):
    out.png("game/table/score_plate.png", score_plate())
    out.png("game/table/tips_bg.png", tips_bubble())
