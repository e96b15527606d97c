"""Writes generated files under Resources/ and remembers what was written."""
import json
import os
import re

# a list of plain numbers fits on one line: [800, 480]
_NUMBER_LIST = re.compile(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]")


class Output:
    def __init__(self, root):
        self.root = root
        self.written = []

    def _path(self, rel):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.written.append(rel)
        return path

    def png(self, rel, img):
        img.save(self._path(rel), "PNG", optimize=True)

    def jpeg(self, rel, img):
        img.convert("RGB").save(self._path(rel), "JPEG", quality=88, optimize=True)

    def text(self, rel, text):
        with open(self._path(rel), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)

    def json(self, rel, doc):
        text = json.dumps(doc, ensure_ascii=False, indent=2)
        text = _NUMBER_LIST.sub(lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)
        self.text(rel, text + "\n")
