#!/usr/bin/env python3
"""Writes a solution file with one large section to standard output, for the pictures benchmark.

usage: make-large-section.py built-in|puzzle COUNT

built-in: the built-in run's section with COUNT solutions, taking turns at the two real grids.
puzzle:   a puzzle run's section of the same six pieces as a 3 x 3 x 3 puzzle, with COUNT
          assemblies made the same way. The reader checks each assembly's shapes, not that the
          assemblies are distinct, so repeating the real ones is enough to measure size and time.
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


def puzzle(count):
    names = ["Z-twisted", "L-bump", "T-bump", "twist-right", "L", "twist-left"]
    # File cell (x, y, z) = built-in cell (X - 1, 3 - Y, Z - 1): rows from the top, layers by Z.
    out = ["Korvandel Cube Solver - puzzle 'Cube'", "", "Distinct under: rotations", "",
           "Target: 27 cells in a 3 x 3 x 3 box"]
    out += drawing({(x, y, z) for x in range(3) for y in range(3) for z in range(3)}, (3, 3, 3))
    out.append("")
    for p in range(6):
        cells = [(x, 2 - y, z) for x in range(3) for y in range(3) for z in range(3)
                 if cell_of(grids[0], x, y, z) == p]
        low = [min(c[i] for c in cells) for i in range(3)]
        moved = {tuple(c[i] - low[i] for i in range(3)) for c in cells}
        size = [max(c[i] for c in moved) + 1 for i in range(3)]
        out.append(f"Piece {p + 1} '{names[p]}': {len(cells)} cubes, 1 copy numbered {p + 1}, 12 orientations")
        out += drawing(moved, size)
    out.append("")
    for n in range(1, count + 1):
        grid = grids[(n - 1) % 2]
        out.append(f"Assembly {n}")
        for y in range(3):
            out.append("  ".join("".join("%3d" % (cell_of(grid, x, 2 - y, z) + 1) for x in range(3))
                                 for z in range(3)))
    out.append("")
    out.append(f"Search complete: {count} distinct assemblies, {24 * count} assemblies in all")
    return out


kind, count = sys.argv[1], int(sys.argv[2])
lines = built_in(count) if kind == "built-in" else puzzle(count)
sys.stdout.write("\n".join(lines) + "\n")
