"""Dialog frames: the message box window, the toast and loading backgrounds, the spinner
placeholder for downloaded pictures, and the guide's frame."""
import math

from PIL import Image

from .atlas import write_atlas
from .cards import GOLD, GOLD_DARK
from .draw import SS, Canvas, apply_mask, rounded_mask, shadow, vgradient


def framed_panel(w, h, r, top, bottom, rim=GOLD, rim_dark=GOLD_DARK, rim_w=4, alpha=255):
    c = Canvas(w - 6, h - 6)
    iw, ih = w - 6, h - 6
    c.d.rounded_rectangle(c.box(0, 0, iw, ih), radius=c.s(r), fill=rim_dark + (255,))
    c.d.rounded_rectangle(c.box(1, 1, iw - 1, ih - 1), radius=c.s(r - 1), fill=rim + (255,))
    body = c.result()
    inner = apply_mask(vgradient(iw - 2 * rim_w, ih - 2 * rim_w, top, bottom),
                       rounded_mask(iw - 2 * rim_w, ih - 2 * rim_w, max(2, r - rim_w)))
    body.alpha_composite(inner, (rim_w, rim_w))
    if alpha != 255:
        body.putalpha(body.split()[3].point(lambda v: v * alpha // 255))
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(body, (3, 2))
    return shadow(out, radius=3, offset=(0, 2), alpha=120)


def message_window():
    """window5.png: dark wine panel with a gold rim and a lighter title band (white text reads on it)."""
    w, h = 560, 300
    img = framed_panel(w, h, 18, (122, 36, 30), (70, 18, 16), rim_w=5)
    band = Canvas(w - 40, 56)
    band.d.rounded_rectangle(band.box(0, 0, w - 40, 56), radius=band.s(12), fill=(160, 52, 38, 255))
    band.d.line([(band.s(20), band.s(54)), (band.s(w - 60), band.s(54))], fill=GOLD + (200,), width=band.s(1))
    img.alpha_composite(band.result(), (20, 14))
    return img


def toast_background():
    return framed_panel(420, 110, 16, (40, 34, 30), (22, 18, 16), rim=(200, 160, 70), rim_w=2, alpha=225)


def loading_background():
    return framed_panel(300, 170, 18, (36, 60, 44), (18, 34, 24), rim_w=3, alpha=235)


def spinner():
    """common/sloading.png: twelve spokes fading round, the picture that spins while a face downloads."""
    w = h = 48
    c = Canvas(w, h)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        alpha = int(60 + 195 * i / 11)
        x0, y0 = 24 + 10 * math.cos(a), 24 + 10 * math.sin(a)
        x1, y1 = 24 + 20 * math.cos(a), 24 + 20 * math.sin(a)
        c.d.line([c.pts([(x0, y0)])[0], c.pts([(x1, y1)])[0]], fill=(255, 255, 255, alpha), width=c.s(4))
    return c.result()


def guide_clip():
    """common/Clip.png: 128 x 128, a rounded gold ring within a 10-point rim, clear inside:
    stencil of the guide's hole (its box is the hole) and, sliced at 10 points, the frame
    round it; the framed button shows through."""
    c = Canvas(128, 128)
    c.d.rounded_rectangle(c.box(0, 0, 128, 128), radius=c.s(10), fill=(255, 236, 150, 255))
    c.d.rounded_rectangle(c.box(2, 2, 126, 126), radius=c.s(8), fill=(255, 255, 255, 255))
    c.d.rounded_rectangle(c.box(5, 5, 123, 123), radius=c.s(6), fill=(0, 0, 0, 0))
    return c.result()


def write_all(out):
    write_atlas(out, "img.plist", [("window5.png", message_window()), ("toast_bg.png", toast_background())],
                width=1024)
    out.png("common/toastbg.png", toast_background())
    out.png("common/loadingbg.png", loading_background())
    out.png("common/sloading.png", spinner())
    out.png("common/Clip.png", guide_clip())
