"""Pixels of screenshots, through ImageMagick as a person would check them."""
import subprocess


def _magick(*args):
    return subprocess.run(["convert", *map(str, args)], check=True, capture_output=True,
                          text=True).stdout.strip()


def colour_fraction(shot, x, y, w, h, colour, fuzz="30%"):
    """The share of the area's pixels within fuzz of colour."""
    return float(_magick(shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fuzz", fuzz,
                         "-fill", "black", "+opaque", colour, "-fill", "white", "-opaque", colour,
                         "-format", "%[fx:mean]", "info:"))


def colour_count(shot, x, y, w, h, colour, fuzz="0"):
    """How many of the area's pixels are within fuzz of colour."""
    return int(_magick(shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fuzz", fuzz,
                       "-fill", "black", "+opaque", colour, "-fill", "white", "-opaque", colour,
                       "-format", "%[fx:int(mean*w*h+0.5)]", "info:"))


def selection_box(shot, x, y, w, h, colour="#308CC6"):
    """(w, h, x, y) of the part of the area in the selection highlight
    colour (Qt's default Highlight), or None."""
    found = _magick(shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fuzz", "8%",
                    "-fill", "black", "+opaque", colour, "-fill", "white", "-opaque", colour,
                    "-format", "%@", "info:")
    try:
        bw, rest = found.split("x", 1)
        bh, bx, by = rest.split("+")
        box = int(bw), int(bh), int(bx), int(by)
    except ValueError:
        return None
    return box if box[0] > 1 and box[1] > 1 else None


def crop(shot, x, y, w, h, out):
    _magick(shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-alpha", "off", out)


def raw_to_png(raw, w, h, out, layout="BGRA"):
    _magick("-size", f"{w}x{h}", "-depth", "8", f"{layout}:{raw}", "-alpha", "off", out)


def differing_pixels(a, b):
    """How many pixels of two same-sized images differ."""
    result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        raise AssertionError("compare could not compare %s and %s: %s" % (a, b, result.stderr.strip()))
