"""Generated avatars: common/userface/%d.png (plain faces, the landlord and farmer pictures
of both genders), the landlord and farmer badges, and the trustee (robot) avatar."""
import random

from PIL import Image

from .cards import GOLD, GOLD_DARK
from .draw import Canvas, apply_mask, radial, rounded_mask

SIZE = 100
PLAIN_IDS = range(0, 41)  # face ids the lobby and table show from local pictures
LANDLORD_M, FARMER_M, LANDLORD_F, FARMER_F = 113, 114, 115, 116

BACKS = [(86, 150, 210), (230, 150, 70), (120, 180, 110), (190, 110, 170), (90, 170, 170),
         (220, 110, 100), (150, 130, 210), (200, 180, 80)]
SKINS = [(255, 224, 196), (246, 208, 170), (230, 186, 146), (206, 156, 118)]
HAIRS = [(40, 30, 26), (70, 46, 30), (24, 24, 30), (120, 76, 40), (60, 40, 60)]
SHIRTS = [(60, 110, 200), (200, 70, 60), (60, 150, 90), (230, 170, 40), (120, 90, 170), (70, 70, 80)]


def _backdrop(colour):
    base = radial(SIZE, SIZE, tuple(min(255, v + 50) for v in colour), colour, cy=0.35, power=1.2).convert("RGBA")
    return apply_mask(base, rounded_mask(SIZE, SIZE, 16))


def _person(c, female, skin, hair, shirt, long_hair=True, hair_style=0):
    d = c.d
    if female and long_hair:  # hair behind the head and shoulders
        d.rounded_rectangle(c.box(24, 28, 76, 84), radius=c.s(22), fill=hair + (255,))
    d.ellipse(c.box(14, 76, 86, 128), fill=shirt + (255,))  # shoulders
    d.rectangle(c.box(43, 62, 57, 80), fill=skin + (255,))  # neck
    d.ellipse(c.box(28, 26, 72, 74), fill=skin + (255,))  # head
    d.ellipse(c.box(24, 46, 32, 58), fill=skin + (255,))  # ears
    d.ellipse(c.box(68, 46, 76, 58), fill=skin + (255,))
    if female:
        d.chord(c.box(27, 22, 73, 58), start=180, end=360, fill=hair + (255,))
        d.pieslice(c.box(30, 24, 62, 56), start=200, end=300, fill=hair + (255,))
        d.ellipse(c.box(33, 56, 41, 61), fill=(250, 150, 150, 160))
        d.ellipse(c.box(59, 56, 67, 61), fill=(250, 150, 150, 160))
    elif hair_style == 0:  # short hair
        d.chord(c.box(27, 21, 73, 56), start=180, end=360, fill=hair + (255,))
    elif hair_style == 1:  # side parting
        d.chord(c.box(27, 21, 73, 56), start=180, end=360, fill=hair + (255,))
        d.pieslice(c.box(26, 26, 56, 56), start=180, end=270, fill=hair + (255,))
    else:  # crew cut
        d.chord(c.box(29, 23, 71, 48), start=180, end=360, fill=hair + (255,))
    # eyes, brows and a smile
    for x in (39, 61):
        d.ellipse(c.box(x - 3, 47, x + 3, 54), fill=(30, 24, 22, 255))
        d.ellipse(c.box(x - 1, 48, x + 1, 50), fill=(255, 255, 255, 255))
        d.line(c.pts([(x - 5, 43), (x + 4, 42)]), fill=hair + (255,), width=c.s(2))
    d.arc(c.box(41, 54, 59, 67), start=20, end=160, fill=(150, 50, 50, 255), width=c.s(2))


def _landlord_hat(c, cx=50, top=10, w=56):
    """Round rich man's cap: red crown, gold brim, gold button."""
    d = c.d
    d.chord(c.box(cx - w / 2 + 6, top + 4, cx + w / 2 - 6, top + 44), start=180, end=360, fill=(190, 24, 30, 255))
    d.rounded_rectangle(c.box(cx - w / 2, top + 20, cx + w / 2, top + 30), radius=c.s(5), fill=GOLD + (255,),
                        outline=GOLD_DARK + (255,), width=c.s(1))
    d.ellipse(c.box(cx - 5, top - 1, cx + 5, top + 9), fill=GOLD + (255,), outline=GOLD_DARK + (255,), width=c.s(1))
    d.ellipse(c.box(cx - 4, top + 21, cx + 4, top + 29), fill=(40, 160, 90, 255))  # jade stone on the brim


def _straw_hat(c, cx=50, top=8, w=76):
    d = c.d
    d.ellipse(c.box(cx - w / 2, top + 22, cx + w / 2, top + 36), fill=(222, 184, 110, 255),
              outline=(150, 110, 50, 255), width=c.s(1))
    d.polygon(c.pts([(cx - 20, top + 29), (cx, top), (cx + 20, top + 29)]), fill=(234, 198, 122, 255),
              outline=(150, 110, 50, 255))
    d.line(c.pts([(cx - 17, top + 25), (cx + 17, top + 25)]), fill=(170, 60, 40, 255), width=c.s(3))


def plain_face(face_id):
    rnd = random.Random(1000 + face_id)  # fixed per id: the same face every time
    female = face_id % 2 == 1
    img = _backdrop(BACKS[face_id % len(BACKS)])
    c = Canvas(SIZE, SIZE)
    _person(c, female, rnd.choice(SKINS), rnd.choice(HAIRS), rnd.choice(SHIRTS),
            long_hair=rnd.random() < 0.8, hair_style=rnd.randrange(3))
    img.alpha_composite(apply_mask(c.result(), rounded_mask(SIZE, SIZE, 16)))
    return img


def role_face(landlord, female):
    img = _backdrop((200, 150, 60) if landlord else (110, 160, 90))
    c = Canvas(SIZE, SIZE)
    shirt = (170, 30, 34) if landlord else (60, 100, 170)
    _person(c, female, SKINS[1], HAIRS[0], shirt, long_hair=True, hair_style=0)
    if landlord:
        d = c.d  # gold trim on the robe
        d.line(c.pts([(50, 80), (50, 100)]), fill=GOLD + (255,), width=c.s(3))
        _landlord_hat(c)
    else:
        _straw_hat(c)
    img.alpha_composite(apply_mask(c.result(), rounded_mask(SIZE, SIZE, 16)))
    return img


def badge(landlord):
    """game/landlord.png / game/farmer.png: the hat alone on a round plate, 48 x 48."""
    c = Canvas(48, 48)
    plate = (250, 220, 140) if landlord else (190, 220, 170)
    c.d.ellipse(c.box(1, 1, 47, 47), fill=GOLD_DARK + (255,) if landlord else (90, 120, 70, 255))
    c.d.ellipse(c.box(3, 3, 45, 45), fill=plate + (255,))
    if landlord:
        _landlord_hat(c, cx=24, top=8, w=38)
    else:
        _straw_hat(c, cx=24, top=7, w=42)
    return c.result()


def robot():
    """game/trustee_1.png: the face shown while the machine plays for a seat."""
    img = _backdrop((90, 110, 140))
    c = Canvas(SIZE, SIZE)
    d = c.d
    d.line(c.pts([(50, 14), (50, 26)]), fill=(200, 200, 210, 255), width=c.s(3))
    d.ellipse(c.box(45, 8, 55, 18), fill=(240, 80, 60, 255))
    d.rounded_rectangle(c.box(22, 26, 78, 74), radius=c.s(12), fill=(210, 216, 228, 255),
                        outline=(110, 116, 130, 255), width=c.s(2))
    for x in (38, 62):
        d.ellipse(c.box(x - 7, 40, x + 7, 54), fill=(40, 200, 240, 255), outline=(30, 80, 110, 255), width=c.s(2))
    d.rounded_rectangle(c.box(36, 60, 64, 66), radius=c.s(3), fill=(90, 96, 110, 255))
    d.ellipse(c.box(18, 78, 82, 120), fill=(150, 160, 178, 255))
    img.alpha_composite(apply_mask(c.result(), rounded_mask(SIZE, SIZE, 16)))
    return img


def write_all(out):
    for face_id in PLAIN_IDS:
        out.png(f"common/userface/{face_id}.png", plain_face(face_id))
    out.png(f"common/userface/{LANDLORD_M}.png", role_face(True, False))
    out.png(f"common/userface/{FARMER_M}.png", role_face(False, False))
    out.png(f"common/userface/{LANDLORD_F}.png", role_face(True, True))
    out.png(f"common/userface/{FARMER_F}.png", role_face(False, True))
    out.png("game/landlord.png", badge(True))
    out.png("game/farmer.png", badge(False))
    out.png("game/trustee_1.png", robot())
