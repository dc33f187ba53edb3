#!/usr/bin/python3
"""Checks the about window's look where the desktop composites it: the window
paints its ellipse with a smooth edge on a see-through window.

usage: ellipse_check.py BENEATH SHOT AX AY SCALE
  BENEATH  screenshot of the same place without the about window
  SHOT     screenshot with the about window at AX,AY (screen pixels)
  SCALE    device pixels per design pixel
Around the ellipse (133,119)-(408,300) of the window, a band of pixels more
than 1.5 pixels outside it must show what lies beneath, and a band from 1.5 to
4 pixels inside it must be lime, but for two controls that come that close
(the edge between is the painter's to smooth).
Prints what it found; exits 1 on a mismatch.
"""
import math
import subprocess
import sys

LIME = (0, 255, 0)


def read_ppm(path, crop):
    data = subprocess.run(["convert", path, "-crop", crop, "+repage", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maximum, each followed by white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + width * height * 3]
    return width, height, [tuple(pixels[i:i + 3]) for i in range(0, len(pixels), 3)]


def check(beneath_path, shot_path, ax, ay, scale):
    """(True, what it found) when the shape is right, else (False, what is wrong)."""
    margin = 4
    left, top = ax + round(133 * scale) - margin, ay + round(119 * scale) - margin
    width, height = round(275 * scale) + 2 * margin, round(181 * scale) + 2 * margin
    crop = "%dx%d+%d+%d" % (width, height, left, top)
    w, h, beneath = read_ppm(beneath_path, crop)
    w2, h2, shot = read_ppm(shot_path, crop)
    if (w, h) != (w2, h2) or (w, h) != (width, height):
        return False, "the screenshots do not cover %s" % crop

    a, b = 275 * scale / 2, 181 * scale / 2
    cx, cy = margin + a, margin + b
    # Controls that come near the edge by design (window rectangles): Label6's
    # first letter and the group box's lower corners come close.
    near_edge = [(137, 207, 130, 13), (212, 245, 121, 43)]

    def on_control(x, y):
        wx, wy = (x - margin) / scale + 133, (y - margin) / scale + 119
        return any(l <= wx < l + w and t <= wy < t + h for l, t, w, h in near_edge)

    bad, outside, inside = [], 0, 0
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - cx) / a, (y + 0.5 - cy) / b
            r = math.hypot(dx, dy)
            if r == 0:
                continue
            gradient = math.hypot(dx / a, dy / b) / r
            distance = (r - 1) / gradient  # pixels, positive outside
            pixel = shot[y * w + x]
            if distance > 1.5:
                outside += 1
                if pixel != beneath[y * w + x]:
                    bad.append("%d,%d outside is %s, beneath %s" % (x - margin, y - margin, pixel,
                                                                      beneath[y * w + x]))
            elif -4 * scale < distance < -1.5:
                if on_control(x, y):
                    continue
                inside += 1
                if pixel != LIME:
                    bad.append("%d,%d inside is %s" % (x - margin, y - margin, pixel))
    if bad:
        return False, "%d of %d pixels wrong: %s" % (len(bad), outside + inside, "; ".join(bad[:6]))
    return True, "ok: %d pixels outside as beneath, %d inside lime" % (outside, inside)


def main():
    ok, found = check(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5]))
    if not ok:
        sys.exit(found)
    print(found)


if __name__ == "__main__":
    main()
