#!/usr/bin/python3
"""Finds the program's dialogs in a screenshot of a Wayland compositor, which
tells no client where its windows stand, and compares what a window shows at
a scale with its picture at scale 1.

  screen_picture.py frame SHOT W H   "X Y" of each W x H rectangle outlined in
                                     the dialogs' gold, one a line
  screen_picture.py crop SHOT X Y W H OUT
                                     the W x H rectangle at (X, Y) into the PPM OUT
  screen_picture.py scaled SHOT X Y SCALE PICTURE
                                     how the screen shows PICTURE (a PPM) at (X, Y) of
                                     its logical pixels at SCALE: "BLENDED MISPLACED",
                                     the pixels in none of the picture's colours, and
                                     the picture's pixels not shown at their places
"""

import math
import re
import subprocess
import sys
from fractions import Fraction

GOLD = bytes((254, 192, 7))


class Picture:
    def __init__(self, path):
        with open(path, "rb") as picture:
            data = picture.read()
        # A binary PPM of 8-bit samples, as the driver writes them, is read
        # here at once; any other picture ImageMagick converts first.
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if header:
            self.width, self.height = int(header[1]), int(header[2])
            self.rgb = data[header.end():]
        else:
            size = subprocess.run(["/usr/bin/convert", path, "-format", "%w %h", "info:"], check=True,
                                  capture_output=True, text=True).stdout.split()
            self.width, self.height = int(size[0]), int(size[1])
            self.rgb = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "rgb:-"], check=True,
                                      capture_output=True).stdout

    def row(self, y, x=0, length=None):
        start = (y * self.width + x) * 3
        return self.rgb[start:start + 3 * (self.width - x if length is None else length)]

    def pixel(self, x, y):
        return self.row(y, x, 1)

    def save(self, path, x, y, width, height):
        with open(path, "wb") as picture:
            picture.write(b"P6\n%d %d\n255\n" % (width, height) + b"".join(
                self.row(y + dy, x, width) for dy in range(height)))


def gold_frames(shot, width, height):
    """The top-left corners of every outline of gold pixels of that size."""
    line = GOLD * width
    found = []
    for y in range(shot.height - height + 1):
        row = shot.row(y)
        start = row.find(line)
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if shot.row(y + height - 1, x, width) == line and all(
                        shot.row(y + dy, x, 1) == GOLD and shot.row(y + dy, x + width - 1, 1) == GOLD
                        for dy in range(height)):
                    found.append((x, y))
            start = row.find(line, start + 1)
    return found


def blended(shot, box, picture):
    """The pixels of the box (left, top, right, bottom) in none of the
    picture's colours: blends of them, where a compositor shrank or stretched
    the picture with its filter."""
    colours = {picture.rgb[i:i + 3] for i in range(0, len(picture.rgb), 3)}
    left, top, right, bottom = box
    count = 0
    for y in range(top, bottom):
        row = shot.row(y, left, right - left)
        count += sum(row[i:i + 3] not in colours for i in range(0, len(row), 3))
    return count


def misplaced(shot, box, origin, scale, picture):
    """The picture's pixels with their centres in the box whose colour the
    screen shows neither there nor a pixel beside, the picture's corner at
    the screen's pixel `origin`. At a scale above 1 a pixel of the screen
    lies inside each of the picture's pixels, wherever the drawing gives a
    pixel of the screen that straddles two of them to one or the other; and
    Qt 6.8 draws a window whose size is no whole number of the screen's
    pixels (150 rows at 1.25) a little larger, which moves some of its rows
    down by a pixel."""
    left, top, right, bottom = box
    x0, y0 = origin

    def centres(count, start, low, high):
        return [c for c in (math.floor(start + (i + Fraction(1, 2)) * scale) for i in range(count)) if low <= c < high]

    columns = centres(picture.width, x0, left, right)
    first = next(x for x in range(picture.width) if math.floor(x0 + (x + Fraction(1, 2)) * scale) >= left)
    count = 0
    for y, screen_y in zip(range(picture.height), (math.floor(y0 + (y + Fraction(1, 2)) * scale)
                                                     for y in range(picture.height))):
        if not top <= screen_y < bottom:
            continue
        shown = b"".join(shot.pixel(x, screen_y) for x in columns)
        wanted = picture.row(y, first, len(columns))
        if shown == wanted:
            continue
        for i, x in enumerate(columns):
            colour = wanted[3 * i:3 * i + 3]
            count += shown[3 * i:3 * i + 3] != colour and all(
                shot.pixel(x + dx, screen_y + dy) != colour for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return count


def scaled(shot, x, y, scale, picture):
    """(blended, misplaced) of the picture shown at (x, y) of the screen's
    logical pixels at `scale`. Only the screen's pixels wholly inside count:
    at an edge that falls within a pixel the compositor decides, and Qt 6.8
    gives a pixel or two of the main window's right and bottom edges to the
    border of its title bar (899 of its 900 columns at 1.5, 548 or 549 of
    its 550 rows at 1.25, from one start to the next). The picture's corner
    is where the screen puts it, rounded to its pixel or the next one: the
    place that shows the picture best counts."""
    left, top = math.floor(x * scale), math.floor(y * scale)
    box = (left + 2, top + 2, math.floor((x + picture.width) * scale) - 1,
           math.floor((y + picture.height) * scale) - 1)
    origins = [(left + dx, top + dy) for dx in (0, 1) for dy in (0, 1)]
    return blended(shot, box, picture), min(misplaced(shot, box, origin, scale, picture) for origin in origins)


def main(command, *arguments):
    if command == "frame":
        frames = gold_frames(Picture(arguments[0]), int(arguments[1]), int(arguments[2]))
        for x, y in frames:
            print(x, y)
        sys.exit(0 if frames else 1)
    elif command == "crop":
        x, y, width, height = map(int, arguments[1:5])
        Picture(arguments[0]).save(arguments[5], x, y, width, height)
    elif command == "scaled":
        print(*scaled(Picture(arguments[0]), int(arguments[1]), int(arguments[2]), Fraction(arguments[3]),
                      Picture(arguments[4])))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(*sys.argv[1:])
