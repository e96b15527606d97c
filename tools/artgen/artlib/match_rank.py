"""The match rank layer over a match room's table: "gamematchlayer.json" and its pictures
(sign-up panel, start clock, rank button and ranking, stage bar with its markers, the
promoted and waiting panels, the match-begins banner, the win and lose results with
their prize pictures)."""
import math

from PIL import Image, ImageFilter

from .buttons import button
from .draw import Canvas, radial
from .layout_nodes import button_node, image_node, label_node
from .lobby import CREAM, unit_picture, window
from .table import digit_map

M = "match/"
GOLD = (255, 214, 90)
# The digit labels' maps: (file, cell width, cell height, style, glyph size).
CLOCK_DIGITS = (M + "num_clock.png", 24, 36, "multiple", 34)
PRIZE_DIGITS = (M + "num_prize.png", 14, 20, "left", 19)
PRIZE_KINDS = {1: ("金", (230, 170, 30)), 2: ("金", (230, 170, 30)), 3: ("钻", (80, 170, 240)),
               4: ("奖", (200, 80, 160)), 5: ("奖", (200, 80, 160)), 6: ("分", (80, 180, 90)),
               7: ("师", (200, 90, 40))}


def digits(name, text, pos, char_map):
    """A digit label drawn from one of the maps above."""
    return {"type": "DigitLabel", "name": name, "text": text, "charMap": {"file": char_map[0]},
            "itemWidth": char_map[1], "itemHeight": char_map[2], "position": pos, "anchor": [0.5, 0.5]}


def plate(w, h, fill=(60, 14, 12, 225), rim=(230, 180, 90, 255)):
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(14), fill=fill, outline=rim, width=c.s(2))
    return c.result()


def medal(rank):
    colours = {1: (240, 190, 40), 2: (200, 205, 215), 3: (205, 130, 60)}
    c = Canvas(30, 30)
    c.d.ellipse(c.box(1, 1, 29, 29), fill=colours[rank] + (255,), outline=(120, 60, 10, 255), width=c.s(2))
    img = c.result()
    img.alpha_composite(unit_picture(str(rank), 22, 22, (255, 255, 255)), (4, 4))
    return img


def prize_icon(glyph, colour):
    img = radial(64, 64, tuple(min(255, v + 80) for v in colour), colour).convert("RGBA")
    c = Canvas(64, 64)
    c.d.rounded_rectangle(c.box(0, 0, 64, 64), radius=c.s(12), fill=(255, 255, 255, 255))
    out = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    out.paste(img, (0, 0), c.result().split()[3])
    out.alpha_composite(unit_picture(glyph, 48, 40, (255, 255, 255)), (8, 12))
    return out


def marker(lit):
    c = Canvas(22, 22)
    fill = (255, 200, 40, 255) if lit else (120, 120, 130, 255)
    c.d.ellipse(c.box(1, 1, 21, 21), fill=fill, outline=(255, 255, 255, 255), width=c.s(2))
    return c.result()


def bar(w, h, colour):
    c = Canvas(w, h)
    c.d.rounded_rectangle(c.box(0, 0, w, h), radius=c.s(h / 2), fill=colour + (255,))
    return c.result()


def light(size=260):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    c = Canvas(size, size)
    cx = cy = size / 2
    for i in range(12):
        a0 = math.radians(i * 30)
        a1 = math.radians(i * 30 + 12)
        pts = [(cx, cy), (cx + cx * math.cos(a0), cy + cy * math.sin(a0)), (cx + cx * math.cos(a1), cy + cy * math.sin(a1))]
        c.d.polygon(c.pts(pts), fill=(255, 230, 130, 120))
    img.alpha_composite(c.result().filter(ImageFilter.GaussianBlur(2)))
    return img


def rank_layout():
    label = label_node
    white = (255, 255, 255)

    def prize_items():
        return [image_node(f"PrizeItem{i}", M + "icon1.png", [151 + 140 * i, 120], visible=False,
                           children=[digits("prizeCount", "0", [32, -12], PRIZE_DIGITS)])
                for i in (0, 1)]

    def again(name, pos):
        return button_node(name, M + "btn_again", pos, children=[image_node("ImageText", M + "txt_again.png", [70, 24])])

    sign_up = {"type": "Panel", "name": "singUpPanel", "position": [400, 250], "size": [380, 190],
               "anchor": [0.5, 0.5], "backgroundImage": {"file": M + "signupbg.png"}, "children": [
                   label("matchNameTitle", "", [190, 164], 22, CREAM, anchor=[0.5, 0.5]),
                   label("singUpLable1", "", [190, 122], 17, GOLD, anchor=[0.5, 0.5]),
                   label("singUpLable2", "", [190, 92], 17, (200, 230, 255), anchor=[0.5, 0.5]),
                   button_node("btnSingIn", M + "btn_signin", [110, 40]),
                   button_node("btnSingOut", M + "btn_signout", [110, 40], visible=False),
                   button_node("btnexitMatch", M + "btn_exitroom", [270, 40])]}
    info = {"type": "Panel", "name": "matchInfoPanel", "size": [800, 480], "children": [
        sign_up,
        # Under the table's announcement strip and right of its random-task box; the
        # text grows rightwards, short of the right seat's card stack.
        label("label_matchtips", "", [360, 388], 17, GOLD, anchor=[0, 0.5]),
        image_node("MatchClockbg", M + "clockbg.png", [400, 300], visible=False,
                   children=[digits("LeftTime", "20", [40, 40], CLOCK_DIGITS)]),
    ]}
    sub_rank = {"type": "Panel", "name": "subrank", "size": [340, 36], "visible": False, "children": [
        image_node("itemmask", M + "itemmask.png", [170, 18]),
        image_node("rankicon", M + "matchrank1.png", [28, 18]),
        label("rankNum", "", [28, 18], 18, white, anchor=[0.5, 0.5]),
        label("userNick", "", [60, 18], 17, CREAM, anchor=[0, 0.5]),
        label("userscore", "", [320, 18], 17, GOLD, anchor=[1, 0.5])]}
    ranking = {"type": "Panel", "name": "matchRankLayout", "size": [800, 480], "touchEnabled": True,
               "visible": False, "backgroundColor": [0, 0, 0, 120], "zOrder": 7, "children": [
                   image_node("rankbg", M + "rankbg.png", [400, 240]),
                   label("rankTitle", "比赛排名", [400, 396], 22, CREAM, anchor=[0.5, 0.5]),
                   {"type": "ListView", "name": "matchranklist", "position": [230, 80], "size": [340, 292],
                    "itemsMargin": 4},
                   sub_rank]}
    begin_item = image_node("ProgressItembegin", M + "marker.png", [40, 46], children=[
        image_node("iconyellow", M + "marker_lit.png", [11, 11], visible=False),
        label("UserCounts", "", [11, -10], 14, (255, 185, 47), anchor=[0.5, 0.5])])
    progress = {"type": "Panel", "name": "ProgressBarbg", "position": [400, 330], "size": [600, 110],
                "anchor": [0.5, 0.5], "backgroundImage": {"file": M + "progressbg.png"}, "zOrder": 3, "children": [
                    {"type": "LoadingBar", "name": "ProgressBar", "image": {"file": M + "progressbar.png"},
                     "position": [300, 46], "percent": 0},
                    image_node("ProgressTextBg", M + "progresstext.png", [300, 86]),
                    begin_item,
                    image_node("ProgressItemend", M + "marker.png", [560, 46]),
                    # Score and rank in the top corners, beside the title: the counts
                    # under the markers have the bottom row to themselves.
                    label("MyMatchScore", "0", [68, 86], 16, GOLD, anchor=[0, 0.5]),
                    label("MyMatchRank", "0/0", [576, 86], 16, GOLD, anchor=[1, 0.5]),
                    label("capScore", "积分", [28, 86], 16, CREAM, anchor=[0, 0.5]),
                    label("capRank", "排名", [460, 86], 16, CREAM, anchor=[0, 0.5])]}
    level_up = {"type": "Panel", "name": "LevelUpPanel", "position": [400, 210], "size": [380, 110],
                "anchor": [0.5, 0.5], "backgroundImage": {"file": M + "noticebg.png"}, "zOrder": 4, "children": [
                    label("levelUpText", "恭喜晋级！请等待其他桌结束", [190, 74], 20, GOLD, anchor=[0.5, 0.5]),
                    label("leftTablesCap", "剩余桌数", [170, 36], 17, CREAM, anchor=[1, 0.5]),
                    label("leftTables", "0", [180, 36], 20, white, anchor=[0, 0.5])]}
    wait = {"type": "Panel", "name": "waitAllotPanel", "position": [400, 210], "size": [380, 80],
            "anchor": [0.5, 0.5], "backgroundImage": {"file": M + "waitbg.png"}, "zOrder": 4, "children": [
                label("waitText", "正在为您分配座位，请稍候…", [190, 40], 19, CREAM, anchor=[0.5, 0.5])]}
    # The banner passes under a ranking the player asked for as the match begins.
    start = {"type": "Panel", "name": "panel_startMatch", "size": [800, 480], "zOrder": 6,
             "backgroundColor": [0, 0, 0, 90],
             "children": [image_node("imgMatchBegin", M + "matchbegin.png", [400, 250])]}
    win = {"type": "Panel", "name": "ResultPanelWin", "size": [800, 480], "zOrder": 8,
           "backgroundColor": [0, 0, 0, 150], "children": [
               image_node("winLight", M + "winlight.png", [400, 300]),
               image_node("winTitle", M + "wintitle.png", [400, 300]),
               {"type": "Panel", "name": "winPrizes", "position": [160, 60], "size": [480, 200],
                "children": prize_items()},
               again("btnCoutinue", [400, 60])]}
    lose = {"type": "Panel", "name": "ResultPanelLose", "size": [800, 480], "zOrder": 8,
            "backgroundColor": [0, 0, 0, 150], "children": [
                {"type": "Panel", "name": "loseBody", "position": [400, 250], "size": [440, 330],
                 "anchor": [0.5, 0.5], "backgroundImage": {"file": M + "resultbg.png"}, "children": [
                     label("lab_nickName", "", [220, 262], 20, CREAM, anchor=[0.5, 0.5]),
                     label("currentmatchtitle", "", [220, 230], 18, CREAM, anchor=[0.5, 0.5]),
                     label("rankCap", "第", [190, 196], 20, CREAM, anchor=[1, 0.5]),
                     label("currentmatchrank", "", [220, 196], 28, GOLD, anchor=[0.5, 0.5]),
                     label("rankCap2", "名", [250, 196], 20, CREAM, anchor=[0, 0.5]),
                     image_node("LoseText", M + "txt_lose.png", [220, 164], visible=False),
                     image_node("WinText", M + "txt_win.png", [220, 164], visible=False),
                     {"type": "Panel", "name": "losePrizes", "position": [0, 0], "size": [440, 330],
                      "children": prize_items()},
                     label("lab_date", "", [420, 16], 14, (220, 200, 170), anchor=[1, 0.5]),
                     again("btnReTray", [220, 40])]}]}
    return {"version": 1, "root": {
        "type": "Panel", "name": "panel_root", "size": [800, 480], "children": [
            info,
            # In the table's right column between the card-recorder button and the gold
            # box's, of their size; the own rank stands left of it, over the trustee cancel.
            button_node("rankBtn", M + "btn_rank", [764, 254], visible=False, zOrder=2),
            label("myrank", "0/0", [724, 258], 16, GOLD, anchor=[1, 0.5]),
            label("Label_Basescroe", "", [40, 466], 14, CREAM, anchor=[0, 0.5], visible=False),
            button_node("btnShare", M + "btn_share", [760, 360], visible=False),
            progress, level_up, wait, ranking, start, win, lose]}}


def write_all(out):
    out.png(M + "btnOK.png", unit_picture("确定", 90, 30, (255, 255, 255)))
    out.png(M + "txt_again.png", unit_picture("再来一局", 110, 30, (255, 255, 255)))
    for rank in (1, 2, 3):
        out.png(f"{M}matchrank{rank}.png", medal(rank))
    for kind, (glyph, colour) in PRIZE_KINDS.items():
        out.png(f"{M}icon{kind}.png", prize_icon(glyph, colour))
    for stem, text, role, w in (("btn_signin", "报名参赛", "orange", 140), ("btn_signout", "退出报名", "blue", 140),
                                ("btn_exitroom", "离开房间", "blue", 140), ("btn_again", "", "orange", 150),
                                ("btn_rank", "排名", "orange", 64), ("btn_share", "分享", "blue", 64)):
        h = 34 if stem == "btn_rank" else 48
        out.png(f"{M}{stem}_n.png", button(w, h, role, label=text or None))
        out.png(f"{M}{stem}_p.png", button(w, h, role, pressed=True, label=text or None))
    out.png(M + "signupbg.png", window(380, 190, ""))  # the match name is its title
    out.png(M + "clockbg.png", plate(80, 80))
    for file, cell_w, cell_h, style, size in (CLOCK_DIGITS, PRIZE_DIGITS):
        out.png(file, digit_map(cell_w, cell_h, "0123456789", style, size))
    out.png(M + "itemmask.png", plate(340, 36, fill=(200, 140, 40, 120), rim=(255, 220, 120, 255)))
    out.png(M + "rankbg.png", window(380, 360, ""))
    out.png(M + "progressbg.png", plate(600, 110))
    out.png(M + "progressbar.png", bar(520, 12, (255, 185, 47)))
    out.png(M + "progresstext.png", unit_picture("比赛进程", 110, 28))
    out.png(M + "marker.png", marker(False))
    out.png(M + "marker_lit.png", marker(True))
    out.png(M + "noticebg.png", plate(380, 110))
    out.png(M + "waitbg.png", plate(380, 80))
    out.png(M + "matchbegin.png", unit_picture("比赛开始", 320, 90, GOLD))
    out.png(M + "winlight.png", light())
    out.png(M + "wintitle.png", unit_picture("冠军", 240, 100, GOLD))
    out.png(M + "resultbg.png", window(440, 330, "比赛结果"))
    out.png(M + "txt_lose.png", unit_picture("再接再厉", 140, 30, (200, 220, 255)))
    out.png(M + "txt_win.png", unit_picture("恭喜获奖", 140, 30, GOLD))
    out.json("gamematchlayer.json", rank_layout())
