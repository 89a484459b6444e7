#!/usr/bin/env python3
"""Draws the fingerprint patterns: content/assets/FingerSworls.png (3 finger
classes across, 10 patterns down, 32 x 32 cells) and FingerSworlBlank.png.

In a cell the blue channel marks ridges (0) and valleys (255) and the alpha
is the grain of the skin (255, with a few holes at 0), so the game can cut
one cell's pattern out of another cell's grain. Outside the fingertip every
pixel is 0. Deterministic.

    python3 tools/entrantart/sworls.py content/assets
"""
import math
import sys

from png import write_png

CELL = 32
RIDGE = 0xFF000000
VALLEY = 0xFF0000FF


def field(pattern, x, y, cx, cy):
    dx, dy = x - cx, y - cy
    if pattern == 0:  # plain arch
        return y + 5.0 * math.exp(-(dx / 7.0) ** 2)
    if pattern == 1:  # tented arch
        return y + 7.0 * max(0.0, 1.0 - abs(dx) / 10.0)
    if pattern in (2, 3):  # loop opening to the left or the right
        side = -1 if pattern == 2 else 1
        # The distance to a slanted stem below the core: hairpin ridges.
        sx, sy = cx - side * 2, cy - 3
        ex, ey = cx - side * 9, cy + 12
        vx, vy = ex - sx, ey - sy
        t = max(0.0, min(1.0, ((x - sx) * vx + (y - sy) * vy) / (vx * vx + vy * vy)))
        px, py = sx + t * vx, sy + t * vy
        return math.hypot(x - px, y - py)
    if pattern == 4:  # central pocket loop
        return math.hypot(dx * 1.2, dy * 0.8) + 2.0 * math.sin(math.atan2(dy, dx))
    if pattern == 5:  # plain whorl
        return math.hypot(dx, dy * 0.85)
    if pattern in (6, 7):  # spiral whorls, turning either way
        turn = 1 if pattern == 6 else -1
        angle = math.atan2(dy, dx) * turn
        return math.hypot(dx, dy * 0.85) + 3.0 * angle / math.pi
    if pattern == 8:  # double loop
        return min(math.hypot(x - (cx - 4), y - (cy - 3)), math.hypot(x - (cx + 4), y - (cy + 3)))
    # 9: accidental, an arch over a small whorl
    whorl = math.hypot(dx, dy - 3)
    return whorl if whorl < 7 else y + 4.0 * math.exp(-(dx / 8.0) ** 2)


def grain(column, row, x, y):
    h = (x * 73856093) ^ (y * 19349663) ^ ((column * 10 + row + 1) * 83492791)
    h = (h ^ (h >> 13)) * 0x5BD1E995 & 0xFFFFFFFF
    return (h ^ (h >> 15)) % 100


def cell(column, row):
    # Thumbs are wider; each class sits a little differently in its cell.
    rx, ry = (12.5, 14.5) if column == 0 else (10.5, 14.0) if column == 1 else (9.5, 13.0)
    cx, cy = 15.5 + (column - 1) * 0.5, 16.5 + column * 0.5
    period = 3.0 if column == 0 else 2.6
    pixels = []
    for y in range(CELL):
        line = []
        for x in range(CELL):
            inside = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if inside > 1.0:
                line.append(0)
                continue
            f = field(row, x, y, cx, cy) / period
            ridge = (f - math.floor(f)) < 0.5
            colour = RIDGE if ridge else VALLEY
            # Grain: holes, more of them towards the edge of the fingertip.
            if grain(column, row, x, y) < 6 + 22 * inside ** 3:
                colour &= 0x00FFFFFF
            line.append(colour)
        pixels.append(line)
    return pixels


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "content/assets"
    sheet = [[0] * (3 * CELL) for _ in range(10 * CELL)]
    for row in range(10):
        for column in range(3):
            c = cell(column, row)
            for y in range(CELL):
                sheet[row * CELL + y][column * CELL:(column + 1) * CELL] = c[y]
    write_png(out + "/FingerSworls.png", 3 * CELL, 10 * CELL, sheet)
    # A finger without a print: a faint smudge with a darker rim.
    blank = []
    for y in range(CELL):
        line = []
        for x in range(CELL):
            inside = ((x - 15.5) / 10.5) ** 2 + ((y - 16.5) / 14.0) ** 2
            if inside > 1.0:
                line.append(0)
            elif inside > 0.8:
                line.append(0xA05A5E66)
            else:
                line.append(0x38808890 if (x + y) % 2 == 0 else 0x20808890)
        blank.append(line)
    write_png(out + "/FingerSworlBlank.png", CELL, CELL, blank)


if __name__ == "__main__":
    main()
