"""Fonts located with fc-match at run time (no font file is shipped or downloaded)."""
import functools
import subprocess

from PIL import ImageFont

# Patterns handed to fc-match; the Chinese font has no bold face, bold is faked with a stroke.
LATIN_BOLD = "DejaVu Sans:style=Bold"
LATIN_SERIF_BOLD = "DejaVu Serif:style=Bold"
CJK = "WenQuanYi Micro Hei"


@functools.lru_cache(maxsize=None)
def font_file(pattern):
    try:
        path = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True,
                              capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError) as err:
        raise SystemExit(f"artgen: fc-match failed for '{pattern}': {err}")
    if not path:
        raise SystemExit(f"artgen: no font matches '{pattern}' (install fonts-dejavu-core, fonts-wqy-microhei)")
    return path


@functools.lru_cache(maxsize=None)
def font(pattern, size):
    return ImageFont.truetype(font_file(pattern), int(size))


def check_cjk():
    """Refuse to draw Chinese labels with a font that has no Chinese glyphs."""
    path = font_file(CJK)
    if "wqy" not in path.lower() and "cjk" not in path.lower() and "hei" not in path.lower():
        raise SystemExit(f"artgen: fc-match gave '{path}' for '{CJK}'; install fonts-wqy-microhei")
