"""The card recorder at the table: its panel "game_cardrecord.json" (fifteen counters under
the ranks A..K and the two jokers, on a cream strip), the recorder button's tip and the
privilege offer's widgets that "game.json" carries (see recorder_widgets)."""
from . import fonts
from .draw import SS, Canvas, fit, paste_center, text_image
from .tablestyle import pill, save, tip

RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "小", "大"]
CELL = 30
STRIP = (CELL * len(RANKS) + 20, 58)
# Under the top bar, between the opponents' heads.
STRIP_AT = (400, 406)  # under the top bar, clear of the bottom-card slots
HEADER_Y = 16   # from the top of the strip, in pixels
COUNT_Y = 16    # from the bottom of the strip, in design points
BG = "game/record/cardrecord_bg.png"
TIP = "game/record/privilege_tips.png"
CLOCK_BG = "game/record/cardrec_clock.png"
OFFER_BG = "game/record/privilege_bg.png"


def strip():
    w, h = STRIP
    img = pill(w, h, fill=(255, 244, 214, 235), rim=(214, 170, 72, 255), rim_w=2, r=10)
    c = Canvas(w, h)
    for i in range(1, len(RANKS)):
        x = 10 + CELL * i
        c.d.line([(x * SS, 6 * SS), (x * SS, (h - 6) * SS)], fill=(190, 160, 110, 160), width=SS)
    lines = c.result()
    img.alpha_composite(lines)
    for i, rank in enumerate(RANKS):
        joker = i >= 13
        face = fonts.font(fonts.CJK if joker else fonts.LATIN_BOLD, 16 * SS)
        colour = (176, 24, 24, 255) if joker else (60, 40, 24, 255)
        glyph = text_image(rank, face, colour)
        paste_center(img, fit(glyph, CELL - 6, 18), 10 + CELL * i + CELL / 2, HEADER_Y)
    return img


def clock_bg():
    return pill(110, 30)


def offer_bg():
    return pill(420, 220, fill=(40, 18, 14, 235), r=18)


def recorder_layout():
    from .table_layout import label, panel, image
    w, h = STRIP
    labels = [label("lab_%d" % i, "4", (10 + CELL * i + CELL / 2, COUNT_Y), size=18,
                    color=[255, 0, 0]) for i in range(len(RANKS))]
    strip_panel = panel("Panel_cardrecord", (STRIP_AT[0] - w / 2, STRIP_AT[1] - h / 2), (w, h),
                        children=[image("img_cardrecord_bg", BG, (w / 2, h / 2), (w, h))] + labels)
    return {"version": 1, "root": panel("panel_root", (0, 0), (800, 480), [strip_panel])}


def recorder_widgets():
    """The widgets of "game.json" around the recorder: its button, the tip shown outside a
    hand, the privilege clock and the privilege offer."""
    from .table_layout import button, image, label, panel
    offer = [
        image("privilegebg", OFFER_BG, (400, 240), (420, 220), visible=False),
        label("label_offer_title", "记牌器特权", (400, 320), size=24, color=[255, 214, 90]),
        panel("content1", (190, 195), (420, 140), visible=False, children=[
            button("btn_privilege%d" % days, "orange", (70 + 140 * i, 70), "%d天" % days,
                   visible=True, size=(110, 44), tag=300 + i)
            for i, days in enumerate((1, 3, 7))
        ]),
        panel("content2", (190, 140), (420, 140), visible=False, children=[
            label("label_price", "", (210, 75), size=20),
            button("Yes", "orange", (210, 30), "兑换", visible=True, size=(110, 44)),
        ]),
    ]
    return [
        # The button stands over the left end of the running clock.
        button("btn_cardrec", "blue", (764, 292), "记牌", visible=False, size=(64, 34), zOrder=1),
        image("privilegeTips", TIP, (600, 400), (240, 34), visible=False, zOrder=8),
        image("cardrecbg", CLOCK_BG, (819, 292), (104, 30), visible=False, children=[
            label("label_cardrec", "", (99, 15), size=13, anchor=(1, 0.5)),
        ]),
        panel("Panel_Privilege", (0, 0), (800, 480), visible=False, zOrder=12,
              backgroundColor=[0, 0, 0, 120], children=offer),
    ]


def write_all(out):
    save(out, BG, strip())
    save(out, TIP, tip("对局中才能使用记牌器", 240, 34, size=18))
    save(out, CLOCK_BG, clock_bg())
    save(out, OFFER_BG, offer_bg())
    out.json("game_cardrecord.json", recorder_layout())
