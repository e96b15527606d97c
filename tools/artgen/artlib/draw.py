"""Small drawing helpers: supersampled canvases, gradients, rounded boxes, fitted text."""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4  # supersampling factor for anti-aliased shapes


class Canvas:
    """An RGBA picture drawn at SS times its size and reduced at the end."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), fill)
        self.d = ImageDraw.Draw(self.img)

    def s(self, v):
        return v * SS

    def box(self, x0, y0, x1, y1):
        return [x0 * SS, y0 * SS, x1 * SS, y1 * SS]

    def pts(self, points):
        return [(x * SS, y * SS) for x, y in points]

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vgradient(w, h, top, bottom):
    """Vertical gradient picture (RGBA) from top colour to bottom colour."""
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        col.putpixel((0, y), lerp(top, bottom, y / max(1, h - 1)) + (() if len(top) == 4 else (255,)))
    return col.resize((w, h))


def radial(w, h, inner, outer, cx=0.5, cy=0.5, power=1.6):
    """Radial gradient (RGB) from inner at (cx, cy) to outer at the corners."""
    small_w, small_h = max(2, w // 4), max(2, h // 4)
    img = Image.new("RGB", (small_w, small_h))
    px = img.load()
    maxd = math.hypot(max(cx, 1 - cx), max(cy, 1 - cy))
    for y in range(small_h):
        for x in range(small_w):
            d = math.hypot(x / (small_w - 1) - cx, (y / (small_h - 1) - cy) * h / w * (w / h)) / maxd
            px[x, y] = lerp(inner, outer, min(1.0, d ** power))
    return img.resize((w, h), Image.BICUBIC)


def rounded_mask(w, h, r):
    c = Canvas(w, h, (0, 0, 0, 0))
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(r), fill=(255, 255, 255, 255))
    return c.result().split()[3]


def apply_mask(img, mask):
    out = img.copy()
    alpha = ImageChops.multiply(out.split()[3], mask)
    out.putalpha(alpha)
    return out


def shadow(img, radius=3, offset=(0, 2), alpha=110):
    """The picture on top of a soft dark shadow of itself, same size (the shadow is clipped)."""
    a = img.split()[3].point(lambda v: v * alpha // 255)
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sh.putalpha(a)
    sh = sh.filter(ImageFilter.GaussianBlur(radius))
    base = Image.new("RGBA", img.size, (0, 0, 0, 0))
    base.alpha_composite(sh, offset)
    base.alpha_composite(img)
    return base


def text_image(text, fnt, fill, stroke=0, stroke_fill=None):
    """Tight RGBA picture of a text."""
    bbox = fnt.getbbox(text, stroke_width=stroke)
    w, h = bbox[2] - bbox[0], bbox[3] - bbox[1]
    img = Image.new("RGBA", (w + 2, h + 2), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((1 - bbox[0], 1 - bbox[1]), text, font=fnt, fill=fill,
                             stroke_width=stroke, stroke_fill=stroke_fill or fill)
    return img.crop(img.getbbox()) if img.getbbox() else img


def fit(img, w, h, allow_squeeze=True, squeeze=0.7):
    """Scale a picture into w x h keeping its aspect; a picture too wide may be squeezed
    horizontally (to squeeze times its natural width) before it is made smaller."""
    iw, ih = img.size
    sy = h / ih
    sx = sy
    if iw * sx > w:
        sx = max(w / iw, sy * squeeze) if allow_squeeze else w / iw
        if iw * sx > w + 0.5:
            sx = sy = min(w / iw, h / ih)
        elif not allow_squeeze:
            sy = sx
    return img.resize((max(1, int(round(iw * sx))), max(1, int(round(ih * sy)))), Image.LANCZOS)


def paste_center(dst, src, cx, cy):
    dst.alpha_composite(src, (int(round(cx - src.size[0] / 2)), int(round(cy - src.size[1] / 2))))


def tint_alpha(mask, colour):
    """A solid colour picture with the given alpha mask."""
    img = Image.new("RGBA", mask.size, colour[:3] + (255,))
    img.putalpha(mask)
    return img
