#!/usr/bin/env python3
"""Writes a solution file with one large section to standard output, for the pictures benchmark.

usage: make-large-section.py built-in|puzzle COUNT

built-in: the built-in run's section with COUNT solutions, taking turns at the two real grids.
puzzle:   a puzzle run's section of the same six pieces, two copies of each, in a 6 x 3 x 3 box:
          two 3 x 3 x 3 cubes side by side, each filled as one of the 48 turned images of the two
          real solutions, and either copy of each piece in the left cube. The reader checks each
          assembly's shapes and that the grids ascend, not that each is its class's
          representative, so these distinct grids (up to 48 * 48 * 64) are enough to measure size
          and time.
"""
import sys
from pathlib import Path

golden = (Path(__file__).resolve().parent.parent / "tests/golden/section.txt").read_text().split("\n")
grids = [golden[18:21], golden[22:25]]  # the rows Y = 3, 2, 1 of solutions 1 and 2


def cell_of(grid, x, y, z):
    """Piece in the built-in grid cell (X, Y, Z) - 1, read from the text grid."""
    return int(grid[2 - y][9 * (2 - z) + 2 * x + 1])


def built_in(count):
    out = golden[:17]
    for n in range(1, count + 1):
        out.append(f"Solution {n}")
        out.extend(grids[(n - 1) % 2])
    out.append("")
    out.append(f"All permutations exhausted, {count} unique solutions found, 46 duplicate rotations discarded")
    out.append(golden[27])
    return out


def drawing(cells, size):
    """Drawing lines of the cells (x, y, z) in a box of the given size, one line per row y."""
    sx, sy, sz = size
    return ["  ".join("".join("  X" if (x, y, z) in cells else "  ." for x in range(sx))
                      for z in range(sz)) for y in range(sy)]


def rotations():
    """The 24 rotations of space as functions of a cell, by quarter turns about the three axes."""
    turns = [lambda c: (c[0], c[2], -c[1]), lambda c: (-c[2], c[1], c[0]), lambda c: (c[1], -c[0], c[2])]
    found, frontier = {}, [lambda c: c]
    probe = ((1, 0, 0), (0, 1, 0), (0, 0, 1))
    while frontier:
        rotation = frontier.pop()
        key = tuple(rotation(e) for e in probe)
        if key in found:
            continue
        found[key] = rotation
        frontier.extend((lambda r, t: lambda c: t(r(c)))(rotation, turn) for turn in turns)
    return list(found.values())


def normalised(cells):
    cells = sorted(cells, key=lambda c: (c[2], c[1], c[0]))
    first = cells[0]
    return tuple((c[0] - first[0], c[1] - first[1], c[2] - first[2]) for c in cells)


def cube_fillings():
    """The 48 fillings of a 3 x 3 x 3 cube, each a map of file cell (x, y, z) to piece 0..5."""
    fillings = []
    for grid in grids:
        # File cell (x, y, z) = built-in cell (X - 1, 3 - Y, Z - 1): rows from the top, layers by Z.
        solution = {(x, 2 - y, z): cell_of(grid, x, y, z) for x in range(3) for y in range(3) for z in range(3)}
        for rotation in rotations():
            turned = {}
            for (x, y, z), piece in solution.items():
                t = rotation((x - 1, y - 1, z - 1))
                turned[(t[0] + 1, t[1] + 1, t[2] + 1)] = piece
            fillings.append(turned)
    return fillings


def puzzle(count):
    names = ["Z-twisted", "L-bump", "T-bump", "twist-right", "L", "twist-left"]
    fillings = cube_fillings()
    out = ["Korvandel Cube Solver - puzzle 'Two cubes'", "", "Distinct under: rotations", "",
           "Target: 54 cells in a 6 x 3 x 3 box"]
    out += drawing({(x, y, z) for x in range(6) for y in range(3) for z in range(3)}, (6, 3, 3))
    out.append("")
    for p in range(6):
        cells = [c for c, piece in fillings[0].items() if piece == p]
        low = [min(c[i] for c in cells) for i in range(3)]
        moved = {tuple(c[i] - low[i] for i in range(3)) for c in cells}
        size = [max(c[i] for c in moved) + 1 for i in range(3)]
        turns = len({normalised([rotation(c) for c in moved]) for rotation in rotations()})
        out.append(f"Piece {p + 1} '{names[p]}': {len(cells)} cubes, 2 copies numbered "
                   f"{2 * p + 1}-{2 * p + 2}, {turns} orientations")
        out += drawing(moved, size)
    out.append("")
    scan = [(x, y, z) for z in range(3) for y in range(3) for x in range(6)]
    chosen = []
    for left in fillings:
        for right in fillings:
            for copies in range(64):
                def copy(c):
                    piece = (left if c[0] < 3 else right)[(c[0] % 3, c[1], c[2])]
                    return 2 * piece + 1 + ((copies >> piece) & 1 ^ (c[0] >= 3))
                chosen.append(bytes(copy(c) for c in scan))
                if len(chosen) == count:
                    break
            if len(chosen) == count:
                break
        if len(chosen) == count:
            break
    for n, grid in enumerate(sorted(chosen), start=1):
        out.append(f"Assembly {n}")
        for y in range(3):
            out.append("  ".join("".join("%3d" % grid[x + 6 * (y + 3 * z)] for x in range(6))
                                 for z in range(3)))
    out.append("")
    out.append(f"Search complete: {len(chosen)} distinct assemblies, {24 * len(chosen)} assemblies in all")
    return out


kind, count = sys.argv[1], int(sys.argv[2])
lines = built_in(count) if kind == "built-in" else puzzle(count)
sys.stdout.write("\n".join(lines) + "\n")
