"""The card view property lists and the small layouts of the common dialogs."""

# interval, autotouch, uppoint, actiontype, speed, seqspeed
CARD_VIEWS = {
    # the local hand (and the played cards and open hands, which ignore touches):
    # auto-touch on, selected cards rise 20 points, changed cards move over 0.1 s
    "game/card.xml": (45, 1, 20, 1, 0.1, 0.03),
    # the landlord's three bottom cards, shown side by side at scale 0.35
    "game/card_bottom.xml": (110, 0, 0, 0, 0.1, 0.03),
    "game/lz_card_bottom.xml": (110, 0, 0, 0, 0.1, 0.03),
}
KEYS = ("interval", "autotouch", "uppoint", "actiontype", "speed", "seqspeed")


def card_view_plist(values):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', '<dict>']
    for key, value in zip(KEYS, values):
        lines += [f"    <key>{key}</key>", f"    <string>{value}</string>"]
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def msgbox_layout():
    """The toast: a hidden message panel in the middle of an 800 x 480 panel."""
    return {
        "version": 1,
        "root": {
            "type": "Panel", "name": "panel_msg", "size": [800, 480],
            "children": [{
                "type": "Panel", "name": "PanelExit1", "size": [420, 110], "anchor": [0.5, 0.5],
                "position": [400, 240], "visible": False,
                "children": [
                    {"type": "ImageView", "name": "imgbg", "image": {"file": "common/toastbg.png"},
                     "position": [210, 55], "size": [420, 110]},
                    {"type": "Label", "name": "labtxt", "text": "", "fontSize": 22,
                     "textColor": [255, 240, 200], "position": [210, 55], "areaSize": [380, 90],
                     "hAlign": "center", "vAlign": "center"},
                ],
            }],
        },
    }


def loading_layout():
    """The full loading panel; the spinning animation is placed over its centre by the layer."""
    return {
        "version": 1,
        "root": {
            "type": "Panel", "name": "panel_loading", "size": [800, 480],
            "children": [
                {"type": "ImageView", "name": "imgloadingbg", "image": {"file": "common/loadingbg.png"},
                 "position": [400, 240], "size": [300, 170]},
                {"type": "Label", "name": "labloading", "text": "正在加载，请稍候…", "fontSize": 20,
                 "textColor": [255, 236, 170], "position": [400, 186]},
            ],
        },
    }


def write_all(out):
    for path, values in CARD_VIEWS.items():
        out.text(path, card_view_plist(values))
    out.json("msgbox.json", msgbox_layout())
    out.json("loading.json", loading_layout())
