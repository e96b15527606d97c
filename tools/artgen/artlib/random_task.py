"""The random task at the table: the small task box under the top bar ("img_randomtaskbg"
with the task text "tips" and the reward "tips1"), the banner that announces the task in
the middle of the table and flies into the box ("img_rtaactionbg" with "txt_content"), and
the reward banner of a task met ("panel_randomtask" holding "scoreActionPanel": the turning
"light", the "title" plate with the credit "num", and the credit "icon")."""
from PIL import Image

from .cards import GOLD
from .draw import apply_mask, rounded_mask, vgradient, Canvas
from .tablestyle import RED_TITLE, burst, coin, lettering, pill, save, star
from .draw import paste_center, fit

BOX = "game/randomtask/task_box.png"
BANNER = "game/randomtask/task_banner.png"
LIGHT = "game/randomtask/reward_light.png"
TITLE = "game/randomtask/reward_title.png"
ICON = "game/randomtask/reward_icon.png"

BOX_SIZE = (210, 28)
# Left of the middle, between the announcement strip above and the left seat's played
# cards below, right of its card stack; the table's short tips and the left seat's
# card-type banners cover it for their moment (they stand above it). The announcement
# flies from the middle of the table towards the top bar, a third of the width in.
BOX_AT = (245, 386)
BOX_Z = 7  # over the clock, so the announcement passes above it; under the tips (8)
BANNER_SIZE = (460, 64)
LIGHT_SIZE = 300
TITLE_SIZE = (280, 96)
ICON_SIZE = 64
TEXT = [255, 236, 170]


def task_box():
    w, h = BOX_SIZE
    return pill(w, h, fill=(40, 16, 12, 215), rim=GOLD + (235,), rim_w=1.5, r=10)


def task_banner():
    """A red ribbon with a gold rim and two gold stars at its ends."""
    w, h = BANNER_SIZE
    body = apply_mask(vgradient(w, h, (214, 44, 36), (130, 16, 14)), rounded_mask(w, h, 16))
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=c.s(16), outline=GOLD + (255,),
                          width=c.s(3))
    body.alpha_composite(c.result())
    for x in (24, w - 24):
        paste_center(body, star(28), x, h / 2)
    return body


def reward_light():
    return burst(LIGHT_SIZE, LIGHT_SIZE, 16, (255, 214, 90), inner=0.16, alpha=190)


def reward_title():
    """"任务完成" in red lettering over a cream plate; the credit number goes under it."""
    w, h = TITLE_SIZE
    plate = pill(w, h, fill=(255, 244, 214, 240), rim=GOLD + (255,), rim_w=3, r=20)
    words = lettering("任务完成", 34, style=RED_TITLE)
    paste_center(plate, fit(words, w - 30, 46), w / 2, 30)
    return plate


def reward_icon():
    img = Image.new("RGBA", (ICON_SIZE, ICON_SIZE), (0, 0, 0, 0))
    paste_center(img, coin(ICON_SIZE - 8), ICON_SIZE / 2, ICON_SIZE / 2)
    return img


def task_widgets():
    """The two panels of "game.json" the random task fills."""
    from .table_layout import image, label, panel
    bw, bh = BOX_SIZE
    nw, nh = BANNER_SIZE
    tw, th = TITLE_SIZE
    # The banner starts in the middle of the table, in the box's own coordinates.
    banner_at = (400 - (BOX_AT[0] - bw / 2), 300 - (BOX_AT[1] - bh / 2))
    box = image("img_randomtaskbg", BOX, BOX_AT, BOX_SIZE, visible=False, zOrder=BOX_Z, children=[
        label("tips", "", (10, bh / 2), size=13, color=TEXT, anchor=(0, 0.5)),
        label("tips1", "", (bw - 10, bh / 2), size=13, color=[255, 214, 90], anchor=(1, 0.5)),
        image("img_rtaactionbg", BANNER, banner_at, BANNER_SIZE, visible=False, children=[
            label("txt_content", "", (nw / 2, nh / 2), size=22, color=[255, 248, 220]),
        ]),
    ])
    reward = panel("panel_randomtask", (400, 260), visible=False, zOrder=11, children=[
        panel("scoreActionPanel", (0, 0), visible=False, children=[
            image("light", LIGHT, (0, 10), (LIGHT_SIZE, LIGHT_SIZE)),
            image("title", TITLE, (0, 10), TITLE_SIZE, children=[
                label("num", "", (tw / 2 + 18, 24), size=26, color=[176, 24, 24]),
            ]),
            image("icon", ICON, (-34, -14), (ICON_SIZE * 0.5, ICON_SIZE * 0.5)),
        ]),
    ])
    return [box, reward]


def write_all(out):
    save(out, BOX, task_box())
    save(out, BANNER, task_banner())
    save(out, LIGHT, reward_light())
    save(out, TITLE, reward_title())
    save(out, ICON, reward_icon())
