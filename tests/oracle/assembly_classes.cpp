/*
 * Reduces an assembly to one form shared by all its turned, and where allowed mirrored, versions,
 * so that two assemblies can be compared as strings. The constructor's order matters: addSymmetry
 * looks cells up through index_, and whether reflections are tried depends on the partners of all
 * pieces. Later calls only read this state; representative applies the stored cell maps and
 * renumbers copies through first_ and partners_.
 */
#include "tests/oracle/assembly_classes.h"

#include <algorithm>

namespace korvandel::oracle {

AssemblyClasses::AssemblyClasses(const Shape& target, std::vector<PieceKind> pieces, bool mirror)
    : cells_(cornered(target)), pieces_(std::move(pieces)) {
  for (size_t i = 0; i < cells_.size(); ++i) index_[cells_[i]] = static_cast<int>(i);
  // Copies of 2, 1 and 3 give first numbers 1, 3 and 4.
  int next = 1;
  for (const PieceKind& piece : pieces_) {
    first_.push_back(next);
    next += piece.copies;
  }
  bool every_partner_matches = true;
  for (size_t k = 0; k < pieces_.size(); ++k) {
    const Shape image = imageOf(pieces_[k].cubes, kReflection);
    int partner = sameUpToRotation(image, pieces_[k].cubes) ? static_cast<int>(k) : -1;
    for (size_t u = 0; u < pieces_.size() && partner < 0; ++u) {
      if (pieces_[u].cubes.size() == image.size() && sameUpToRotation(image, pieces_[u].cubes))
        partner = static_cast<int>(u);
    }
    partners_.push_back(partner);
    // Unequal copies rule reflections out too: mirroring would call for more copies of the partner
    // than the puzzle has.
    if (partner < 0 || pieces_[static_cast<size_t>(partner)].copies != pieces_[k].copies)
      every_partner_matches = false;
  }
  reflections_ = mirror && every_partner_matches;
  for (const Matrix& r : kRotations) addSymmetry(r, false);
  if (reflections_) {
    // The reflection acts first, then the rotation; over the 24 rotations this gives each
    // orientation-reversing map of the lattice once.
    for (const Matrix& r : kRotations) addSymmetry(product(r, kReflection), true);
  }
}

int AssemblyClasses::indexOf(const Point& cell) const {
  const auto at = index_.find(cell);
  return at == index_.end() ? -1 : at->second;
}

int AssemblyClasses::pieceOfCopy(int number) const {
  for (size_t k = 0; k < pieces_.size(); ++k) {
    if (number >= first_[k] && number < first_[k] + pieces_[k].copies) return static_cast<int>(k);
  }
  return -1;
}

void AssemblyClasses::addSymmetry(const Matrix& m, bool reflected) {
  // Not cornered here, because sorting would lose which cell went where: moved[i] must stay the
  // image of cells_[i]. The target must have at least one cell.
  const Shape moved = imageOf(cells_, m);
  Point low = moved.front();
  for (const Point& p : moved) {
    for (int a = 0; a < 3; ++a) low[a] = std::min(low[a], p[a]);
  }
  Symmetry symmetry{{}, reflected};
  for (const Point& p : moved) {
    const int cell = indexOf({p[0] - low[0], p[1] - low[1], p[2] - low[2]});
    // Distinct cells have distinct images, so if none falls outside, the image fills the whole
    // target.
    if (cell < 0) return;  // the image is not the target
    symmetry.image.push_back(cell);
  }
  // Different matrices can move the cells alike: on a row of three along x, the identity and the
  // half turn about x do.
  if (std::find(symmetries_.begin(), symmetries_.end(), symmetry) == symmetries_.end())
    symmetries_.push_back(std::move(symmetry));
}

std::string AssemblyClasses::representative(const std::string& form) const {
  std::string best;
  for (const Symmetry& symmetry : symmetries_) {
    std::string image(form.size(), '\0');
    for (size_t c = 0; c < form.size(); ++c)
      image[static_cast<size_t>(symmetry.image[c])] = form[c];
    // Started afresh for each symmetry. If a piece owns numbers 3 and 4 and the image meets 4
    // first, 4 becomes 3 and 3 becomes 4, so swapping identical copies changes nothing.
    std::map<char, char> renumbered;
    std::vector<int> next(pieces_.size(), 0);
    for (char& number : image) {
      auto [at, is_new] = renumbered.try_emplace(number, '\0');
      if (is_new) {
        int piece = pieceOfCopy(number);
        if (piece < 0) return "";
        // Never -1 here, since reflected symmetries are added only when each piece has a partner.
        if (symmetry.reflected) piece = partners_[static_cast<size_t>(piece)];
        at->second = static_cast<char>(first_[static_cast<size_t>(piece)] +
                                       next[static_cast<size_t>(piece)]++);
      }
      number = at->second;
    }
    if (best.empty() || image < best) best = image;
  }
  return best;
}

}  // namespace korvandel::oracle
