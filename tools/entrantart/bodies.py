#!/usr/bin/env python3
"""Draws the body scan pictures and the contraband pictures:
content/assets/faces/Body{M,F}{0,1,2}.png and their censored variants
Body{M,F}{0,1,2}c.png (front in the left half, back in the right half, each
half 60 x 160), and content/assets/faces/Contra{Gun,Knife,Bomb,Drugs}.png
(each kind of contraband drawn at every place, 60 x 160, cut out at one
place). Bodies.xml names the places. Deterministic.

The scanner sees through clothes: a body is a pale silhouette on the dark
screen, rounded by shade at its edges and lit from the upper left, with
the lines of the body (collarbones, chest, navel, knees in front; spine,
shoulder blades and the seat behind). What a person hides shows as a dark,
hard shape. Slim, medium and heavy builds of either sex; the censored
variants cover the body with plain underwear. Colours are the game's
palette (content/art/palette.art).

    python3 tools/entrantart/bodies.py content/assets/faces
"""
import math
import sys

from png import write_png

W, H = 60, 160
CX = 30

# The scanner's screen and the body in the palette's cold blues.
SCREEN = 0xFF1F2C3A  # deepsteel
SCAN = 0xFF1E2029  # night: the screen's lines
OUTLINE = 0xFF3E5468  # steel
SHADE = 0xFF58728A  # blue
BODY = 0xFF85A4B1  # haze
LIGHT = 0xFFB9CDD3  # ice
# Underwear of the censored scans.
CLOTH = 0xFF2A2C35  # coal
CLOTH_EDGE = 0xFF45474F  # iron
# What is hidden: dark and hard.
ITEM = 0xFF141519  # ink
ITEM_MID = 0xFF2A2C35  # coal
ITEM_LIGHT = 0xFF45474F  # iron


def blank(w, h, colour=0):
    return [[colour] * w for _ in range(h)]


def capsule(mask, x0, y0, r0, x1, y1, r1):
    """A limb: the round-ended cone from (x0, y0) radius r0 to (x1, y1) radius r1."""
    for y in range(H):
        for x in range(W):
            px, py = x + 0.5, y + 0.5
            vx, vy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((px - x0) * vx + (py - y0) * vy) / (vx * vx + vy * vy)))
            r = r0 + (r1 - r0) * t
            if (px - x0 - vx * t) ** 2 + (py - y0 - vy * t) ** 2 <= r * r:
                mask[y][x] = True


def ellipse(mask, cx, cy, rx, ry):
    for y in range(H):
        for x in range(W):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                mask[y][x] = True


def lerp(a, b, t):
    return a + (b - a) * t


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


class Build:
    """The measures of one body, half widths from the middle line."""

    def __init__(self, male, build):
        self.male = male
        self.build = build
        if male:
            self.shoulder = [14.0, 15.0, 16.5][build]
            self.chest = [11.0, 12.5, 14.5][build]
            self.waist = [8.5, 10.0, 13.5][build]
            self.hip = [9.5, 11.0, 13.5][build]
            self.neck = [3.6, 4.0, 4.8][build]
        else:
            self.shoulder = [12.0, 13.0, 15.0][build]
            self.chest = [10.0, 11.5, 14.0][build]
            self.waist = [7.0, 8.5, 12.0][build]
            self.hip = [11.0, 12.5, 15.0][build]
            self.neck = [3.0, 3.4, 4.0][build]
        self.limb = [0.0, 0.7, 1.7][build]
        # The legs stand further apart on broad bodies (Bodies.xml shifts
        # their items by two pixels).
        self.stance = 19.0 + (2 if build == 2 else 0)

    def torso_half(self, y):
        """Half the torso's width at row y (the neck above, the crotch below)."""
        stops = [(25, self.neck + 0.5), (28, self.neck + 4.5), (31, self.shoulder - 3.5),
                 (35, self.shoulder - 1.5), (41, self.chest + 0.5), (50, self.chest), (62, self.waist),
                 (67, self.waist + 0.3), (78, self.hip), (86, self.hip - 1.5)]
        if not self.male:
            stops[5] = (50, self.chest - 1)
        if y < stops[0][0]:
            return 0
        for (y0, h0), (y1, h1) in zip(stops, stops[1:]):
            if y0 <= y <= y1:
                return lerp(h0, h1, smooth((y - y0) / (y1 - y0)))
        return 0


def body_mask(b, back):
    mask = [[False] * W for _ in range(H)]
    # Head and neck.
    ellipse(mask, CX, 12.0, 7.6, 9.0)
    ellipse(mask, CX, 15.5, 5.9, 8.2)
    for y in range(20, 31):
        for x in range(W):
            if abs(x + 0.5 - CX) < b.neck:
                mask[y][x] = True
    # The torso: shoulders, chest, waist, hips.
    for y in range(26, 88):
        half = b.torso_half(y)
        for x in range(W):
            if abs(x + 0.5 - CX) < half:
                mask[y][x] = True
    for side in (-1, 1):
        # The shoulder's round over the arm.
        ellipse(mask, CX + side * (b.shoulder - 3.0), 35, 4.0 + b.limb * 0.4, 4.0)
        # The arms hang a little away from the body, the hands open.
        sx, sy = CX + side * (b.shoulder - 2.5), 35
        ex, ey = CX + side * max(b.shoulder + 1.0, b.waist + 6.0), 60
        wx, wy = CX + side * max(b.shoulder + 3.0, b.hip + 5.0), 82
        capsule(mask, sx, sy, 4.0 + b.limb, ex, ey, 3.0 + b.limb * 0.7)
        capsule(mask, ex, ey, 3.2 + b.limb * 0.7, wx, wy, 2.2 + b.limb * 0.4)
        capsule(mask, wx, wy + 1, 2.6, wx + side * 0.6, wy + 7, 2.2)
        # The legs apart: thigh, knee, calf, ankle, foot.
        hx, hy = CX + side * (b.hip - 5.5), 83
        kx, ky = CX + side * (b.stance - 6.0), 119
        cx, cy = kx + side * 1.5, ky + 12
        ax, ay = CX + side * (b.stance - 2.0), 150
        capsule(mask, hx, hy, 6.4 + b.limb, kx, ky, 4.0 + b.limb * 0.5)
        capsule(mask, kx, ky, 4.0 + b.limb * 0.5, cx, cy, 4.4 + b.limb * 0.6)
        capsule(mask, cx, cy, 4.4 + b.limb * 0.6, ax, ay, 2.3)
        if back:
            ellipse(mask, ax, ay + 4.0, 2.7, 3.4)
        else:
            ellipse(mask, ax + side * 1.5, ay + 4.6, 3.4, 2.8)
    # The belly of a heavy body, in front.
    if b.build == 2 and not back:
        ellipse(mask, CX, 67, b.waist + 1.0, 11)
    return mask


def distances(mask):
    """Steps from every body pixel to the screen (1 on the edge)."""
    dist = [[0] * W for _ in range(H)]
    frontier = []
    for y in range(H):
        for x in range(W):
            if mask[y][x]:
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < W and 0 <= ny < H) or not mask[ny][nx]:
                        dist[y][x] = 1
                        frontier.append((x, y))
                        break
    while frontier:
        nxt = []
        for x, y in frontier:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < W and 0 <= ny < H and mask[ny][nx] and dist[ny][nx] == 0:
                    dist[ny][nx] = dist[y][x] + 1
                    nxt.append((nx, ny))
        frontier = nxt
    return dist


def soften(grid, radius, passes):
    """Box-blurs a grid of numbers, `passes` times."""
    for _ in range(passes):
        rows = []
        for y in range(H):
            acc, row = 0.0, []
            for x in range(-radius, W + radius):
                if x + radius < W:
                    acc += grid[y][x + radius] if x + radius >= 0 else 0.0
                if x - radius - 1 >= 0:
                    acc -= grid[y][x - radius - 1]
                if 0 <= x < W:
                    row.append(acc / (2 * radius + 1))
            rows.append(row)
        out = [[0.0] * W for _ in range(H)]
        for x in range(W):
            acc = 0.0
            for y in range(-radius, H + radius):
                if y + radius < H:
                    acc += rows[y + radius][x] if y + radius >= 0 else 0.0
                if y - radius - 1 >= 0:
                    acc -= rows[y - radius - 1][x]
                if 0 <= y < H:
                    out[y][x] = acc / (2 * radius + 1)
        grid = out
    return grid


def bayer(x, y, level):
    m = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))
    return m[y & 3][x & 3] < level


def line(img, mask, points, colour, dashed=False):
    """A 1-pixel line through the points, only on the body."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            x, y = int(math.floor(lerp(x0, x1, t))), int(math.floor(lerp(y0, y1, t)))
            if dashed and (x + y) % 3 == 0:
                continue
            if 0 <= x < W and 0 <= y < H and mask[y][x] and img[y][x] != OUTLINE:
                img[y][x] = colour


def both(img, mask, points, colour, dashed=False):
    """A line and its mirror image across the middle line."""
    line(img, mask, points, colour, dashed)
    line(img, mask, [(2 * CX - x, y) for x, y in points], colour, dashed)


def body(male, build, censored, back):
    b = Build(male, build)
    img = blank(W, H, SCREEN)
    for y in range(1, H, 3):
        for x in range(W):
            img[y][x] = SCAN
    mask = body_mask(b, back)
    dist = distances(mask)
    # A height over the screen: the body's outline softened, so that every
    # limb is round; its slope, against a light from the upper left and in
    # front, gives the shade.
    height = soften([[1.0 if mask[y][x] else 0.0 for x in range(W)] for y in range(H)], 3, 3)
    lx, ly, lz = -0.45, -0.55, 0.70
    for y in range(H):
        for x in range(W):
            if not mask[y][x]:
                continue
            if dist[y][x] == 1:
                img[y][x] = OUTLINE
                continue
            gx = (height[y][min(W - 1, x + 1)] - height[y][max(0, x - 1)]) / 2
            gy = (height[min(H - 1, y + 1)][x] - height[max(0, y - 1)][x]) / 2
            nx, ny, nz = -gx * 3.0, -gy * 3.0, 0.8
            n = math.sqrt(nx * nx + ny * ny + nz * nz)
            light = (nx * lx + ny * ly + nz * lz) / n
            # Three steps of light, dithered between body and shade.
            if light > 0.82:
                c = LIGHT
            elif light > 0.52:
                c = BODY
            elif light > 0.44:
                c = SHADE if bayer(x, y, 8) else BODY
            else:
                c = SHADE
            img[y][x] = c
    m = b
    # The lines of the body.
    if back:
        # The spine, the shoulder blades, the small of the back, the seat,
        # the backs of the knees.
        line(img, mask, [(CX, 29), (CX, 66)], SHADE)
        both(img, mask, [(CX - 4, 39), (CX - 5, 44), (CX - 7, 48)], SHADE)
        both(img, mask, [(CX - 3, 66), (CX - 6, 65)], SHADE)
        line(img, mask, [(CX, 74), (CX, 86)], OUTLINE)
        both(img, mask, [(CX - 2, 86), (CX - m.hip + 4, 85)], SHADE)
        for side in (-1, 1):
            kx = CX + side * (m.stance - 6.0)
            line(img, mask, [(kx - 1.5, 119), (kx + 2.5, 119)], SHADE)
    else:
        # Collarbones, the chest, the navel, the hips' lines and the knees.
        both(img, mask, [(CX - 2, 29), (CX - m.shoulder + 4, 28)], LIGHT)
        if male:
            both(img, mask, [(CX - 1, 45), (CX - 5, 46), (CX - m.chest + 3, 43)], SHADE)
        else:
            both(img, mask, [(CX - 1, 47), (CX - 4, 48), (CX - 7, 47), (CX - m.chest + 2, 44)], SHADE)
            both(img, mask, [(CX - 6, 41), (CX - 4, 41)], LIGHT)
        img[64][CX - 1] = OUTLINE
        img[64][CX] = SHADE
        both(img, mask, [(CX - m.hip + 4, 72), (CX - 2, 83)], SHADE)
        if build == 2:
            both(img, mask, [(CX - 6, 77), (CX - 2, 78), (CX, 78)], SHADE)
        for side in (-1, 1):
            kx = CX + side * (m.stance - 6.0)
            line(img, mask, [(kx - 1.5, 118), (kx, 120), (kx + 1.5, 118)], SHADE)
    if censored:
        cloth(img, mask, b, back)
    return img


def cloth(img, mask, b, back):
    """Plain underwear over the body, its edge a shade lighter."""
    wear = [[False] * W for _ in range(H)]
    for y in range(73, 94):
        for x in range(W):
            if not mask[y][x]:
                continue
            ax = abs(x + 0.5 - CX)
            # The torso from the waistband down, and the tops of the thighs,
            # cut higher at the sides.
            inside = ax < b.torso_half(y) + 0.5 if y < 86 else ax < b.hip + 1 - (y - 86) * 0.8
            if inside:
                wear[y][x] = True
    if not b.male:
        for y in range(39, 49 if not back else 44):
            for x in range(W):
                if mask[y][x] and abs(x + 0.5 - CX) < b.torso_half(y) + 0.5 and (not back or y >= 41):
                    wear[y][x] = True
        if not back:
            # The straps over the shoulders.
            for y in range(30, 39):
                for x in (CX - 6, CX + 5):
                    if mask[y][x]:
                        wear[y][x] = True
    for y in range(H):
        for x in range(W):
            if not wear[y][x]:
                continue
            edge = any(not (0 <= x + dx < W and 0 <= y + dy < H) or not wear[y + dy][x + dx]
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            img[y][x] = CLOTH_EDGE if edge and mask[y][x] else CLOTH
    # The waistband.
    for x in range(W):
        if wear[74][x]:
            img[74][x] = CLOTH_EDGE


# The places of Bodies.xml, as (x, y, w, h) on a 60 x 160 half.
PLACES = {"back": (22, 34, 16, 26), "legl": (12, 100, 12, 26), "legr": (36, 100, 12, 26)}

# The hidden things, drawn as rows: k ink, c coal, i iron, '.' nothing.
GUN_FLAT = [  # a pistol lying flat, its barrel to the left: 14 x 9
    "kkkkkkkkkkkkk.",
    "kccccccccccckk",
    "kkkkkkkkkkkkk.",
    "......kk.kkkk.",
    "......k.k.kkk.",
    ".......kk.kkk.",
    "..........kkk.",
    ".........kkkk.",
    ".........kkk..",
]
GUN_DOWN = [  # the same in a holster, barrel down: 7 x 15
    "..kkkk.",
    ".kkkkkk",
    ".kkkiki",
    ".kkkk..",
    ".kkkk..",
    "kkkkkk.",
    "kckk.k.",
    "kckkkk.",
    "kck....",
    "kck....",
    "kck....",
    "kck....",
    "kck....",
    "kkk....",
    ".k.....",
]
KNIFE = [  # a knife, point down: 5 x 21
    ".kkk.",
    ".kik.",
    ".kkk.",
    ".kik.",
    ".kkk.",
    ".kik.",
    "kkkkk",
    "kkkkk",
    ".kck.",
    ".kck.",
    ".kck.",
    ".kck.",
    ".kck.",
    ".kck.",
    ".kck.",
    ".kck.",
    ".kck.",
    ".kk..",
    ".kk..",
    ".k...",
    ".k...",
]
BOMB = [  # three sticks taped together, wires to a timer: 13 x 21
    "....kkkkk....",
    "....kiiik....",
    "....kkkkk....",
    "...k..k..k...",
    "..k...k...k..",
    ".kkk.kkk.kkk.",
    ".kck.kck.kck.",
    ".kck.kck.kck.",
    "kiiiiiiiiiiik",
    "kiiiiiiiiiiik",
    ".kck.kck.kck.",
    ".kck.kck.kck.",
    ".kck.kck.kck.",
    ".kck.kck.kck.",
    "kiiiiiiiiiiik",
    "kiiiiiiiiiiik",
    ".kck.kck.kck.",
    ".kck.kck.kck.",
    ".kck.kck.kck.",
    ".kkk.kkk.kkk.",
    "..k...k...k..",
]
PACKET = [  # a taped brick: 7 x 5
    "kkkkkkk",
    "kcicick",
    "kccickk",
    "kcicick",
    "kkkkkkk",
]
BAG = [  # a knotted small bag: 5 x 5
    "..k..",
    ".kkk.",
    "kccck",
    "kcick",
    ".kkk.",
]


def paste(img, rows, x, y, x0):
    colours = {"k": ITEM, "c": ITEM_MID, "i": ITEM_LIGHT}
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch != ".":
                img[y + r][x0 + x + c] = colours[ch]


def item(img, kind, place, x0):
    x, y, w, h = PLACES[place]
    leg = place != "back"
    if kind == "gun":
        rows = GUN_DOWN if leg else GUN_FLAT
        paste(img, rows, x + (w - len(rows[0])) // 2, y + (h - len(rows)) // 2, x0)
    elif kind == "knife":
        paste(img, KNIFE, x + (w - 5) // 2, y + (h - 21) // 2, x0)
    elif kind == "bomb":
        paste(img, BOMB, x + (w - 13) // 2, y + (h - 21) // 2, x0)
    else:  # drugs: taped bricks and small bags
        if leg:
            paste(img, PACKET, x + 2, y + 4, x0)
            paste(img, PACKET, x + 3, y + 10, x0)
            paste(img, BAG, x + 4, y + 17, x0)
        else:
            paste(img, PACKET, x + 1, y + 3, x0)
            paste(img, PACKET, x + 8, y + 3, x0)
            paste(img, PACKET, x + 4, y + 9, x0)
            paste(img, BAG, x + 2, y + 16, x0)
            paste(img, BAG, x + 9, y + 17, x0)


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
