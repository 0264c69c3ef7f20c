#!/usr/bin/env python3
# draw_status_pictures.py - draws the 20x20 pictures of the live views (balls, triangle, call
# and message signs, button states, the absent sign) as PNG files into source/views/pictures. Run it again after a change;
# the PNGs are shipped as Qt resources. Standard library only.
import math
import os
import struct
import zlib

SIZE = 20
SUB = 4  # samples per pixel along each axis
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source", "views", "pictures")


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(paint):
    """paint(x, y) gives (r, g, b, a) in 0..1 for a point, or None for transparent."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    c = paint(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
                    if c is None:
                        continue
                    r, g, b, a = c
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SUB * SUB
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
                continue
            row.append(tuple(round(min(1.0, v / acc[3]) * 255) for v in acc[:3]) + (round(alpha * 255),))
        rows.append(row)
    return rows


def ball(colour):
    cx, cy, radius = 10.0, 10.0, 8.5

    def paint(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > radius:
            return None
        if d > radius - 0.9:
            return tuple(c * 0.45 for c in colour) + (1.0,)
        light = math.hypot(x - (cx - 3), y - (cy - 3)) / (radius * 1.6)
        shade = 1.25 - light
        r, g, b = (min(1.0, c * shade + max(0.0, 0.35 - light) ) for c in colour)
        return (r, g, b, 1.0)

    return paint


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def warning_triangle(x, y):
    outer = ((10.0, 1.0), (19.0, 18.5), (1.0, 18.5))
    inner = ((10.0, 3.6), (16.9, 17.0), (3.1, 17.0))
    if not inside_triangle(x, y, *outer):
        return None
    if not inside_triangle(x, y, *inner):
        return (0.35, 0.25, 0.0, 1.0)
    if 9.0 <= x <= 11.0 and (7.0 <= y <= 12.5 or 13.8 <= y <= 15.6):
        return (0.1, 0.1, 0.1, 1.0)
    return (1.0, 0.85, 0.1, 1.0)


def arrow(x, y, tip_x, tip_y, direction):
    """A small arrow: shaft and head, pointing `direction` ('left', 'right', 'up', 'down')."""
    if direction in ("left", "right"):
        sign = -1 if direction == "left" else 1
        head = ((tip_x, tip_y), (tip_x - sign * 3.5, tip_y - 3.0), (tip_x - sign * 3.5, tip_y + 3.0))
        shaft = min(tip_x, tip_x - sign * 7.0) <= x <= max(tip_x, tip_x - sign * 7.0) and abs(y - tip_y) <= 0.9
    else:
        sign = -1 if direction == "up" else 1
        head = ((tip_x, tip_y), (tip_x - 3.0, tip_y - sign * 3.5), (tip_x + 3.0, tip_y - sign * 3.5))
        shaft = min(tip_y, tip_y - sign * 7.0) <= y <= max(tip_y, tip_y - sign * 7.0) and abs(x - tip_x) <= 0.9
    return shaft or inside_triangle(x, y, *head)


def handset(x, y):
    # Two ear pieces joined by a curved grip, in the lower part of the picture.
    grip = 5.0 <= math.hypot(x - 10.0, y - 17.5) <= 7.2 and y <= 15.0
    left_cup = 2.5 <= x <= 6.5 and 13.0 <= y <= 18.0
    right_cup = 13.5 <= x <= 17.5 and 13.0 <= y <= 18.0
    return grip or left_cup or right_cup


def call_sign(direction):
    def paint(x, y):
        if arrow(x, y, 3.0 if direction == "left" else 17.0, 5.0, direction):
            return (0.1, 0.55, 0.1, 1.0)
        if handset(x, y):
            return (0.15, 0.15, 0.15, 1.0)
        return None

    return paint


def envelope(x, y):
    left, right, top, bottom = 1.5, 18.5, 9.0, 18.5
    if not (left <= x <= right and top <= y <= bottom):
        return None
    edge = x - left < 0.9 or right - x < 0.9 or y - top < 0.9 or bottom - y < 0.9
    flap = abs((y - top) - (9.0 - abs(x - 10.0)) * 0.55) < 0.6 if y < top + 5.5 else False
    if edge or flap:
        return (0.2, 0.2, 0.35, 1.0)
    return (0.97, 0.97, 0.9, 1.0)


def message_sign(direction):
    def paint(x, y):
        if arrow(x, y, 10.0, 8.5 if direction == "down" else 0.5, direction):
            return (0.1, 0.3, 0.85, 1.0)
        return envelope(x, y)

    return paint


def lamp(lit):
    """A round lamp: unlit, a dark ring around a pale face; lit, a red face with a bright centre."""
    cx, cy, radius = 10.0, 10.0, 7.0

    def paint(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > radius:
            return None
        if d > radius - 1.3:
            return (0.45, 0.05, 0.05, 1.0) if lit else (0.35, 0.35, 0.35, 1.0)
        if not lit:
            return (0.88, 0.88, 0.88, 1.0)
        glow = max(0.0, 1.0 - math.hypot(x - (cx - 1.5), y - (cy - 1.5)) / (radius * 0.9))
        return (1.0, 0.15 + 0.6 * glow, 0.1 + 0.5 * glow, 1.0)

    return paint


def dash(x, y):
    """Neutral: a short grey bar across the middle."""
    if 5.0 <= x <= 15.0 and 9.0 <= y <= 11.0:
        return (0.5, 0.5, 0.5, 1.0)
    return None


def absent(x, y):
    """Absent: a grey ring crossed by a slash, the sign of no value at all."""
    d = math.hypot(x - 10.0, y - 10.0)
    ring = 5.6 <= d <= 7.2
    slash = d <= 7.2 and abs((x - 10.0) - (y - 10.0)) <= 1.1
    if ring or slash:
        return (0.45, 0.45, 0.45, 1.0)
    return None


PICTURES = {
    "kulkionline_0.png": ball((0.1, 0.75, 0.1)),
    "kulkionline_1.png": ball((0.85, 0.08, 0.08)),
    "kulkionline_2.png": ball((0.55, 0.55, 0.55)),
    "kulkionline_3.png": ball((1.0, 0.55, 0.05)),
    "kulkionline_4.png": warning_triangle,
    "dzwonki_0.png": call_sign("left"),
    "dzwonki_1.png": call_sign("right"),
    "dzwonki_2.png": message_sign("down"),
    "dzwonki_3.png": message_sign("up"),
    "button_states_0.png": lamp(False),
    "button_states_1.png": lamp(True),
    "button_states_2.png": dash,
    "button_states_3.png": absent,
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, paint in PICTURES.items():
        write_png(os.path.join(OUT, name), render(paint))
