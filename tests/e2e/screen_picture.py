#!/usr/bin/python3
"""Finds the program's dialogs in a screenshot of a Wayland compositor, which
tells no client where its windows stand.

  screen_picture.py frame SHOT W H   "X Y" of each W x H rectangle outlined in
                                     the dialogs' gold, one a line
"""

import re
import subprocess
import sys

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


def main(command, *arguments):
    if command == "frame":
        frames = gold_frames(Picture(arguments[0]), int(arguments[1]), int(arguments[2]))
        for x, y in frames:
            print(x, y)
        sys.exit(0 if frames else 1)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(*sys.argv[1:])
