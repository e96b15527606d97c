"""Nodes of the layout files (see engine/ui/LAYOUT_FORMAT.md) that the screen modules
build their layouts from: an image, a two-state button and a label."""


def image_node(name, path, pos, **kw):
    node = {"type": "ImageView", "name": name, "image": {"file": path}, "position": pos}
    node.update(kw)
    return node


def button_node(name, stem, pos, tag=None, **kw):
    """A button of `stem`_n.png (normal) and `stem`_p.png (pressed)."""
    node = {"type": "Button", "name": name, "normal": {"file": stem + "_n.png"},
            "pressed": {"file": stem + "_p.png"}, "position": pos}
    if tag is not None:
        node["tag"] = tag
    node.update(kw)
    return node


def label_node(name, text, pos, size, colour, **kw):
    node = {"type": "Label", "name": name, "text": text, "fontSize": size, "textColor": list(colour),
            "position": pos}
    node.update(kw)
    return node
