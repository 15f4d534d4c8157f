// Values of the built-in run that its tests make: the orientation table as a run builds it, and
// piece records from lists of cubes.
#pragma once

#include <initializer_list>

#include "builtin/orientation_table.h"
#include "builtin/piece_record.h"

namespace korvandel::builtin {

// A table emptied and filled by the orientation phase, with its count lines discarded, and
// validated: the table a run searches with.
OrientationTable builtOrientationTable();

// A record of the given piece built from a list of cubes; unused slots hold the filler.
PieceRecord makeRecord(int piece_number, std::initializer_list<CubeOffset> cubes);

}  // namespace korvandel::builtin
