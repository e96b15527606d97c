"""The prize pictures ddz-server serves at "/res/prop/<prop id>.png": one 60 x 60 picture per
prop its configuration names (the wheel's prizes, the daily tasks' reward kinds, the
wheel's charge). A gift tile in the lobby's colours with the prop drawn on it, so a
downloaded picture is told apart from the table's own icons on their dark disc."""
import math

from PIL import Image

from .cards import GOLD, GOLD_DARK
from .draw import Canvas, apply_mask, paste_center, radial, rounded_mask
from .lobby import coin, ingot, twinkle_star

SIZE = 60


def _tile(inner, outer):
    img = apply_mask(radial(SIZE, SIZE, inner, outer).convert("RGBA"), rounded_mask(SIZE, SIZE, 12))
    c = Canvas(SIZE, SIZE)
    c.d.rounded_rectangle(c.box(1, 1, SIZE - 1, SIZE - 1), radius=c.s(11), outline=GOLD_DARK + (255,), width=int(c.s(3)))
    c.d.rounded_rectangle(c.box(2.5, 2.5, SIZE - 2.5, SIZE - 2.5), radius=c.s(10), outline=GOLD + (255,),
                          width=int(c.s(1.5)))
    img.alpha_composite(c.result())
    return img


def _coins():
    img = Image.new("RGBA", (46, 46), (0, 0, 0, 0))
    for dx, dy in ((2, 18), (18, 20), (10, 2)):
        img.alpha_composite(coin(26), (dx, dy))
    return img


def _horn():
    s = 44
    c = Canvas(s, s)
    c.d.rectangle(c.box(6, 16, 14, 28), fill=(120, 30, 20, 255))
    c.d.polygon(c.pts([(14, 16), (34, 6), (34, 38), (14, 28)]), fill=(200, 50, 30, 255), outline=GOLD_DARK + (255,))
    c.d.ellipse(c.box(31, 6, 38, 38), fill=(250, 200, 80, 255), outline=GOLD_DARK + (255,), width=int(c.s(1)))
    for r in (5, 9):
        c.d.arc(c.box(36 - r, 22 - r * 1.6, 36 + r, 22 + r * 1.6), -50, 50, fill=(255, 250, 220, 255), width=int(c.s(1.5)))
    return c.result()


def _clover():
    s = 44
    c = Canvas(s, s)
    m = s / 2
    for k in range(4):
        a = math.radians(45 + k * 90)
        x, y = m + 9 * math.cos(a), m + 9 * math.sin(a)
        c.d.ellipse(c.box(x - 10, y - 10, x + 10, y + 10), fill=(60, 170, 70, 255), outline=(20, 90, 30, 255),
                    width=int(c.s(1)))
    c.d.line(c.pts([(m, m), (m + 6, s - 2)]), fill=(20, 90, 30, 255), width=int(c.s(3)))
    img = c.result()
    paste_center(img, twinkle_star(18), m, m)
    return img


def prize_picture(prop_id):
    if prop_id in (1, 20):  # chips: a wheel prize and a daily-task reward kind
        img, item = _tile((255, 236, 170), (226, 120, 40)), _coins()
    elif prop_id == 23:  # credit
        img, item = _tile((210, 236, 255), (60, 110, 200)), ingot(42)
    elif prop_id == 224:  # the small horn
        img, item = _tile((255, 226, 200), (200, 70, 60)), _horn()
    else:  # 6076, the wheel's charge
        img, item = _tile((226, 255, 210), (70, 150, 80)), _clover()
    paste_center(img, item, SIZE / 2, SIZE / 2)
    return img


# Every prop id the server's configuration names; TaskCatalog lists the same ones.
PROP_IDS = (1, 20, 23, 224, 6076)


def write_server_files(out):
    for prop_id in PROP_IDS:
        out.png(f"{prop_id}.png", prize_picture(prop_id))
