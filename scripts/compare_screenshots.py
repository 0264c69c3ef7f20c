#!/usr/bin/env python3
"""Compares two folders of pictures from scripts/screenshots.sh, pixel by pixel.

    scripts/compare_screenshots.py BEFORE AFTER

Names every picture that is only in one folder, and every picture whose pixels differ (with the
number of differing pixels and the rectangle around them). Exits 0 when both folders hold the
same pictures with the same pixels, 1 otherwise. PNG files are decoded here (zlib and the five
scanline filters), so two files that encode the same pixels differently still compare equal.
"""
import struct
import sys
import zlib
from pathlib import Path

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}   # colour type -> samples a pixel


def decode_png(path):
    """Gives (width, height, rows): rows are the unfiltered scanlines as bytes."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header, palette = 8, bytearray(), None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace:
        raise ValueError(f"{path}: only 8-bit, non-interlaced pictures are compared")
    stride = CHANNELS[colour]
    raw = zlib.decompress(bytes(idat))
    line = width * stride
    rows, previous = [], bytearray(line)
    for y in range(height):
        start = y * (line + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + line])
        for i in range(line):
            left = row[i - stride] if i >= stride else 0
            up = previous[i]
            corner = previous[i - stride] if i >= stride else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(row))
        previous = row
    if colour == 3:   # compare palette pictures by their colours, not their indices
        rows = [b"".join(palette[3 * v:3 * v + 3] for v in r) for r in rows]
        stride = 3
    return width, height, stride, rows


def differing_pixels(a, b):
    """Gives (count, box) of the pixels that differ, or a text when the sizes differ."""
    (wa, ha, sa, ra), (wb, hb, sb, rb) = a, b
    if (wa, ha) != (wb, hb):
        return f"size {wa}x{ha} against {wb}x{hb}"
    if sa != sb:
        return f"{sa} against {sb} samples a pixel"
    count, box = 0, [wa, ha, -1, -1]
    for y, (row_a, row_b) in enumerate(zip(ra, rb)):
        if row_a == row_b:
            continue
        for x in range(wa):
            if row_a[x * sa:(x + 1) * sa] != row_b[x * sa:(x + 1) * sa]:
                count += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return (count, box) if count else None


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    before, after = Path(sys.argv[1]), Path(sys.argv[2])
    names_a = {p.relative_to(before) for p in before.rglob("*.png")}
    names_b = {p.relative_to(after) for p in after.rglob("*.png")}
    faults = []
    faults += [f"only in {before}: {n}" for n in sorted(names_a - names_b)]
    faults += [f"only in {after}: {n}" for n in sorted(names_b - names_a)]
    for name in sorted(names_a & names_b):
        pa, pb = before / name, after / name
        if pa.read_bytes() == pb.read_bytes():
            continue
        diff = differing_pixels(decode_png(pa), decode_png(pb))
        if isinstance(diff, str):
            faults.append(f"{name}: {diff}")
        elif diff:
            count, (x0, y0, x1, y1) = diff
            faults.append(f"{name}: {count} pixels differ in {x0},{y0} to {x1},{y1}")
    for f in faults:
        print(f)
    print(f"{len(names_a & names_b)} pictures compared, {len(faults)} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
