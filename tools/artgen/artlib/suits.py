"""The four suit shapes, drawn as smooth polygons. Suit index = card colour:
0 diamonds, 1 clubs, 2 hearts, 3 spades (0 and 2 red, 1 and 3 black)."""
import math

from PIL import Image, ImageDraw

from .draw import SS

RED = (206, 22, 34)
BLACK = (24, 24, 28)
SUIT_COLOURS = [RED, BLACK, RED, BLACK]


def _heart_points(cx, cy, size, flip=False, n=120):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        # curve spans x -16..16, y -17..12; normalise to a size x size box
        nx = x / 32.0
        ny = -(y + 2.5) / 29.0
        if flip:
            ny = -ny
        pts.append((cx + nx * size, cy + ny * size))
    return pts


def _mask(suit, w, h):
    """Alpha mask of one suit filling a w x h box (supersampled size)."""
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    s = min(w, h)
    cx, cy = w / 2, h / 2
    if suit == 0:  # diamond, sides slightly pinched
        pts = []
        n = 30
        corners = [(cx, 0), (cx + s * 0.40, cy), (cx, h), (cx - s * 0.40, cy)]
        for k in range(4):
            (x0, y0), (x1, y1) = corners[k], corners[(k + 1) % 4]
            for i in range(n):
                t = i / n
                x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
                bend = math.sin(math.pi * t) * s * 0.05
                pts.append((x + (cx - x) * bend / s * 2, y + (cy - y) * bend / s * 2))
        d.polygon(pts, fill=255)
    elif suit == 2:  # heart
        d.polygon(_heart_points(cx, cy + s * 0.02, s * 0.98), fill=255)
    elif suit == 3:  # spade: an upside-down heart and a flared stem
        d.polygon(_heart_points(cx, cy - s * 0.08, s * 0.92, flip=True), fill=255)
        d.polygon([(cx, cy + s * 0.05), (cx + s * 0.20, h), (cx - s * 0.20, h)], fill=255)
    else:  # club: three balls and a flared stem
        r = s * 0.225
        for bx, by in [(cx, r + s * 0.01), (cx - s * 0.255, cy + s * 0.07), (cx + s * 0.255, cy + s * 0.07)]:
            d.ellipse([bx - r, by - r, bx + r, by + r], fill=255)
        d.polygon([(cx, cy - s * 0.05), (cx - s * 0.08, cy + s * 0.05), (cx + s * 0.08, cy + s * 0.05)], fill=255)
        d.rectangle([cx - s * 0.05, cy - s * 0.1, cx + s * 0.05, cy + s * 0.25], fill=255)
        d.polygon([(cx, cy + s * 0.10), (cx + s * 0.20, h), (cx - s * 0.20, h)], fill=255)
    return m


def suit_image(suit, w, h, colour=None):
    """RGBA picture of a suit, w x h, with a faint highlight for depth."""
    colour = colour or SUIT_COLOURS[suit]
    big = _mask(suit, w * SS, h * SS)
    mask = big.resize((w, h), Image.LANCZOS)
    img = Image.new("RGBA", (w, h), colour + (255,))
    img.putalpha(mask)
    return img
