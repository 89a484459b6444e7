#!/usr/bin/env python3
"""Draws the body scan pictures and the contraband pictures:
content/assets/faces/Body{M,F}{0,1,2}.png and their censored variants
Body{M,F}{0,1,2}c.png (front in the left half, back in the right half, each
half 60 x 160), and content/assets/faces/Contra{Gun,Knife,Bomb,Drugs}.png (each kind of
contraband drawn at every place, 60 x 160, cut out at one place). Bodies.xml names the places. Deterministic.

    python3 tools/entrantart/bodies.py content/assets/faces
"""
import sys

from png import write_png

W, H = 60, 160
# The scanner's colours: a dark screen, the body in cold green, bones lighter.
SCREEN = 0xFF10201C
BODY = 0xFF3C7A62
EDGE = 0xFF5FA884
BONE = 0xFFA8D8BC
SHORTS = 0xFF1C3A30
ITEM = 0xFFE8E4C8
ITEM_DARK = 0xFF8C8870


def blank(w, h, colour=0):
    return [[colour] * w for _ in range(h)]


def ellipse(img, cx, cy, rx, ry, colour, x0=0):
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            if 0 <= y < len(img) and 0 <= x < W and ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                img[y][x0 + x] = colour


def rect(img, x, y, w, h, colour, x0=0):
    for yy in range(max(0, y), min(len(img), y + h)):
        for xx in range(max(0, x), min(W, x + w)):
            img[yy][x0 + xx] = colour


def body(male, build, censored, back):
    img = blank(W, H, SCREEN)
    wide = [0, 3, 7][build] + (2 if male else 0)
    hip = [0, 3, 7][build] + (0 if male else 3)
    cx = 30
    # Head, neck, torso, arms, legs.
    ellipse(img, cx, 14, 8, 10, BODY)
    rect(img, cx - 3, 22, 6, 6, BODY)
    top, waist = 27, 78
    for y in range(top, waist):
        t = (y - top) / (waist - top)
        half = int(12 + wide * (1 - t) + (hip - wide) * t * 0.6 + (2 if not male and 10 < y - top < 24 else 0))
        rect(img, cx - half, y, 2 * half, 1, BODY)
    for y in range(top + 2, top + 68):
        half = int(12 + wide * 0.9) + 1
        rect(img, cx - half - 5, y, 5, 1, BODY)
        rect(img, cx + half, y, 5, 1, BODY)
    for y in range(waist, 156):
        spread = int(3 + hip * 0.6)
        rect(img, cx - 2 - spread - 6, y, 8 + spread // 2, 1, BODY)
        rect(img, cx + 2 + spread - 2 - spread // 2, y, 8 + spread // 2, 1, BODY)
    # The outline: every body pixel next to the screen.
    edge = [row[:] for row in img]
    for y in range(H):
        for x in range(W):
            if img[y][x] == BODY:
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < W and 0 <= ny < H) or img[ny][nx] == SCREEN:
                        edge[y][x] = EDGE
    img = edge
    # Bones: the spine from behind, the ribs and the breastbone from the front.
    if back:
        rect(img, cx, 28, 1, 50, BONE)
        for y in range(32, 62, 5):
            rect(img, cx - 8, y, 6, 1, BONE)
            rect(img, cx + 3, y, 6, 1, BONE)
    else:
        rect(img, cx, 32, 1, 20, BONE)
        for y in range(34, 60, 5):
            rect(img, cx - 9, y, 7, 1, BONE)
            rect(img, cx + 3, y, 7, 1, BONE)
    rect(img, cx - 9, 158 - 2, 6, 1, BONE)
    rect(img, cx + 4, 158 - 2, 6, 1, BONE)
    if censored:
        rect(img, cx - 12 - hip // 2, waist - 4, 24 + hip, 14, SHORTS)
        if not male and not back:
            rect(img, cx - 12, 38, 24, 8, SHORTS)
    return img


# The places of Bodies.xml, as (x, y, w, h) on a 60 x 160 half.
PLACES = {"back": (22, 34, 16, 26), "legl": (12, 100, 12, 26), "legr": (36, 100, 12, 26)}


def item(img, kind, place, x0):
    x, y, w, h = PLACES[place]
    if kind == "gun":
        rect(img, x + 3, y + 4, 10, 4, ITEM, x0)
        rect(img, x + 9, y + 8, 4, 8, ITEM, x0)
        rect(img, x + 4, y + 5, 7, 1, ITEM_DARK, x0)
    elif kind == "knife":
        rect(img, x + w // 2 - 1, y + 2, 3, 14, ITEM, x0)
        rect(img, x + w // 2 - 2, y + 16, 5, 2, ITEM_DARK, x0)
        rect(img, x + w // 2 - 1, y + 18, 3, 6, ITEM_DARK, x0)
    elif kind == "bomb":
        for i in range(3):
            rect(img, x + 2 + i * 4, y + 4, 3, 16, ITEM, x0)
        rect(img, x + 1, y + 9, w - 2, 2, ITEM_DARK, x0)
        rect(img, x + 1, y + 15, w - 2, 2, ITEM_DARK, x0)
    else:  # drugs: small packets
        for i, (dx, dy) in enumerate(((1, 3), (6, 5), (2, 11), (7, 14), (3, 19))):
            if dx + 5 <= w and dy + 4 <= h:
                rect(img, x + dx, y + dy, 4, 3, ITEM if i % 2 == 0 else ITEM_DARK, x0)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "content/assets/faces"
    for sex in "MF":
        for build in range(3):
            for censored in (False, True):
                sheet = blank(2 * W, H)
                for half, back in ((0, False), (1, True)):
                    img = body(sex == "M", build, censored, back)
                    for y in range(H):
                        sheet[y][half * W:(half + 1) * W] = img[y]
                write_png("%s/Body%s%d%s.png" % (out, sex, build, "c" if censored else ""), 2 * W, H, sheet)
    for kind in ("gun", "knife", "bomb", "drugs"):
        contra = blank(W, H)
        for place in PLACES:
            item(contra, kind, place, 0)
        write_png("%s/Contra%s.png" % (out, kind.capitalize()), W, H, contra)


if __name__ == "__main__":
    main()
