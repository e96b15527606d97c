"""The lobby's match pages: the tab pictures and captions of the match panel, the match
icons, the row of a match list ("panel_cell", the lists' item model) and the match
information layer "matchroominfo.json" with its pictures."""
from PIL import Image

from .buttons import button
from .draw import Canvas, radial
from .layout_nodes import button_node, image_node, label_node
from .lobby import CREAM, unit_picture, window

TAB = "lobby/lobby_match/"
ICONS = {1: ("赛", (220, 90, 40)), 2: ("奖", (60, 150, 220)), 3: ("冠", (200, 160, 40)),
         4: ("杯", (150, 80, 200)), 5: ("金", (230, 170, 30)), 6: ("星", (60, 170, 100))}


def match_icon(glyph, colour):
    """match/%d.png: 72 x 72, a round medal with a glyph."""
    img = radial(72, 72, tuple(min(255, c + 70) for c in colour), colour).convert("RGBA")
    c = Canvas(72, 72)
    c.d.ellipse(c.box(0, 0, 72, 72), fill=(255, 255, 255, 255))
    mask = c.result().split()[3]
    out = Image.new("RGBA", (72, 72), (0, 0, 0, 0))
    out.paste(img, (0, 0), mask)
    ring = Canvas(72, 72)
    ring.d.ellipse(ring.box(2, 2, 70, 70), outline=(255, 230, 150, 255), width=ring.s(3))
    out.alpha_composite(ring.result())
    out.alpha_composite(unit_picture(glyph, 56, 44, (255, 255, 255)), (8, 14))
    return out


def row_background():
    """lobby/lobby_match/cellbg.png: 552 x 76, a wine plate with a gold rim."""
    c = Canvas(552, 76)
    c.d.rounded_rectangle(c.box(0, 0, 552, 76), radius=c.s(12), fill=(110, 30, 24, 235),
                          outline=(230, 180, 90, 255), width=c.s(2))
    return c.result()


def panel_cell():
    """The item model of the three match lists (hidden; the lobby clones it per match)."""
    label = label_node
    return {
        "type": "Panel", "name": "panel_cell", "size": [552, 76], "visible": False,
        "backgroundImage": {"file": TAB + "cellbg.png"},
        "children": [
            image_node("img_icon_0", "match/1.png", [46, 38], size=[60, 60]),
            label("lab_title", "", [90, 54], 22, CREAM, anchor=[0, 0.5]),
            {"type": "Panel", "name": "panel_fee", "position": [90, 24], "size": [1, 1], "children": [
                label("lab_bsbmf", "", [0, 0], 16, (255, 230, 110), anchor=[0, 0.5])]},
            label("lab_mRcondition", "", [280, 24], 16, (255, 226, 160), anchor=[0, 0.5]),
            label("lab_scope", "人满即开", [280, 54], 16, (200, 230, 255), anchor=[0, 0.5]),
            label("lab_dScondition", "", [280, 54], 16, (255, 226, 160), anchor=[0, 0.5], visible=False),
            label("lab_time", "", [280, 24], 16, (200, 230, 255), anchor=[0, 0.5], visible=False),
            label("lab_bsrs", "", [90, 30], 14, (255, 226, 160), anchor=[0, 0.5], visible=False),
            button_node("btnJoin", TAB + "btn_join", [484, 38]),
        ],
    }


def info_layout():
    """matchroominfo.json: the information layer of one match, centred over the lobby."""
    label = label_node
    options = [button_node(f"comb{i}", TAB + "btn_option", [110, 96 - 34 * i], tag=i, visible=False,
                           title={"text": "", "fontSize": 16, "textColor": [255, 255, 255]})
               for i in (1, 2, 3)]
    rewards = [label(f"reward_{i}", "", [150, 150 - 34 * i], 18, (255, 230, 110), anchor=[0, 0.5])
               for i in (1, 2, 3)]
    captions = [label(f"cap_{i}", f"第{i}名", [60, 150 - 34 * i], 18, CREAM, anchor=[0, 0.5]) for i in (1, 2, 3)]
    lines = [label(f"lab_rewardSM{i}", "", [24, 150 - 28 * i], 16, CREAM, anchor=[0, 0.5]) for i in range(1, 6)]
    return {"version": 1, "root": {
        "type": "Panel", "name": "panel_root", "size": [800, 480], "touchEnabled": True,
        "children": [{
            "type": "Panel", "name": "base_Panel", "size": [520, 340], "position": [400, 240],
            "anchor": [0.5, 0.5], "backgroundImage": {"file": TAB + "infobg.png"},
            "children": [
                label("Label_Title", "", [260, 306], 24, CREAM, anchor=[0.5, 0.5]),
                button_node("btn_close", "lobby/btn_close", [494, 310]),
                label("lab_count", "", [40, 256], 18, (200, 230, 255), anchor=[0, 0.5]),
                button_node("btnMatchInfo", TAB + "btn_detail", [440, 256]),
                {"type": "Panel", "name": "sub_panel1", "position": [20, 80], "size": [480, 150],
                 "children": captions + rewards},
                {"type": "Panel", "name": "sub_panel2", "position": [20, 80], "size": [480, 150],
                 "visible": False, "backgroundColor": [70, 16, 14, 240], "children": lines},
                label("lab_fee", "报名费", [40, 48], 18, CREAM, anchor=[0, 0.5]),
                button_node("btnComBoxbg", TAB + "btn_option", [170, 48],
                            title={"text": "", "fontSize": 16, "textColor": [255, 255, 255]}),
                button_node("btnComBox", TAB + "btn_arrow", [252, 48], visible=False),
                {"type": "Panel", "name": "comboxbg", "position": [60, 62], "size": [220, 110],
                 "visible": False, "zOrder": 5, "backgroundColor": [40, 10, 8, 240], "children": options},
                button_node("btnSignUp", TAB + "btn_signup", [400, 48]),
                button_node("btnSignOut", TAB + "btn_signout", [400, 48], visible=False),
            ],
        }],
    }}


def write_all(out):
    for name, role in (("tap_btn_lf1", "blue"), ("tap_btn_lf2", "orange"), ("tap_btn_md1", "blue"),
                       ("tap_btn_md2", "orange")):
        out.png(TAB + name + ".png", button(130, 44, role))
    for stem, text in (("lab_match2", "普通赛"), ("lab_match1", "大师赛"), ("lab_match3", "实物赛")):
        out.png(TAB + stem + ".png", unit_picture(text, 80, 24, (230, 240, 255)))
        out.png(TAB + stem + "_1.png", unit_picture(text, 80, 24, (255, 240, 160)))
    for number, (glyph, colour) in ICONS.items():
        out.png(f"match/{number}.png", match_icon(glyph, colour))
    out.png(TAB + "cellbg.png", row_background())
    for stem, label, role in (("btn_join", "报名", "orange"), ("btn_signup", "立即报名", "orange"),
                              ("btn_signout", "退出报名", "blue"), ("btn_detail", "详情", "blue")):
        w = 96 if stem in ("btn_join", "btn_detail") else 150
        out.png(TAB + stem + "_n.png", button(w, 46, role, label=label))
        out.png(TAB + stem + "_p.png", button(w, 46, role, pressed=True, label=label))
    out.png(TAB + "btn_option_n.png", button(160, 34, "blue"))
    out.png(TAB + "btn_option_p.png", button(160, 34, "blue", pressed=True))
    out.png(TAB + "btn_arrow_n.png", button(34, 34, "orange", label="▼"))
    out.png(TAB + "btn_arrow_p.png", button(34, 34, "orange", pressed=True, label="▼"))
    out.png(TAB + "infobg.png", window(520, 340, "比赛详情"))
    out.json("matchroominfo.json", info_layout())
