// The outline of a footprint on the floor: the cells (x, z) that a standing puzzle covers, seen
// from above, as closed loops along the cells' edges. Every loop goes round its covered cells the
// same way (so a hole's loop goes the other way round), and a path of all loops filled with the
// nonzero rule is exactly the footprint.
#pragma once

#include <array>
#include <vector>

#include "pictures/assembly_order.h"

namespace korvandel::pictures {

// Corner (x, z) of the floor, in cube units.
using FloorPoint = std::array<int, 2>;
using FloorLoop = std::vector<FloorPoint>;  // corners in order, straight runs as one edge

// Columns of the standing grid that hold a copy in any layer, indexed x + box.x * z.
std::vector<char> footprintOf(const CopyGrid& standing);

// The loops around the covered cells of a box.x by box.z footprint.
std::vector<FloorLoop> floorLoops(const std::vector<char>& footprint, int width, int depth);

}  // namespace korvandel::pictures
