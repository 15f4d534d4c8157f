#!/usr/bin/env python3
"""Writes a puzzle file: a box cut into face-connected pieces grown at random from a fixed seed.

Usage: bench/make-cut-box.py X Y Z PIECES SEED TITLE > puzzles/NAME.txt

Each piece grows from a random cell, the smallest piece taking the next free neighbour each
step, so the pieces come out of similar sizes; every cell of the box ends in one piece, so the
puzzle has at least one assembly.
"""
import random
import sys


def cut(box, pieces, seed):
    rng = random.Random(seed)
    cells = [(x, y, z) for z in range(box[2]) for y in range(box[1]) for x in range(box[0])]
    owner = {}
    for p, cell in enumerate(rng.sample(cells, pieces)):
        owner[cell] = p
    while len(owner) < len(cells):
        sizes = [0] * pieces
        for p in owner.values():
            sizes[p] += 1
        for p in sorted(range(pieces), key=lambda q: (sizes[q], rng.random())):
            free = sorted({n for c, q in owner.items() if q == p for n in neighbours(c, box)
                           if n not in owner})
            if free:
                owner[rng.choice(free)] = p
                break
    return [sorted(c for c, q in owner.items() if q == p) for p in range(pieces)]


def neighbours(cell, box):
    for axis in range(3):
        for step in (-1, 1):
            n = list(cell)
            n[axis] += step
            if 0 <= n[axis] < box[axis]:
                yield tuple(n)


def drawing(cubes):
    lo = [min(c[a] for c in cubes) for a in range(3)]
    hi = [max(c[a] for c in cubes) for a in range(3)]
    layers = []
    for z in range(lo[2], hi[2] + 1):
        rows = ["".join("X" if (x, y, z) in cubes else "." for x in range(lo[0], hi[0] + 1))
                for y in range(lo[1], hi[1] + 1)]
        layers.append("\n".join(rows))
    return "\n/\n".join(layers)


def main():
    x, y, z, pieces, seed = (int(a) for a in sys.argv[1:6])
    title = sys.argv[6]
    print(f"# {x}x{y}x{z} box cut into {pieces} random face-connected pieces "
          f"(bench/make-cut-box.py {x} {y} {z} {pieces} {seed} '{title}')")
    print(f"title {title}\nbox {x} {y} {z}")
    for p, cubes in enumerate(cut((x, y, z), pieces, seed)):
        print(f"\npiece p{p + 1}\n{drawing(set(cubes))}")


main()
