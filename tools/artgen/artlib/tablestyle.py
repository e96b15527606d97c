"""Shared look of the table screens: gradient title lettering with a dark rim, dark
translucent tip pills, bursts and glows, and small PNGs (palette where it costs nothing).

No write_all here: the table modules (table.py, table_anim.py, laza.py) use these."""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, features

from . import fonts
from .atlas import pack, plist_text
from .cards import GOLD, GOLD_DARK
from .draw import SS, Canvas, paste_center, vgradient

RED = (196, 28, 34)
WINE = (110, 20, 18)
CREAM = (255, 244, 214)

# lettering presets: (gradient top, gradient bottom, rim, outer rim)
GOLD_TITLE = ((255, 248, 196), (246, 170, 30), (132, 52, 8), (60, 18, 4))
RED_TITLE = ((255, 180, 140), (214, 30, 24), (255, 236, 170), (90, 10, 8))
BLUE_TITLE = ((226, 244, 255), (92, 170, 236), (18, 56, 110), (8, 24, 52))
GREY_TITLE = ((244, 244, 244), (170, 176, 186), (60, 64, 74), (24, 26, 32))
GREEN_TITLE = ((236, 255, 210), (110, 206, 80), (26, 80, 20), (10, 34, 8))
PURPLE_TITLE = ((246, 222, 255), (168, 82, 226), (56, 12, 92), (24, 4, 40))


def _text_mask(text, fnt, stroke, pad):
    bbox = fnt.getbbox(text, stroke_width=stroke)
    w, h = bbox[2] - bbox[0] + 2 * pad, bbox[3] - bbox[1] + 2 * pad
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text((pad - bbox[0], pad - bbox[1]), text, font=fnt, fill=255,
                              stroke_width=stroke, stroke_fill=255)
    return mask


def lettering(text, size, style=GOLD_TITLE, rim=0.10, outer=0.07, bold=0.05, drop=True, latin=False):
    """Bold title lettering `size` points high: gradient face, light rim, dark outer rim and
    a soft drop shadow. Returns a tight RGBA picture."""
    top, bottom, rim_col, outer_col = style
    px = int(size * SS)
    fnt = fonts.font(fonts.LATIN_BOLD if latin else fonts.CJK, px)
    b, r, o = int(px * bold), int(px * (bold + rim)), int(px * (bold + rim + outer))
    pad = o + int(px * 0.12)
    full = _text_mask(text, fnt, o, pad - o)
    mid = _text_mask(text, fnt, r, pad - r)
    core = _text_mask(text, fnt, b, pad - b)
    size_ = full.size
    mid = mid.crop((0, 0) + size_) if mid.size != size_ else mid
    core = core.crop((0, 0) + size_) if core.size != size_ else core
    img = Image.new("RGBA", size_, (0, 0, 0, 0))
    if drop:
        sh = Image.new("RGBA", size_, (0, 0, 0, 0))
        sh.putalpha(full.point(lambda v: v * 150 // 255))
        sh = sh.filter(ImageFilter.GaussianBlur(px * 0.05))
        img.alpha_composite(sh, (0, int(px * 0.05)))
    img.alpha_composite(_solid(outer_col, full))
    img.alpha_composite(_solid(rim_col, mid))
    box = core.getbbox() or (0, 0) + size_
    grad = Image.new("RGBA", size_, (0, 0, 0, 0))
    g = vgradient(size_[0], box[3] - box[1], top, bottom)
    grad.paste(g, (0, box[1]))
    grad.putalpha(core)
    img.alpha_composite(grad)
    # a thin gloss over the upper third of the face
    gloss = Image.new("L", size_, 0)
    gh = box[1] + (box[3] - box[1]) * 0.38
    ImageDraw.Draw(gloss).rectangle([0, box[1], size_[0], gh], fill=70)
    img.alpha_composite(_solid((255, 255, 255), ImageChops.multiply(gloss, core)))
    out = img.resize((max(1, size_[0] // SS), max(1, size_[1] // SS)), Image.LANCZOS)
    return out.crop(out.getbbox()) if out.getbbox() else out


def _solid(colour, mask):
    layer = Image.new("RGBA", mask.size, tuple(colour[:3]) + (255,))
    layer.putalpha(mask)
    return layer


def pill(w, h, fill=(16, 14, 12, 200), rim=(214, 170, 72, 230), rim_w=1.5, r=None):
    """A dark translucent rounded bar with a thin gold rim: the ground of table tips."""
    r = h / 2 if r is None else r
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0.5, 0.5, w - 0.5, h - 0.5), radius=c.s(r), fill=rim)
    c.d.rounded_rectangle(c.box(0.5 + rim_w, 0.5 + rim_w, w - 0.5 - rim_w, h - 0.5 - rim_w),
                          radius=c.s(max(1, r - rim_w)), fill=fill)
    return c.result()


def tip(text, w, h, size=20, colour=(255, 236, 170)):
    """A pill with a centred Chinese line, e.g. the 'no card can beat' notice."""
    img = pill(w, h)
    fnt = fonts.font(fonts.CJK, size * SS)
    from .draw import fit, text_image
    glyph = text_image(text, fnt, colour + (255,), stroke=SS // 2, stroke_fill=colour + (255,))
    paste_center(img, fit(glyph, w - h, h * 0.62), w / 2, h / 2)
    return img


def burst(w, h, rays, colour, inner=0.18, alpha=200, rot=0.0):
    """A star of soft rays from the centre (behind titles)."""
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    rr = max(w, h) * 0.5
    for i in range(rays):
        a = math.radians(rot + i * 360 / rays)
        half = math.radians(360 / rays * 0.3)
        pts = [(cx + math.cos(a - half) * rr * inner, cy + math.sin(a - half) * rr * inner),
               (cx + math.cos(a) * rr * (1.0 if i % 2 == 0 else 0.75), cy + math.sin(a) * rr * (1.0 if i % 2 == 0 else 0.75)),
               (cx + math.cos(a + half) * rr * inner, cy + math.sin(a + half) * rr * inner)]
        c.d.polygon(c.pts(pts), fill=tuple(colour[:3]) + (alpha,))
    core = rr * max(inner, 0.12)
    c.d.ellipse(c.box(cx - core, cy - core, cx + core, cy + core), fill=tuple(colour[:3]) + (alpha,))
    img = c.result().filter(ImageFilter.GaussianBlur(1.2))
    return radial_fade(img, power=2.2)


def radial_fade(img, power=1.4):
    """Fades a picture's alpha towards its edges (an ellipse)."""
    w, h = img.size
    mask = Image.new("L", (w, h), 0)
    px = mask.load()
    for y in range(h):
        for x in range(w):
            d = math.hypot((x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1)
            px[x, y] = int(255 * max(0.0, 1 - d) ** (1 / power)) if d < 1 else 0
    out = img.copy()
    out.putalpha(ImageChops.multiply(img.split()[3], mask))
    return out


def glow(w, h, colour, alpha=220):
    """A soft round glow."""
    img = Image.new("RGBA", (w, h), tuple(colour[:3]) + (0,))
    mask = Image.new("L", (w, h), 0)
    px = mask.load()
    for y in range(h):
        for x in range(w):
            d = math.hypot((x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1)
            px[x, y] = int(alpha * max(0.0, 1 - d) ** 1.8) if d < 1 else 0
    img.putalpha(mask)
    return img


def sparkle(size, colour=(255, 246, 200)):
    """A four-pointed twinkle."""
    c = Canvas(size, size)
    m = size / 2
    t = size * 0.09
    c.d.polygon(c.pts([(m, 0), (m + t, m - t), (size, m), (m + t, m + t), (m, size), (m - t, m + t), (0, m),
                       (m - t, m - t)]), fill=tuple(colour) + (255,))
    img = c.result()
    base = glow(size, size, colour, 150)
    base.alpha_composite(img)
    return base


def star(size, fill=GOLD, rim=GOLD_DARK):
    c = Canvas(size, size)
    pts = []
    for i in range(10):
        r = size * (0.48 if i % 2 == 0 else 0.2)
        a = math.radians(-90 + i * 36)
        pts.append((size / 2 + r * math.cos(a), size / 2 + r * math.sin(a)))
    c.d.polygon(c.pts(pts), fill=rim + (255,))
    inner = [(size / 2 + (x - size / 2) * 0.78, size / 2 + (y - size / 2) * 0.78) for x, y in pts]
    c.d.polygon(c.pts(inner), fill=fill + (255,))
    return c.result()


def coin(size):
    """A gold coin with a square hole, the table's money sign."""
    c = Canvas(size, size)
    d = c.d
    d.ellipse(c.box(0.5, 0.5, size - 0.5, size - 0.5), fill=GOLD_DARK + (255,))
    d.ellipse(c.box(1.5, 1.5, size - 1.5, size - 1.5), fill=(250, 206, 70, 255))
    d.ellipse(c.box(size * 0.2, size * 0.2, size * 0.8, size * 0.8), outline=GOLD_DARK + (255,), width=c.s(1))
    h = size * 0.13
    d.rectangle(c.box(size / 2 - h, size / 2 - h, size / 2 + h, size / 2 + h), fill=GOLD_DARK + (255,))
    return c.result()


def small_png(img, max_error=2.0):
    """The picture as a 256-colour palette picture when that changes it by at most
    `max_error` on average per channel and never bands it visibly (premultiplied, 99.5 %
    of the pixels within 24 levels), else unchanged."""
    if img.mode != "RGBA":
        img = img.convert("RGBA")
    if img.size[0] * img.size[1] < 64:
        return img
    method = Image.Quantize.LIBIMAGEQUANT if features.check("libimagequant") else Image.Quantize.FASTOCTREE
    q = img.quantize(colors=256, method=method, dither=Image.Dither.FLOYDSTEINBERG)
    mean, tail = _premultiplied_error(img, q.convert("RGBA"))
    if mean <= max_error and tail <= 24:
        return q
    return img


def _premultiplied_error(a, b):
    """Mean error per channel, and the error that 99.5 % of the pixels stay within."""
    def pm(img):
        r, g, bl, al = img.split()
        return [ImageChops.multiply(ch, al) for ch in (r, g, bl)] + [al]
    pixels = max(1, a.size[0] * a.size[1])
    total = 0.0
    worst = None
    for ca, cb in zip(pm(a), pm(b)):
        diff = ImageChops.difference(ca, cb)
        hist = diff.histogram()
        total += sum(i * n for i, n in enumerate(hist)) / pixels
        worst = diff if worst is None else ImageChops.lighter(worst, diff)
    hist = worst.histogram()
    seen, tail = 0, 0
    for level, n in enumerate(hist):
        seen += n
        if seen >= pixels * 0.995:
            tail = level
            break
    return total / 4, tail


def save(out, rel, img, max_error=2.0):
    out.png(rel, small_png(img, max_error))


def save_atlas(out, plist_path, frames, width=512, max_error=2.0):
    """Like atlas.write_atlas, with the texture made small where it costs nothing."""
    names = [n for n, _ in frames]
    if len(set(names)) != len(names):
        raise SystemExit(f"artgen: duplicate frame names in {plist_path}")
    tex, placed = pack(frames, width)
    png_path = plist_path[:-len(".plist")] + ".png"
    out.png(png_path, small_png(tex, max_error))
    out.text(plist_path, plist_text(placed, png_path.rsplit("/", 1)[-1], tex.size))
    return tex, placed
