#!/usr/bin/env python3
"""Finds where a screenshot of a page shows its highlights and its bold
words, and checks them against the rows and columns of the help text.

    html_screenshot.py PNG MARK-COLOUR BOLD-COLOUR|- PLACE...

PLACE is mark=ROW:COLUMN:LENGTH or bold=ROW:COLUMN:LENGTH, counted from 0 in
the topic's preformatted text. The first two marks, on different rows,
give the character width, the line height and where column 0 and row 0
lie; every mark must then be a box of its colour over exactly its cells,
and every bold word a run of ink of the bold colour within its cells. No
box of either colour may show anywhere else. BOLD-COLOUR "-" checks the
marks only. Colours are RRGGBB.

Reads the PNG itself (8-bit RGB or RGBA, not interlaced), so that it
needs nothing beyond Python. Prints one line per failure; status 1 then.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos = 8
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError("PNG of depth %d, colour type %d, interlace %d" %
                                 (depth, colour, interlace))
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        previous = line
    return rows


def colour_of(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def near(pixel, colour, tolerance):
    return all(abs(p - c) <= tolerance for p, c in zip(pixel, colour))


def boxes(rows, match, gap):
    """Boxes (left, top, right, bottom; inclusive) of the pixels match
    accepts: rows of such pixels next to each other make a band, and in a
    band, runs closer than gap pixels make one box."""
    marked = [[x for x, pixel in enumerate(row) if match(pixel)] for row in rows]
    found = []
    y = 0
    while y < len(rows):
        if not marked[y]:
            y += 1
            continue
        top = y
        while y < len(rows) and marked[y]:
            y += 1
        xs = sorted({x for row in marked[top:y] for x in row})
        start = xs[0]
        for a, b in zip(xs, xs[1:] + [None]):
            if b is None or b - a > gap:
                found.append((start, top, a, y - 1))
                if b is not None:
                    start = b
    return found


def main():
    png, mark_colour, bold_colour = sys.argv[1], sys.argv[2], sys.argv[3]
    places = [(s.partition("=")[0], tuple(int(v) for v in s.partition("=")[2].split(":")))
             for s in sys.argv[4:]]
    marks = [s for kind, s in places if kind == "mark"]
    bolds = [s for kind, s in places if kind == "bold"]
    rows = read_png(png)
    faults = []
    mark_boxes = boxes(rows, lambda p: near(p, colour_of(mark_colour), 6), 1)
    if len(mark_boxes) != len(marks):
        print("FAIL: %s: %d highlight boxes, expected %d: %s" % (png, len(mark_boxes), len(marks),
                                                               mark_boxes))
        return 1
    # The first two marks measure the text.
    (r0, c0, n0), (r1, _, _) = marks[0], marks[1]
    b0, b1 = mark_boxes[0], mark_boxes[1]
    width = (b0[2] - b0[0] + 1) / n0
    height = (b1[1] - b0[1]) / (r1 - r0)
    left = b0[0] - c0 * width
    top = b0[1] - r0 * height
    if width < 4 or height < 8:
        faults.append("cells of %.1f by %.1f pixels" % (width, height))
    for (row, column, length), box in zip(marks, mark_boxes):
        want = (left + column * width, top + row * height, left + (column + length) * width - 1)
        if abs(box[0] - want[0]) > 2 or abs(box[1] - want[1]) > 2 or abs(box[2] - want[2]) > 2:
            faults.append("highlight of row %d, columns %d-%d at %s, expected x %.0f-%.0f, y %.0f"
                          % (row, column, column + length - 1, box, want[0], want[2], want[1]))
    if bold_colour != "-":
        colour = colour_of(bold_colour)
        # Ink of the colour, antialiased: its channels lean the same way.
        ink = [box for box in boxes(rows, lambda p: near(p, colour, 90), int(width))]
        if len(ink) != len(bolds):
            faults.append("%d runs of bold ink, expected %d: %s" % (len(ink), len(bolds), ink))
        for (row, column, length), box in zip(bolds, ink):
            x0, x1 = left + column * width, left + (column + length) * width
            y0, y1 = top + row * height, top + (row + 1) * height
            inside = box[0] >= x0 - 2 and box[2] <= x1 + 2 and box[1] >= y0 - 2 and box[3] <= y1 + 2
            if not inside or box[2] - box[0] + 1 < (length - 1) * width:
                faults.append("bold ink of row %d, columns %d-%d at %s, expected within x %.0f-%.0f,"
                              " y %.0f-%.0f" % (row, column, column + length - 1, box, x0, x1, y0,
                                                y1))
    for fault in faults:
        print("FAIL: %s: %s" % (png, fault))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
