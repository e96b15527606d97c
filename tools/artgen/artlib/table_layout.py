"""The classic table layout "game.json": every widget the table scene looks up by name.

Coordinates are design points (800 x 480, origin bottom left). Per-seat widgets are
indexed by view seat: 0 the local player (bottom), 1 the next player (right), 2 the
previous player (left). Widgets of the table extras (chat, recorder, gold box, ...) are
present but hidden so the scene finds them.
"""
from . import random_task
from . import table_chat
from . import table_recorder

# Where each seat's things sit: head, name, played cards, marks.
HEAD = {0: (45, 265), 1: (755, 380), 2: (45, 380)}
# The name plate hangs under the head (a child of it, so an empty seat shows none) and is
# pushed inwards a little so that it stays whole on the screen.
NAME_PLATE = (100, 24)
NAME_IN_HEAD = {0: (50, -9), 1: (38, -9), 2: (50, -9)}
PLAYED = {0: (400, 235), 1: (620, 330), 2: (180, 330)}
MARK = {0: (400, 240), 1: (600, 335), 2: (200, 335)}
# The own bid tip stands above the bid buttons, not between them.
CALL_MARK = {0: (400, 300), 1: MARK[1], 2: MARK[2]}
READY = {0: (400, 300), 1: (640, 380), 2: (160, 380)}
# Result plates: the own one between the opponents' revealed hands, above the own last
# play; the others above their revealed hands and under the announcement strip.
ENDSCORE = {0: (400, 300), 1: (600, 380), 2: (200, 380)}
ENDSCORE_SIZE = (170, 46)
# One line for the table's short tips, under the top bar and above the own clock and
# buttons; the announcement strip runs above it.
TIP_LINE_Y = 384
TIP_SIZE = (360, 34)
BANNER = {0: (400, 300), 1: (600, 385), 2: (200, 385)}
CHAT = {0: (150, 300), 1: (640, 420), 2: (160, 420)}
BANNER_TYPES = (0, 3, 5, 7, 8, 9)

COUNT_BADGE = (46, 30)

GOLD_TEXT = [255, 214, 90]
CREAM = [255, 244, 214]


def image(name, file, pos, size=None, visible=True, **extra):
    w = {"type": "ImageView", "name": name, "image": {"file": file}, "position": list(pos),
         "visible": visible}
    if size:
        w["size"] = list(size)
    w.update(extra)
    return w


def label(name, text, pos, size=20, color=CREAM, anchor=(0.5, 0.5), **extra):
    w = {"type": "Label", "name": name, "text": text, "fontSize": size, "textColor": color,
         "position": list(pos), "anchor": list(anchor)}
    w.update(extra)
    return w


def panel(name, pos, size=(0, 0), children=(), **extra):
    w = {"type": "Panel", "name": name, "position": list(pos), "size": list(size),
         "children": list(children)}
    w.update(extra)
    return w


def button(name, face, pos, title=None, visible=False, scale=None, size=None, **extra):
    base = "common/btn/btn_%s_" % face
    w = {"type": "Button", "name": name, "position": list(pos), "visible": visible,
         "normal": {"file": base + "n.png"}, "pressed": {"file": base + "p.png"},
         "disabled": {"file": base + ("d.png" if face not in ("blue", "orange") else "p.png")}}
    if face in ("blue", "orange"):
        w["disabled"] = {"file": "common/btn/btn_grey_d.png"}
    if title:
        w["title"] = {"text": title, "fontSize": 22, "textColor": [255, 255, 255]}
    if scale:
        w["scale"] = scale
    if size:
        w["size"] = list(size)
    w.update(extra)
    return w


def seat_widgets(seat):
    hx, hy = HEAD[seat]
    name_at = NAME_IN_HEAD[seat]
    head = image("imgheadbg%d" % seat, "game/table/seat_frame.png", (hx, hy), (88, 88),
                 visible=False, children=[
                     image("nameplate%d" % seat, "game/table/name_plate.png", name_at, NAME_PLATE),
                     label("labusrname%d" % seat, "", name_at, 16, CREAM),
                     image("imghead", "common/userface/6.png", (44, 44), (72, 72)),
                     image("imgTrustee", "game/table/trustee_mark.png", (74, 74), (36, 36),
                           visible=False),
                     image("loadlandtips", "game/landlord.png", (78, 80), (40, 40),
                           visible=False),
                     # Match rooms: the seat's match score above the head, its minus sign,
                     # and the pea mark of the other players.
                     # (The own score sits right of the head: above it is the left seat.)
                     label("mymatchscore" if seat == 0 else "matchScore", "0",
                           (110, 44) if seat == 0 else (44, 100), 18,
                           GOLD_TEXT, visible=False, children=[
                               image("jian", "game/table/minus.png", (-8, 9), (12, 4),
                                     visible=False),
                           ]),
                     image("imgpea", "game/table/pea.png", (8, 80), (20, 20), visible=False),
                 ])
    cut = image("cut%d" % seat, "game/table/cut.png", (hx, hy - 30), (70, 28), visible=False)
    ready = image("ready%d" % seat, "game/table/ready.png", READY[seat], (96, 44), visible=False)
    passed = image("img_pass_%d" % seat, "game/table/pass.png", MARK[seat], (96, 44),
                   visible=False)
    call = image("imgcall%d" % seat, "game/tips/call_1.png", CALL_MARK[seat], visible=False)
    played = panel("img_playedpokerbg%d" % seat, PLAYED[seat], zOrder=2)
    ex, ey = ENDSCORE[seat]
    ew, eh = ENDSCORE_SIZE
    end = panel("panel_endscore%d" % seat, (ex, ey), (ew, eh), anchor=[0.5, 0.5],
                visible=False, zOrder=6, backgroundImage={"file": "game/table/endscore_panel.png"},
                children=[
                    image("endflag%d" % seat, "game/+.png", (34, eh // 2), (28, 28)),
                    label("endscore%d" % seat, "0", (100, eh // 2), 26, GOLD_TEXT),
                ])
    cx, cy = CHAT[seat]
    chat = panel("img_tk%d" % seat, (cx, cy), (170, 56), anchor=[0.5, 0.5], visible=False,
                 zOrder=7, children=[
                     image("img_chatbg", "game/chat/bubble.png", (85, 28), (170, 56),
                           visible=False),
                     label("lab_chat", "", (85, 30), 15, table_chat.DARK),
                 ])
    bx, by = BANNER[seat]
    banner = panel("cardtypetips_%d" % seat, (bx, by), visible=False, zOrder=5,
                   children=[image("tips%d_%d" % (seat, t), "game/table/tips_%d.png" % t, (0, 0),
                                   visible=False) for t in BANNER_TYPES])
    return [head, cut, ready, passed, call, played, end, chat, banner]


def side_stacks():
    out = []
    for seat, x in ((2, 112), (1, 688)):
        # The count sits on a plain badge over the lower half of the card back, not on
        # the back's patterned emblem, where thin digits could not be read.
        out.append(image("cardbk%d" % seat, "game/cardback_small.png", (x, 380), (40, 52),
                         visible=False, children=[
                             image("leftbadge%d" % seat, "game/table/count_badge.png", (20, 12),
                                   COUNT_BADGE, children=[
                                       label("leftnum%d" % seat, "0",
                                             (COUNT_BADGE[0] // 2, COUNT_BADGE[1] // 2), 24,
                                             [255, 255, 255]),
                                   ]),
                         ]))
    # The landlord's open hand is moved into the panel on the landlord's side.
    out.append(panel("imgcardbg2", (120, 300), (260, 110), visible=False, zOrder=4))
    out.append(panel("imgcardbg1", (440, 300), (260, 110), visible=False, zOrder=4))
    return out


def top_bar():
    return [
        panel("toppanel", (0, 436), (800, 44), backgroundImage={"file": "game/table/topbar.png"},
              zOrder=3, children=[
                  image("img_gold", "game/table/gold_icon.png", (22, 22), (26, 26)),
                  label("mymoney", "0", (40, 22), 20, GOLD_TEXT, anchor=(0, 0.5)),
                  button("btn_getchips", "orange", (130, 22), "+", visible=True, size=(36, 30),
                         anchor=[0, 0.5]),
                  label("lab_time", "", (200, 22), 16, CREAM, visible=False),
                  button("btnexit", "blue", (752, 22), "退出", visible=False, size=(80, 34)),
              ]),
        panel("panel_tool_0", (279, 428), (300, 44), zOrder=4, children=[
            image("img_bottomslot", "game/table/bottom_slot.png", (121, 28), (150, 44)),
            button("btntrust", "trustee", (250, 30), visible=False, size=(84, 34)),
        ]),
        panel("panel_tool_1", (582, 442), (110, 32), zOrder=4,
              backgroundImage={"file": "game/table/multiple_plate.png"}, children=[
                  label("imgnum_portion", "1", (80, 16), 20, GOLD_TEXT),
              ]),
        # The own credit, with a button that says what it is for.
        # (Right of the card recorder's strip, left of the right seat's head.)
        image("img_scorebg", "game/table/score_plate.png", (674, 414), (70, 26), zOrder=4,
              children=[
                  label("lab_score", "0", (27, 13), 15, GOLD_TEXT),
                  button("btnScore", "blue", (58, 13), "?", visible=True, size=(20, 20)),
              ]),
        image("imgTips", "game/table/tips_bg.png", (400, 240), (240, 40), visible=False,
              zOrder=12, anchor=[1, 0.5], children=[label("text", "", (120, 20), 15, CREAM)]),
        panel("panel_tool_match", (582, 442), (110, 32), visible=False, zOrder=4, children=[
            label("lab_matchscore", "0", (20, 16), 18, CREAM),
            label("imgnum_Matchportion", "1", (80, 16), 20, GOLD_TEXT),
        ]),
    ]


def action_buttons():
    y = 235
    return [
        button("btnready", "orange", (400, y), "准备"),
        button("btn_pass", "pass", (260, y)),
        button("btn_help", "hint", (400, y)),
        button("btn_play", "play", (540, y)),
        button("btn_call_0", "nocall", (320, y)),
        button("btn_call_1", "call", (480, y)),
        button("btn_grab_0", "nograb", (320, y)),
        button("btn_grab_1", "grab", (480, y)),
        button("btn_start_0", "blue", (320, y), "不明牌"),
        button("btn_start_1", "bright", (480, y)),
        button("btncanceltrust", "blue", (665, 222), "取消托管", size=(130, 46)),
    ]


def tips_and_timers():
    return [
        image("imgtimer_0", "game/table/clock.png", (400, 298), (60, 66), visible=False,
              zOrder=6, children=[label("timenum_0", "15", (30, 30), 22, [120, 20, 10])]),
        panel("panel_timer", (400, 200), zOrder=6, children=[
            image("imgtimer", "game/table/clock.png", (0, 0), (60, 66), visible=False,
                  children=[label("timenum0", "15", (30, 30), 22, [120, 20, 10])]),
        ]),
        image("imgnobig", "game/table/nobig.png", (400, TIP_LINE_Y), TIP_SIZE, visible=False,
              zOrder=8),
        image("imgnoreasonable", "game/table/noreasonable.png", (400, TIP_LINE_Y), TIP_SIZE,
              visible=False, zOrder=8),
        image("img_waitbrighttips", "game/table/waitbright.png", (400, TIP_LINE_Y), TIP_SIZE,
              visible=False, zOrder=8),
        image("selfbright", "game/table/selfbright.png", (110, 300), (90, 36), visible=False,
              zOrder=8),
        image("panel_comeintips", "game/table/comein.png", (400, 300), (360, 46), zOrder=8),
        image("imgoffline", "game/table/offline_panel.png", (400, 300), (340, 90), visible=False,
              zOrder=9, children=[
                  image("dian%d" % i, "game/table/offline_dot.png", (140 + 20 * i, 20), (14, 14),
                        visible=False) for i in range(4)
              ]),
        panel("panel_anicardtype", (400, 260), zOrder=10),
        panel("panel_anispring", (400, 260), zOrder=10, visible=False),
    ]


def extras_hidden():
    """Widgets of the table extras; the classic scene keeps them hidden and inert."""
    return [
        *table_chat.chat_widgets(button),
        *random_task.task_widgets(),
        # The announcement line: the text starts at the right edge and scrolls out left.
        panel("panel_hourse", (200, 404), (400, 30), visible=False, clip=True,
              backgroundColor=[20, 40, 24, 170], zOrder=9, children=[
                  label("labhourse", "", (400, 15), size=18, color=GOLD_TEXT, anchor=(0, 0.5)),
              ]),
        table_chat.detail_panel(),
        panel("Panel_goldbox", (0, 0), (800, 480), visible=False),
    ] + table_recorder.recorder_widgets()


def game_layout():
    children = [image("imgbg", "game/gamebg.png", (400, 240), (800, 480), zOrder=-1)]
    children += top_bar()
    for seat in range(3):
        children += seat_widgets(seat)
    children += side_stacks()
    children.append(panel("pokercontainer", (0, 0), (800, 480), zOrder=1))
    children.append(panel("bottom", (0, 0), (800, 210), zOrder=3))
    children += action_buttons()
    children += tips_and_timers()
    children += extras_hidden()
    return {"version": 1, "root": panel("panel_game", (0, 0), (800, 480), children)}


def write_all(out):
    out.json("game.json", game_layout())
