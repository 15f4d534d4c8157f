// The .xmpuzzle reader over the DOM. The colours are read before the shapes that use them and
// the shapes before the problems that name them, whatever order the file has them in; every
// element that the model has no place for is passed over.
#include "xmpuzzle/xmpuzzle_reader.h"

#include <limits>

#include "io/regular_file.h"
#include "io/shown_text.h"
#include "xmpuzzle/gzip_bytes.h"

namespace korvandel::xmpuzzle {

namespace {

// Counts and times the designers' program records can be large; nothing beyond this is real.
constexpr int64_t kMaxRecordedNumber = int64_t{1} << 53;
// Numbers are range-checked as int64_t and only then narrowed; this bound fits an int, so the
// casts to int after such a check lose nothing.
constexpr int kMaxSmallNumber = 1000000;  // states, hole counts, groups, voxel types

// The four characters are XML's own white space, spelled out so that the result does not depend on
// the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string quoted(std::string_view s) { return quotedText(s); }
std::string tag(std::string_view name) { return tagText(name); }

// The result is a view into the caller's characters, so it is good only while they live. Text that
// is all white space comes back empty.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal number with an optional '-' (at most 18 digits, so it cannot overflow), or nothing.
std::optional<int64_t> decimal(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  // A lone "-" leaves an empty view here, which the next check turns away.
  if (negative) s.remove_prefix(1);
  // The longest value let through is 999,999,999,999,999,999, well under the int64_t limit of
  // about 9.2 * 10^18. Leading zeros count towards the 18 digits.
  if (s.empty() || s.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (const char c : s) {
    if (!isDigit(c)) return std::nullopt;
    // For "-12" value goes 1, then 1 * 10 + 2 = 12, and the sign is put on at the return. A '+' or
    // a space inside the number has already ended the loop with nothing.
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// Walks the document from the root down, one method per kind of element. Each method returns false
// once a fault is in *error_, and its caller must return false at once, so that the first fault
// found is the one that is kept.
class Reader {
 public:
  explicit Reader(io::FileError* error) : error_(error) {}

  bool puzzle(const XmlElement& root, XmPuzzle* puzzle);

 private:
  // Returns false in every case, so that a caller can record the fault and leave in a single
  // return statement.
  bool fail(int line, std::string message) {
    *error_ = {line, std::move(message)};
    return false;
  }

  bool optionalNumber(const XmlElement& e, std::string_view name, int64_t min, int64_t max,
                      std::optional<int64_t>* value);
  bool requiredNumber(const XmlElement& e, std::string_view name, int64_t min, int64_t max,
                      int64_t* value);
  template <typename T>
  bool optionalField(const XmlElement& e, std::string_view name, int64_t min, int64_t max,
                     std::optional<T>* field);
  bool onlyChild(const XmlElement& parent, std::string_view name, const XmlElement** child);

  bool version(const XmlElement& root, XmPuzzle* puzzle);
  bool gridType(const XmlElement& root);
  bool colours(const XmlElement& root, XmPuzzle* puzzle);
  bool shapes(const XmlElement& root, XmPuzzle* puzzle);
  // Here and below, a colours or shapes parameter is how many the puzzle has; it bounds the
  // numbers that an element may use.
  bool shape(const XmlElement& voxel, int colours, XmShape* shape);
  bool cells(const XmlElement& voxel, int colours, XmShape* shape);
  bool problems(const XmlElement& root, XmPuzzle* puzzle);
  bool problem(const XmlElement& e, const XmPuzzle& puzzle, XmProblem* problem);
  bool pieces(const XmlElement& e, int shapes, XmProblem* problem);
  bool pieceRange(const XmlElement& e, int shapes, XmPieceRange* range);
  bool copies(const XmlElement& e, XmPieceRange* range);
  bool groupCounts(const XmlElement& e, XmPieceRange* range);
  bool result(const XmlElement& e, int shapes, XmProblem* problem);
  bool colourPairs(const XmlElement& e, int colours, XmProblem* problem);
  bool solutions(const XmlElement& e, XmProblem* problem);
  bool solution(const XmlElement& e, XmSolution* solution);
  bool assembly(const XmlElement& e, std::vector<XmPlacement>* placements);
  bool shapeId(const XmlElement& e, int shapes, int* id);

  // Not owned; the caller's object must outlive the Reader.
  io::FileError* error_;
};

// An absent attribute is a success that leaves *value as it was, so callers pass in an empty
// optional and test it afterwards. An attribute that is present but malformed or out of range is a
// fault, not treated as absent. Both ends of the range are allowed.
bool Reader::optionalNumber(const XmlElement& e, std::string_view name, int64_t min, int64_t max,
                            std::optional<int64_t>* value) {
  const std::optional<std::string_view> text = e.attribute(name);
  if (!text) return true;
  const std::optional<int64_t> number = decimal(*text);
  if (!number || *number < min || *number > max)
    return fail(e.line, "the attribute " + quoted(name) + " of " + tag(e.name) + " is " +
                            quoted(*text) + std::string(", not a whole number from ") +
                            std::to_string(min) + std::string(" to ") + std::to_string(max));
  *value = number;
  return true;
}

bool Reader::requiredNumber(const XmlElement& e, std::string_view name, int64_t min, int64_t max,
                            int64_t* value) {
  std::optional<int64_t> number;
  if (!optionalNumber(e, name, min, max, &number)) return false;
  // Success with nothing in number can only mean that the attribute is absent, since a bad value
  // has already returned false.
  if (!number) return fail(e.line, "the " + tag(e.name) + " has no attribute " + quoted(name));
  *value = *number;
  return true;
}

// T is taken from the model's field. The max a caller passes must fit T, because the cast does not
// check again.
template <typename T>
bool Reader::optionalField(const XmlElement& e, std::string_view name, int64_t min, int64_t max,
                           std::optional<T>* field) {
  std::optional<int64_t> number;
  if (!optionalNumber(e, name, min, max, &number)) return false;
  // When the attribute is absent the field is left untouched, so the model keeps "not recorded"
  // apart from a recorded 0.
  if (number) *field = static_cast<T>(*number);
  return true;
}

// The one child called name, or null when there is none; a second one is a fault.
bool Reader::onlyChild(const XmlElement& parent, std::string_view name, const XmlElement** child) {
  *child = nullptr;
  // The loop goes on after a match, since only a full pass can show that there is no second one.
  // Only direct children are looked at. The pointer handed back leads into parent.children and is
  // good while that vector is unchanged.
  for (const XmlElement& c : parent.children) {
    if (c.name != name) continue;
    if (*child)
      return fail(c.line, "a second " + tag(name) + " in the " + tag(parent.name) + " of line " +
                              std::to_string(parent.line));
    *child = &c;
  }
  return true;
}

bool Reader::puzzle(const XmlElement& root, XmPuzzle* puzzle) {
  if (root.name != "puzzle")
    return fail(root.line, "the root element is " + tag(root.name) + ", not <puzzle>");
  const XmlElement* comment = nullptr;
  if (!version(root, puzzle) || !gridType(root) || !colours(root, puzzle) ||
      !shapes(root, puzzle) || !problems(root, puzzle) || !onlyChild(root, "comment", &comment))
    return false;
  if (comment) puzzle->comment = comment->text;
  return true;
}

bool Reader::version(const XmlElement& root, XmPuzzle* puzzle) {
  const std::optional<std::string_view> text = root.attribute("version");
  if (!text) return fail(root.line, "the <puzzle> has no version");
  const std::optional<int64_t> number = decimal(*text);
  // An empty optional is unequal to both 1 and 2, so text that is not a number is refused here
  // too, and number can be dereferenced below.
  if (number != 1 && number != 2)
    return fail(root.line,
                "puzzle version " + quoted(*text) + " is not read (versions 1 and 2 are)");
  puzzle->version = static_cast<int>(*number);
  return true;
}

// A missing <gridType> means the cube grid.
bool Reader::gridType(const XmlElement& root) {
  const XmlElement* grid = nullptr;
  if (!onlyChild(root, "gridType", &grid)) return false;
  if (!grid) return true;
  const std::optional<std::string_view> type = grid->attribute("type");
  if (!type) return fail(grid->line, "the <gridType> has no attribute 'type'");
  // Compared as text, not as a number, so "0" is the one spelling accepted.
  if (*type != "0")
    return fail(grid->line, "grid type " + io::shownText(*type) + " is not the cube grid (0)");
  return true;
}

bool Reader::colours(const XmlElement& root, XmPuzzle* puzzle) {
  const XmlElement* list = nullptr;
  if (!onlyChild(root, "colors", &list)) return false;
  if (!list) return true;
  for (const XmlElement& e : list->children) {
    if (e.name != "color") continue;
    // Tested before the push, so the list never outgrows the limit. A cell's colour number can be
    // as high as the size of this list and is stored in a uint16_t, so the limit has to fit 16
    // bits.
    if (puzzle->colours.size() == kMaxXmColours)
      return fail(e.line, std::string("more than ") + std::to_string(kMaxXmColours) +
                              " colours (the limit)");
    int64_t red = 0, green = 0, blue = 0;
    if (!requiredNumber(e, "red", 0, 255, &red) || !requiredNumber(e, "green", 0, 255, &green) ||
        !requiredNumber(e, "blue", 0, 255, &blue))
      return false;
    // A colour's place in this list is its identity: the entry at index 0 is colour 1 in the
    // cells, index 1 is colour 2, and so on.
    puzzle->colours.push_back(
        {static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue)});
  }
  return true;
}

bool Reader::shapes(const XmlElement& root, XmPuzzle* puzzle) {
  const XmlElement* list = nullptr;
  if (!onlyChild(root, "shapes", &list)) return false;
  // Unlike the colours and the problems, this element is required. One with no <voxel> in it
  // passes and gives a puzzle of no shapes.
  if (!list) return fail(root.line, "the puzzle has no <shapes>");
  // The colours have all been read by now, so this count is final.
  const int colours = static_cast<int>(puzzle->colours.size());
  for (const XmlElement& e : list->children) {
    if (e.name != "voxel") continue;
    // The shape is filled in place at the end of the vector; the pointer stays good because
    // shape() adds nothing to that vector. Skipped elements take no index, so the n-th <voxel>
    // gets the id n - 1 that the problems refer to.
    puzzle->shapes.emplace_back();
    if (!shape(e, colours, &puzzle->shapes.back())) return false;
  }
  return true;
}

bool Reader::shape(const XmlElement& voxel, int colours, XmShape* shape) {
  shape->line = voxel.line;
  int64_t x = 0, y = 0, z = 0;
  std::optional<int64_t> weight, type, hx, hy, hz;
  // Each side is at least 1, so a box has at least one cell. The box sides are required; the
  // weight, type and hotspot may be left out.
  if (!requiredNumber(voxel, "x", 1, kMaxXmShapeSide, &x) ||
      !requiredNumber(voxel, "y", 1, kMaxXmShapeSide, &y) ||
      !requiredNumber(voxel, "z", 1, kMaxXmShapeSide, &z) ||
      !optionalNumber(voxel, "weight", 0, kMaxXmWeight, &weight) ||
      !optionalNumber(voxel, "type", 0, kMaxSmallNumber, &type) ||
      !optionalNumber(voxel, "hx", -kMaxXmPosition, kMaxXmPosition, &hx) ||
      !optionalNumber(voxel, "hy", -kMaxXmPosition, kMaxXmPosition, &hy) ||
      !optionalNumber(voxel, "hz", -kMaxXmPosition, kMaxXmPosition, &hz))
    return false;
  // A missing type counts as 0. A value other than 0 can only come from an attribute that is
  // there, so *type in the message is never an empty optional.
  if (type.value_or(0) != 0)
    return fail(voxel.line,
                std::string("voxel type ") + std::to_string(*type) + " is not the cube grid's (0)");
  shape->x = static_cast<int>(x);
  shape->y = static_cast<int>(y);
  shape->z = static_cast<int>(z);
  shape->weight = static_cast<int>(weight.value_or(1));
  // Each coordinate falls back to 0 by itself, so a shape with only hx="2" gets the hotspot 2, 0,
  // 0.
  shape->hotspot = {static_cast<int>(hx.value_or(0)), static_cast<int>(hy.value_or(0)),
                    static_cast<int>(hz.value_or(0))};
  shape->name = std::string(voxel.attribute("name").value_or(""));
  // Comes last because cells() takes the size of the box from the x, y and z stored above.
  return cells(voxel, colours, shape);
}

// One character per cell, '#', '+' or '_', each followed by its colour's number if it has one.
bool Reader::cells(const XmlElement& voxel, int colours, XmShape* shape) {
  // White space is dropped at the two ends only; a space or line break between cells is refused
  // like any other stray character.
  const std::string_view text = trimmed(voxel.text);
  // The cast on the first factor makes the whole product a size_t. A box of 3 x 4 x 5 expects 60
  // cells.
  const size_t expected = static_cast<size_t>(shape->x) * shape->y * shape->z;
  const std::string box = std::to_string(shape->x) + std::string(" x ") + std::to_string(shape->y) +
                          " x " + std::to_string(shape->z);
  size_t i = 0;
  // Each turn takes one cell. "#2+_" gives a fixed cell of colour 2, a variable cell without a
  // number, and a '_' cell that keeps the kind XmCell starts with. A digit with no cell character
  // before it, as at the very start, is a fault.
  while (i < text.size()) {
    XmCell cell;
    const char c = text[i++];
    if (c == '#')
      cell.kind = XmCellKind::kFixed;
    else if (c == '+')
      cell.kind = XmCellKind::kVariable;
    else if (c != '_')
      return fail(voxel.line, "the shape's cells hold " + quoted(std::string_view(&c, 1)) +
                                  ", not '#', '+' or '_'");
    // All digits that follow belong to one number: "#12" is a single cell of colour 12. The start
    // is remembered so that the run can be cut out as text.
    const size_t digits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i > digits) {
      // The run holds digits only, so the value cannot be negative and needs no lower bound. A run
      // of more than 18 digits gives nothing and is refused along with numbers above the colour
      // count.
      const std::optional<int64_t> colour = decimal(text.substr(digits, i - digits));
      if (!colour || *colour > colours)
        return fail(voxel.line,
                    std::string("the shape's cell ") + std::to_string(shape->cells.size()) +
                        " has colour " + io::shownText(text.substr(digits, i - digits)) +
                        ", but the puzzle has " + std::to_string(colours) + " custom colours");
      cell.colour = static_cast<uint16_t>(*colour);
    }
    // Checked before the push, so text far too long for its box stops at the first surplus cell
    // instead of filling memory.
    if (shape->cells.size() == expected)
      return fail(voxel.line, "the shape has more cells than its box of " + box + " = " +
                                  std::to_string(expected));
    shape->cells.push_back(cell);
  }
  // More cells than expected were refused inside the loop, so past this check the count is exact.
  if (shape->cells.size() < expected)
    return fail(voxel.line, std::string("the shape has ") + std::to_string(shape->cells.size()) +
                                std::string(" cells, not the ") + std::to_string(expected) +
                                " of its box of " + box);
  return true;
}

bool Reader::problems(const XmlElement& root, XmPuzzle* puzzle) {
  const XmlElement* list = nullptr;
  if (!onlyChild(root, "problems", &list)) return false;
  // A puzzle may have shapes and no problems; the list then stays empty.
  if (!list) return true;
  for (const XmlElement& e : list->children) {
    if (e.name != "problem") continue;
    puzzle->problems.emplace_back();
    // The puzzle is passed for reading while one of its own problems is being filled. That works
    // because problem() takes only the numbers of shapes and colours from it, and both lists are
    // complete by then.
    if (!problem(e, *puzzle, &puzzle->problems.back())) return false;
  }
  return true;
}

bool Reader::problem(const XmlElement& e, const XmPuzzle& puzzle, XmProblem* problem) {
  problem->line = e.line;
  problem->name = std::string(e.attribute("name").value_or(""));
  // These are the file's recorded figures and are all optional. They are only checked for range,
  // not compared with the solutions listed further down.
  if (!optionalField(e, "state", 0, kMaxSmallNumber, &problem->state) ||
      !optionalField(e, "assemblies", 0, kMaxRecordedNumber, &problem->assemblies) ||
      !optionalField(e, "solutions", 0, kMaxRecordedNumber, &problem->solutions) ||
      !optionalField(e, "time", 0, kMaxRecordedNumber, &problem->time) ||
      !optionalField(e, "maxHoles", 0, kMaxSmallNumber, &problem->max_holes))
    return false;
  const int shapes = static_cast<int>(puzzle.shapes.size());
  return pieces(e, shapes, problem) && result(e, shapes, problem) &&
         colourPairs(e, static_cast<int>(puzzle.colours.size()), problem) && solutions(e, problem);
}

// An id is an index from 0 into the puzzle's shapes. With 3 shapes, 0 to 2 pass and 3 is refused;
// with none, every id is refused, and the message then says "none" rather than a range ending at
// -1.
bool Reader::shapeId(const XmlElement& e, int shapes, int* id) {
  const std::optional<std::string_view> text = e.attribute("id");
  if (!text) return fail(e.line, "the " + tag(e.name) + " has no attribute 'id'");
  const std::optional<int64_t> number = decimal(*text);
  if (!number || *number < 0 || *number >= shapes)
    return fail(e.line, "the " + tag(e.name) + " names shape " + quoted(*text) +
                            ", but the shapes are " +
                            (shapes == 0 ? std::string("none")
                                         : std::string("0 to ") + std::to_string(shapes - 1)));
  *id = static_cast<int>(*number);
  return true;
}

bool Reader::pieces(const XmlElement& e, int shapes, XmProblem* problem) {
  const XmlElement* list = nullptr;
  if (!onlyChild(e, "shapes", &list)) return false;
  if (!list) return true;
  // One flag per shape of the puzzle. Indexing with range.shape is in bounds because pieceRange()
  // has put the id through shapeId() first.
  std::vector<bool> named(static_cast<size_t>(shapes), false);
  for (const XmlElement& s : list->children) {
    if (s.name != "shape") continue;
    XmPieceRange range;
    if (!pieceRange(s, shapes, &range)) return false;
    if (named[static_cast<size_t>(range.shape)])
      return fail(s.line, std::string("shape ") + std::to_string(range.shape) +
                              " is named twice in the problem");
    named[static_cast<size_t>(range.shape)] = true;
    // The range is moved from, so its shape number must be used before this line, as the duplicate
    // check does.
    problem->pieces.push_back(std::move(range));
  }
  return true;
}

bool Reader::pieceRange(const XmlElement& e, int shapes, XmPieceRange* range) {
  range->line = e.line;
  // The group attribute and the <group> children are read independently of each other; a <shape>
  // may have either, both or neither.
  return shapeId(e, shapes, &range->shape) && copies(e, range) &&
         optionalField(e, "group", 0, kMaxSmallNumber, &range->group) && groupCounts(e, range);
}

// count="C" is C copies, min="A" max="B" a range of them, neither one copy.
bool Reader::copies(const XmlElement& e, XmPieceRange* range) {
  std::optional<int64_t> count, min, max;
  if (!optionalNumber(e, "count", 0, kMaxXmCopies, &count) ||
      !optionalNumber(e, "min", 0, kMaxXmCopies, &min) ||
      !optionalNumber(e, "max", 0, kMaxXmCopies, &max))
    return false;
  // A count is already a complete range, so a min or max beside it is refused rather than one
  // being preferred. All three may be 0.
  if (count && (min || max)) return fail(e.line, "the <shape> has both a count and a min or max");
  // From here on min and max are both there or both absent, which is why testing min alone is
  // enough in the next check.
  if (min.has_value() != max.has_value())
    return fail(e.line,
                std::string("the <shape> has ") + (min ? "a min but no max" : "a max but no min"));
  if (min && *min > *max)
    return fail(e.line, std::string("the <shape> has min ") + std::to_string(*min) + " above max " +
                            std::to_string(*max));
  // count="3" gives 3 to 3, min="1" max="4" gives 1 to 4, and a <shape> with none of them gives 1
  // to 1.
  range->min = static_cast<int>(count ? *count : min.value_or(1));
  range->max = static_cast<int>(count ? *count : max.value_or(1));
  return true;
}

bool Reader::groupCounts(const XmlElement& e, XmPieceRange* range) {
  // The <group> elements are direct children of the <shape>. Their entries are kept in file order,
  // and repeats of a group are not merged.
  for (const XmlElement& g : e.children) {
    if (g.name != "group") continue;
    int64_t group = 0, count = 0;
    if (!requiredNumber(g, "group", 0, kMaxSmallNumber, &group) ||
        !requiredNumber(g, "count", 0, kMaxXmCopies, &count))
      return false;
    range->group_counts.push_back({static_cast<int>(group), static_cast<int>(count)});
  }
  return true;
}

bool Reader::result(const XmlElement& e, int shapes, XmProblem* problem) {
  const XmlElement* result = nullptr;
  if (!onlyChild(e, "result", &result)) return false;
  // A problem without a <result> is accepted, and the field keeps its initial state.
  if (!result) return true;
  int id = 0;
  if (!shapeId(*result, shapes, &id)) return false;
  problem->result = id;
  return true;
}

// The file numbers a pair's colours from 0 for the first custom colour.
bool Reader::colourPairs(const XmlElement& e, int colours, XmProblem* problem) {
  const XmlElement* bitmap = nullptr;
  if (!onlyChild(e, "bitmap", &bitmap)) return false;
  if (!bitmap) return true;
  for (const XmlElement& pair : bitmap->children) {
    if (pair.name != "pair") continue;
    // Without colours the range below would run from 0 to -1, so this case gets a message of its
    // own.
    if (colours == 0)
      return fail(pair.line, "a colour <pair>, but the puzzle has no custom colours");
    int64_t piece = 0, result = 0;
    if (!requiredNumber(pair, "piece", 0, colours - 1, &piece) ||
        !requiredNumber(pair, "result", 0, colours - 1, &result))
      return false;
    // The 1 added brings the pair into line with the numbers in the cells, where the first custom
    // colour is 1. With 2 colours, piece="0" result="1" is stored as 1 and 2.
    problem->colour_pairs.push_back({static_cast<int>(piece) + 1, static_cast<int>(result) + 1});
  }
  return true;
}

bool Reader::solutions(const XmlElement& e, XmProblem* problem) {
  const XmlElement* list = nullptr;
  if (!onlyChild(e, "solutions", &list)) return false;
  if (!list) return true;
  for (const XmlElement& s : list->children) {
    if (s.name != "solution") continue;
    // These go into recorded_solutions, apart from problem->solutions, which holds the number
    // given in the attribute of the same name.
    problem->recorded_solutions.emplace_back();
    if (!solution(s, &problem->recorded_solutions.back())) return false;
  }
  return true;
}

bool Reader::solution(const XmlElement& e, XmSolution* solution) {
  solution->line = e.line;
  if (!optionalField(e, "asmNum", 0, kMaxRecordedNumber, &solution->assembly_number) ||
      !optionalField(e, "solNum", 0, kMaxRecordedNumber, &solution->solution_number))
    return false;
  const XmlElement *assembly = nullptr, *separation = nullptr, *info = nullptr;
  if (!onlyChild(e, "assembly", &assembly) || !onlyChild(e, "separation", &separation) ||
      !onlyChild(e, "separationInfo", &info))
    return false;
  // The <assembly> is the one part a <solution> must have; the two separation elements may be
  // missing.
  if (!assembly) return fail(e.line, "the <solution> has no <assembly>");
  // The whole element is copied with everything below it and is not interpreted here, so its
  // contents are not checked by this reader.
  if (separation) solution->separation = *separation;
  if (info) solution->separation_info = info->text;
  // The local pointer assembly hides the method of that name, so the call needs this->.
  return this->assembly(*assembly, &solution->assembly);
}

// Whitespace-separated: "x" for a copy left out, or its x, y, z and transformation.
bool Reader::assembly(const XmlElement& e, std::vector<XmPlacement>* placements) {
  // The words are views into e.text, which outlives them; no characters are copied.
  std::vector<std::string_view> words;
  std::string_view rest = e.text;
  while (true) {
    // Trimming at the top of each turn swallows runs of white space between words and at both
    // ends. Text that is empty or blank gives no words, and so no placements and no fault.
    rest = trimmed(rest);
    if (rest.empty()) break;
    size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) ++end;
    words.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  // The step is 1 word for an "x" and 4 for a placement. With "x 0 -1 2 5", i goes from 0 to 1 to
  // 5: one copy left out, then one at 0, -1, 2 with transformation 5, if those lie within the
  // limits.
  for (size_t i = 0; i < words.size();) {
    XmPlacement placement;
    if (words[i] == "x") {
      // A left-out copy still gets an entry, so the entries after it keep their places in the
      // list.
      placements->push_back(placement);
      ++i;
      continue;
    }
    // Makes sure that words[i] to words[i + 3] exist before the loop reads them. An "x" among
    // those four is refused there, since decimal() finds no number in it.
    if (i + 4 > words.size())
      return fail(e.line, "the <assembly> ends inside a placement: 4 numbers or 'x' each");
    int64_t values[4];
    for (int k = 0; k < 4; ++k) {
      // The first three numbers are positions and may be negative; the fourth, at k == 3, is a
      // transformation and starts at 0.
      const int64_t min = k == 3 ? 0 : -kMaxXmPosition;
      const int64_t max = k == 3 ? kMaxXmTransformation : kMaxXmPosition;
      const std::optional<int64_t> v = decimal(words[i + k]);
      if (!v || *v < min || *v > max)
        return fail(e.line, "the <assembly> holds " + quoted(words[i + k]) + " where " +
                                (k == 3 ? "a transformation" : "a position") + " from " +
                                std::to_string(min) + std::string(" to ") + std::to_string(max) +
                                " or 'x' belongs");
      values[k] = *v;
    }
    // The casts rely on the checks above: kMaxXmPosition has to fit an int16_t and
    // kMaxXmTransformation a uint8_t.
    placement.x = static_cast<int16_t>(values[0]);
    placement.y = static_cast<int16_t>(values[1]);
    placement.z = static_cast<int16_t>(values[2]);
    placement.transformation = static_cast<uint8_t>(values[3]);
    placement.placed = true;
    placements->push_back(placement);
    i += 4;
  }
  return true;
}

// The text, or *error; what does not start as XML is told apart from damaged XML, whose faults
// have lines.
bool xmlText(std::string_view bytes, std::string* text, io::FileError* error) {
  if (bytes.empty()) {
    *error = {0, "is empty"};
    return false;
  }
  // The checks that follow look at the inflated text, while isGzip() still looks at the original
  // bytes to choose the wording of the message.
  if (!inflatedText(bytes, text, error)) return false;
  std::string_view start = *text;
  // Only the view moves past the byte-order mark and white space; *text keeps them and goes to the
  // parser whole.
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  start = trimmed(start);
  if (!start.starts_with("<")) {
    *error = {0, isGzip(bytes) ? "holds gzip-compressed data that are not XML"
                               : "is neither gzip-compressed nor XML"};
    return false;
  }
  return true;
}

// The text is gone before the model is built, so that the two are never in memory together.
bool parsedDocument(std::string_view bytes, XmlElement* root, io::FileError* error) {
  std::string text;
  // The text dies at the return, so the tree in *root must own its strings and hold no views into
  // it.
  return xmlText(bytes, &text, error) && parseXml(text, root, error);
}

}  // namespace

bool readXmPuzzleDocument(const XmlElement& root, XmPuzzle* puzzle, io::FileError* error) {
  *puzzle = XmPuzzle{};
  // The reset above drops whatever a former read left behind. After a fault *puzzle holds the
  // parts read so far, so it is to be used only when the result is true.
  return Reader(error).puzzle(root, puzzle);
}

bool parseXmPuzzle(std::string_view bytes, XmPuzzle* puzzle, io::FileError* error) {
  XmlElement root;
  return parsedDocument(bytes, &root, error) && readXmPuzzleDocument(root, puzzle, error);
}

std::variant<XmPuzzle, std::string> readXmPuzzle(std::string_view bytes,
                                                 const std::string& file_name) {
  XmPuzzle puzzle;
  io::FileError error;
  // The error is turned into text here, the one place where the file's name is known alongside the
  // fault.
  if (!parseXmPuzzle(bytes, &puzzle, &error)) return io::formatFileError(file_name, error);
  return puzzle;
}

bool isXmPuzzleContent(std::string_view head) {
  // Nothing is inflated here, so gzip data of any content pass; whether they hold a puzzle shows
  // only when they are parsed.
  if (isGzip(head)) return true;
  // A head shorter than 3 bytes is fine: substr gives what there is, and the comparison fails.
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  const size_t first = head.find_first_not_of(" \t\r\n");
  // An empty or all-white head has no first character and is not taken for a puzzle.
  return first != std::string_view::npos && head[first] == '<';
}

bool readXmPuzzleFile(const std::string& path, XmPuzzle* puzzle, io::FileError* error) {
  XmlElement root;
  {
    // The block ends the life of the file's bytes before the model is built; root is declared
    // outside it because the tree is still needed. The size limit applies to the file as stored,
    // before any inflating.
    std::string bytes;
    if (!io::readRegularFile(path, kMaxXmPuzzleFileBytes, "puzzle file", &bytes, error) ||
        !parsedDocument(bytes, &root, error))
      return false;
  }
  return readXmPuzzleDocument(root, puzzle, error);
}

}  // namespace korvandel::xmpuzzle
