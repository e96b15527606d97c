"""Full-screen backgrounds at the 800 x 480 design size: the green felt table, the lobby
and the start scene."""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .draw import SS, radial

W, H = 800, 480


def felt_noise(w, h, seed, amount):
    """Fine fibre noise, fixed by the seed so regeneration gives the same bytes."""
    rnd = random.Random(seed)
    small = Image.new("L", (w // 2, h // 2))
    small.putdata([128 + int(rnd.gauss(0, amount)) for _ in range(small.size[0] * small.size[1])])
    return small.resize((w, h), Image.BICUBIC).filter(ImageFilter.GaussianBlur(0.6))


def add_noise(img, noise):
    rgb = img.convert("RGB")
    grey = Image.merge("RGB", (noise, noise, noise))
    return Image.blend(rgb, ImageChops.overlay(rgb, grey), 0.5)


def table(w=W, h=H):
    img = radial(w, h, (34, 128, 72), (8, 52, 28), cy=0.45, power=1.8)
    img = add_noise(img, felt_noise(w, h, 7, 10))
    over = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(over)
    # the table's printed ring and a thin gold line around it
    d.ellipse([w * 0.14 * SS, h * 0.16 * SS, w * 0.86 * SS, h * 0.80 * SS], outline=(120, 200, 140, 60), width=3 * SS)
    d.ellipse([w * 0.12 * SS, h * 0.13 * SS, w * 0.88 * SS, h * 0.83 * SS], outline=(230, 190, 90, 40), width=2 * SS)
    img = img.convert("RGBA")
    img.alpha_composite(over.resize((w, h), Image.LANCZOS))
    img.alpha_composite(_table_mark(w, h))
    img.alpha_composite(_edge_shade(w, h))
    return img.convert("RGB")


def _table_mark(w, h):
    """The game's name printed faintly into the felt, under where the cards land."""
    from . import fonts
    from .draw import paste_center, text_image
    mark = text_image("斗地主", fonts.font(fonts.CJK, 84), (255, 255, 255, 255), stroke=2,
                      stroke_fill=(255, 255, 255, 255))
    tinted = Image.new("RGBA", mark.size, (190, 255, 210, 0))
    tinted.putalpha(mark.split()[3].point(lambda v: v * 14 // 255))
    over = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    paste_center(over, tinted, w / 2, h * 0.47)
    return over


def _edge_shade(w, h):
    """A soft darkening towards the screen's edges, so the middle of the table reads lit."""
    lit = Image.new("L", (w, h), 0)
    ImageDraw.Draw(lit).ellipse([-w * 0.12, -h * 0.2, w * 1.12, h * 1.2], fill=255)
    lit = lit.filter(ImageFilter.GaussianBlur(70))
    shade = Image.new("RGBA", (w, h), (0, 14, 4, 0))
    shade.putalpha(ImageChops.invert(lit).point(lambda v: v * 140 // 255))
    return shade


def lattice(w, h, colour, cell):
    over = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(over)
    for k in range(-h, w + h, cell):
        d.line([(k, 0), (k + h, h)], fill=colour, width=1)
        d.line([(k + h, 0), (k, h)], fill=colour, width=1)
    return over


def lobby(w=W, h=H):
    img = radial(w, h, (176, 48, 36), (70, 12, 14), cy=0.35, power=1.5).convert("RGBA")
    img.alpha_composite(lattice(w, h, (255, 200, 110, 22), 28))
    band = Image.new("RGBA", (w, 70), (40, 8, 8, 150))
    img.alpha_composite(band, (0, 0))
    ImageDraw.Draw(img).line([(0, 70), (w, 70)], fill=(230, 180, 80, 200), width=2)
    return img.convert("RGB")


def start(w=W, h=H):
    img = radial(w, h, (210, 70, 40), (80, 14, 12), cy=0.42, power=1.3).convert("RGBA")
    rays = Image.new("RGBA", (w * 2, h * 2), (0, 0, 0, 0))
    d = ImageDraw.Draw(rays)
    cx, cy = w, h * 0.84
    for i in range(24):
        a0, a1 = math.radians(i * 15), math.radians(i * 15 + 7)
        r = w * 3
        d.polygon([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))],
                  fill=(255, 210, 120, 18))
    img.alpha_composite(rays.resize((w, h), Image.LANCZOS))
    return img.convert("RGB")


def write_all(out):
    out.png("game/gamebg.png", table())
    out.png("lobby/lobbybg.png", lobby())
    out.png("common/startbg.png", start())
