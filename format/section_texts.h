// The fixed texts of the two kinds of section in a solution file, in one place: the puzzle run's
// writer writes them, and the readers find lines by them. The layout they make is described in
// docs/section.md.
#pragma once

#include <string_view>

namespace korvandel::format {

// Every section's banner starts so, and a line that starts so starts a section.
inline constexpr std::string_view kBannerStart = "Korvandel Cube Solver - ";

// A puzzle run's section.
inline constexpr std::string_view kPuzzleBanner = "Korvandel Cube Solver - puzzle '";  // TITLE'
inline constexpr std::string_view kDistinctUnder = "Distinct under: ";
inline constexpr std::string_view kRotations = "rotations";
inline constexpr std::string_view kRotationsAndReflections = "rotations and reflections";
inline constexpr std::string_view kPart = "Part: ";  // K of N
inline constexpr std::string_view kCut = "Cut: ";    // U work units, digest H, PROGRAM
inline constexpr std::string_view kProgramName = "korvandel-cube";  // then a blank and the version
inline constexpr std::string_view kTarget = "Target: ";
inline constexpr std::string_view kOpenCells = " of them may stay empty";  // after ", N"

inline constexpr std::string_view kPiece = "Piece ";
inline constexpr std::string_view kAssembly = "Assembly ";
inline constexpr std::string_view kComplete = "Search complete: ";
inline constexpr std::string_view kInterrupted = "Search interrupted: ";
inline constexpr std::string_view kStopped = "Search stopped: ";
// The notes after the totals line: why a search stopped, and which assemblies are not shown.
inline constexpr std::string_view kStoppedOutOfMemory = "Stopped: out of memory";
inline constexpr std::string_view kStoppedAtBound =
    "Stopped: the distinct assemblies kept would pass --max-memory ";  // SIZE
inline constexpr std::string_view kStoppedAtMax =
    "Stopped: the distinct assemblies found reached --max ";  // N
inline constexpr std::string_view kShown = "Assemblies shown: ";
inline constexpr std::string_view kShownNone = "none (--count-only)";
inline constexpr std::string_view kLowerBound = "; the distinct count is a lower bound";
inline constexpr std::string_view kShownFirst = "the first ";  // G (...)
inline constexpr std::string_view kNoTimeLeft = " (no time was left after the stop for the rest)";
inline constexpr std::string_view kShownComingApart = "those that come apart (--solutions-only)";
// How an assembly comes apart, after its grid, and the totals' count of those that do.
inline constexpr std::string_view kLevel = "Level: ";  // 4.9.3
inline constexpr std::string_view kMove = "Move: ";    // COPY... DIRECTION STEPS
inline constexpr std::string_view kMoveOut = "out";    // the steps of a removal
inline constexpr std::string_view kDoesNotComeApart = "Does not come apart";
inline constexpr std::string_view kNotDecided = "Not decided: ";  // WHY
inline constexpr std::string_view kComeApart = " come apart";     // after ", S"

// The built-in run's section, which that run writes itself.
inline constexpr std::string_view kBuiltInBanner =
    "Korvandel Cube Solver - every assembly of the 3x3x3 cube from its six pieces";
inline constexpr std::string_view kSolution = "Solution ";
inline constexpr std::string_view kExhausted = "All permutations exhausted, ";
inline constexpr std::string_view kBuiltInTotals = "Total permutations = ";

}  // namespace korvandel::format
