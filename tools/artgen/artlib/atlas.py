"""Packs named frames into one texture and writes the property-list atlas next to it."""
from PIL import Image

PAD = 2  # transparent gap between frames, so filtering never bleeds a neighbour in


def pack(frames, width):
    """Shelf packing in the given order. frames: list of (name, RGBA picture).
    Returns (texture, [(name, x, y, w, h)])."""
    x = y = shelf_h = 0
    placed = []
    for name, img in frames:
        w, h = img.size
        if x + w + PAD > width:
            x, y, shelf_h = 0, y + shelf_h, 0
        placed.append((name, x + PAD, y + PAD, w, h))
        x += w + PAD
        shelf_h = max(shelf_h, h + PAD)
    height = y + shelf_h + PAD
    tex_h = 1
    while tex_h < height:
        tex_h *= 2
    tex = Image.new("RGBA", (width, tex_h), (0, 0, 0, 0))
    for (name, img), (_, px, py, _, _) in zip(frames, placed):
        tex.alpha_composite(img, (px, py))
    return tex, placed


def plist_text(placed, texture_name, size):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', '<dict>',
           '    <key>frames</key>', '    <dict>']
    for name, x, y, w, h in placed:
        out += [f'        <key>{name}</key>', '        <dict>',
                '            <key>frame</key>', f'            <string>{{{{{x},{y}}},{{{w},{h}}}}}</string>',
                '            <key>offset</key>', '            <string>{0,0}</string>',
                '            <key>rotated</key>', '            <false/>',
                '            <key>sourceColorRect</key>', f'            <string>{{{{0,0}},{{{w},{h}}}}}</string>',
                '            <key>sourceSize</key>', f'            <string>{{{w},{h}}}</string>',
                '        </dict>']
    out += ['    </dict>', '    <key>metadata</key>', '    <dict>',
            '        <key>format</key>', '        <integer>2</integer>',
            '        <key>size</key>', f'        <string>{{{size[0]},{size[1]}}}</string>',
            '        <key>textureFileName</key>', f'        <string>{texture_name}</string>',
            '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(out)


def write_atlas(out, plist_path, frames, width=512):
    """plist_path relative to Resources, e.g. 'game/card.plist'; the texture gets the same stem."""
    names = [n for n, _ in frames]
    if len(set(names)) != len(names):
        raise SystemExit(f"artgen: duplicate frame names in {plist_path}")
    tex, placed = pack(frames, width)
    png_path = plist_path[:-len(".plist")] + ".png"
    out.png(png_path, tex)
    out.text(plist_path, plist_text(placed, png_path.rsplit("/", 1)[-1], tex.size))
    return tex, placed
