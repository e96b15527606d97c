"""The wildcard reveal's frame "lazak" (game/laza/lazak.png): a slot-machine cabinet around
the window where the reel of rank cards turns.

It fits the reveal layout "laza_active.json" (written by tools/layouts/make_laza_active.py):
the frame is 240 x 256 and centred at (400, 262); the reel's clipping window "panel_lz" is
one card (104 x 136) at (348, 182), i.e. x 68..172 and y 48..184 from the frame's bottom
left; the title label sits at (120, 228) in the frame, so the top band carries no text."""
from PIL import Image

from .cards import CARD_H, CARD_W, GOLD, GOLD_DARK
from .dialogs import framed_panel
from .draw import Canvas, paste_center
from . import tablestyle as ts

FRAME_W, FRAME_H = 240, 256
WINDOW = (68, 48, 68 + CARD_W, 48 + CARD_H)  # x0, y0, x1, y1 from the bottom left, y up
TITLE_Y = 228  # the layout's title label, from the bottom


def iw(c, v):
    return max(1, int(round(c.s(v))))


def _top(y):
    """A y from the frame's bottom as a picture row from its top."""
    return FRAME_H - y


def lazak():
    w, h = FRAME_W, FRAME_H
    img = framed_panel(w, h, 24, (204, 42, 34), (108, 14, 14), rim_w=6)
    c = Canvas(w, h)
    d = c.d
    warm, bright = (255, 190, 60, 255), (255, 244, 180, 255)
    for i in range(7):  # bulbs along the top and bottom rims
        x = 24 + i * (w - 48) / 6
        for y in (10, h - 13):
            d.ellipse(c.box(x - 4, y - 4, x + 4, y + 4), fill=bright if i % 2 == 0 else warm)
    for k in range(5):  # and down the sides
        y = 46 + k * 40
        for x in (10, w - 13):
            d.ellipse(c.box(x - 4, y - 4, x + 4, y + 4), fill=warm if k % 2 == 0 else bright)
    # the title band behind the layout's label
    ty = _top(TITLE_Y)
    d.rounded_rectangle(c.box(40, ty - 16, w - 40, ty + 16), radius=c.s(12), fill=GOLD_DARK + (255,))
    d.rounded_rectangle(c.box(42, ty - 14, w - 42, ty + 14), radius=c.s(10), fill=(70, 10, 12, 255))
    # the window: gold rim just outside the reel's clip, dark well inside
    x0, x1 = WINDOW[0], WINDOW[2]
    y0, y1 = _top(WINDOW[3]), _top(WINDOW[1])
    d.rounded_rectangle(c.box(x0 - 8, y0 - 8, x1 + 8, y1 + 8), radius=c.s(14), fill=GOLD_DARK + (255,))
    d.rounded_rectangle(c.box(x0 - 6, y0 - 6, x1 + 6, y1 + 6), radius=c.s(12), fill=GOLD + (255,))
    d.rounded_rectangle(c.box(x0 - 2, y0 - 2, x1 + 2, y1 + 2), radius=c.s(8), fill=(24, 8, 10, 255))
    cy = (y0 + y1) / 2  # pointers either side
    d.polygon(c.pts([(x0 - 24, cy - 10), (x0 - 10, cy), (x0 - 24, cy + 10)]), fill=GOLD + (255,))
    d.polygon(c.pts([(x1 + 24, cy - 10), (x1 + 10, cy), (x1 + 24, cy + 10)]), fill=GOLD + (255,))
    img.alpha_composite(c.result())
    img.alpha_composite(ts.glow(x1 - x0, y1 - y0, (150, 60, 200), 110), (x0, y0))
    return img


def contact_sheet(root):
    """The reveal as the layout stacks it: the frame, a card of the reel in the window with
    its 68 x 72 rank picture, and the title (out/artgen/laza.png)."""
    import os

    from . import fonts

    def pic(rel):
        return Image.open(os.path.join(root, "Resources", rel)).convert("RGBA")

    from .cards import card_face
    frame = pic("game/laza/lazak.png")
    sheet = Image.new("RGBA", (2 * FRAME_W + 30, FRAME_H + 20), (20, 92, 52, 255))
    for col, rank in enumerate((9, 7)):
        base = frame.copy()
        card = card_face()
        paste_center(card, pic(f"game/card/h{rank}.png").resize((68, 72), Image.LANCZOS), CARD_W / 2, CARD_H / 2)
        base.alpha_composite(card, (WINDOW[0], _top(WINDOW[3])))
        title = ts.lettering("本局癞子", 20, ts.GOLD_TITLE, drop=False) if col else None
        if title is None:
            from .draw import text_image
            title = text_image("本局癞子", fonts.font(fonts.CJK, 24), (255, 214, 90, 255))
        paste_center(base, title, FRAME_W / 2, _top(TITLE_Y))
        sheet.alpha_composite(base, (10 + col * (FRAME_W + 10), 10))
    return sheet


def write_all(out):
    ts.save(out, "game/laza/lazak.png", lazak())
