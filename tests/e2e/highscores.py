#!/usr/bin/python3
"""Reads and writes highscores.dat for the end-to-end tests, the one place
where they know the file's layout.

A table is ten rows, one a rank from rank 1 on, each five fields separated by
tabs: NAME SCORE LEVEL LINES TICKS.

  highscores.py rows [--as-made] [--slots] FILE
      prints the table that FILE holds. --as-made fails unless FILE is as the
      game makes it: two records, record 0 zero. --slots adds a sixth field,
      the rank's name slot as the file holds it, in hexadecimal: the bytes
      behind a shorter name that moved into it stay there.
  highscores.py write FILE
      writes FILE as the game makes it, of the rows on standard input; the
      ranks after the last row given stay empty.
  highscores.py write --record HEX FILE
      writes FILE as the game makes it, of the table's record given in
      hexadecimal.
  The FILE - of write is standard output.
"""

import argparse
import itertools
import struct
import sys

# The file is a row of records of 272 bytes; record 1 holds the table, and the
# game never reads record 0. The table: ten name slots (the length, then up
# to ten Windows-1252 characters), two bytes of padding, then the columns of
# scores, levels, line counts and tick counts, ten signed numbers each, of
# four bytes, lowest first.
RECORD_SIZE = 272
RANKS = 10
NAME_SLOT_SIZE = 11
MAX_NAME_LENGTH = NAME_SLOT_SIZE - 1
PADDING_SIZE = 2
COLUMNS = 4
TABLE = struct.Struct(f"<{RANKS * NAME_SLOT_SIZE}s{PADDING_SIZE}s{COLUMNS * RANKS}i")
assert TABLE.size == RECORD_SIZE, TABLE.size


def read_file(path, as_made):
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        sys.exit(f"{path}: {error.strerror}")
    if len(data) < 2 * RECORD_SIZE:
        sys.exit(f"{path}: {len(data)} bytes, too short to hold the table in record 1")
    if as_made and len(data) != 2 * RECORD_SIZE:
        sys.exit(f"{path}: {len(data)} bytes, not the {2 * RECORD_SIZE} of two records")
    if as_made and any(data[:RECORD_SIZE]):
        sys.exit(f"{path}: record 0 is not zero")
    return data[RECORD_SIZE:2 * RECORD_SIZE]


def rows_of(record, slots):
    names, _padding, *numbers = TABLE.unpack(record)
    rows = []
    for rank in range(RANKS):
        slot = names[rank * NAME_SLOT_SIZE:(rank + 1) * NAME_SLOT_SIZE]
        # A length byte above ten reads as ten, as in the game.
        row = [slot[1:1 + min(slot[0], MAX_NAME_LENGTH)].decode("cp1252")]
        row += [str(numbers[column * RANKS + rank]) for column in range(COLUMNS)]
        if slots:
            row.append(slot.hex())
        rows.append("\t".join(row) + "\n")
    return "".join(rows)


def record_of(lines):
    if len(lines) > RANKS:
        sys.exit(f"{len(lines)} rows, more than the {RANKS} ranks")
    slots = [bytes(NAME_SLOT_SIZE)] * RANKS
    columns = [[0] * RANKS for _ in range(COLUMNS)]
    for rank, line in enumerate(lines):
        name, *numbers = line.split("\t")
        if len(numbers) != COLUMNS:
            sys.exit(f"rank {rank + 1}: {line!r} is not a name and {COLUMNS} numbers")
        encoded = name.encode("cp1252")
        if len(encoded) > MAX_NAME_LENGTH:
            sys.exit(f"rank {rank + 1}: {name!r} is longer than {MAX_NAME_LENGTH} characters")
        slots[rank] = bytes([len(encoded)]) + encoded.ljust(MAX_NAME_LENGTH, b"\0")
        for column, number in zip(columns, numbers):
            column[rank] = int(number)
    return TABLE.pack(b"".join(slots), bytes(PADDING_SIZE), *itertools.chain(*columns))


def output(path):
    return sys.stdout.buffer if path == "-" else open(path, "wb")


def main():
    parser = argparse.ArgumentParser(description="Reads and writes highscores.dat.")
    commands = parser.add_subparsers(dest="command", required=True)
    rows = commands.add_parser("rows")
    rows.add_argument("--as-made", action="store_true")
    rows.add_argument("--slots", action="store_true")
    rows.add_argument("file")
    write = commands.add_parser("write")
    write.add_argument("--record")
    write.add_argument("file")
    arguments = parser.parse_args()

    if arguments.command == "rows":
        sys.stdout.buffer.write(rows_of(read_file(arguments.file, arguments.as_made), arguments.slots).encode())
        return
    if arguments.record is not None:
        record = bytes.fromhex(arguments.record)
        if len(record) != RECORD_SIZE:
            sys.exit(f"a record of {len(record)} bytes, not {RECORD_SIZE}")
    else:
        record = record_of(sys.stdin.buffer.read().decode().splitlines())
    with output(arguments.file) as out:
        out.write(bytes(RECORD_SIZE) + record)


if __name__ == "__main__":
    main()
