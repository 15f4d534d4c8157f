// UTF-8 is checked by its definition: a lead byte gives the length, continuation bytes are
// 10xxxxxx, and overlong forms, surrogates and code points above U+10FFFF are refused.
#include "io/shown_text.h"

#include <cstdio>

namespace korvandel::io {

namespace {

// The length of the well-formed character of two to four bytes at the front of text, with its
// code point in *code; 0 when there is none.
size_t multibyteLength(std::string_view text, unsigned* code) {
  auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, *code = lead & 0x1Fu, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, *code = lead & 0x0Fu, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, *code = lead & 0x07u, smallest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    *code = *code << 6 | (byte(i) & 0x3Fu);
  }
  if (*code < smallest || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return 0;
  return length;
}

bool isControl(unsigned code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

void appendEscaped(std::string* shown, unsigned char byte) {
  switch (byte) {
    case '\t': *shown += "\\t"; return;
    case '\n': *shown += "\\n"; return;
    case '\r': *shown += "\\r"; return;
    default: break;
  }
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  *shown += escaped;
}

}  // namespace

bool isWellFormedUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    unsigned code = 0;
    const size_t length =
        static_cast<unsigned char>(bytes[0]) < 0x80 ? 1 : multibyteLength(bytes, &code);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

bool holdsControlCharacter(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F (0xC2 never continues a character); any other
    // byte from 0x80 on is part of a character.
    const unsigned next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    if (byte < 0x80 ? isControl(byte) : byte == 0xC2 && isControl(next)) return true;
  }
  return false;
}

std::string shownText(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    unsigned code = byte;
    size_t length = byte < 0x80 ? 1 : multibyteLength(bytes, &code);
    const bool printable = length != 0 && !isControl(code);
    if (length == 0) length = 1;
    if (printable) {
      shown.append(bytes.substr(0, length));
    } else {
      for (size_t i = 0; i < length; ++i)
        appendEscaped(&shown, static_cast<unsigned char>(bytes[i]));
    }
    bytes.remove_prefix(length);
  }
  return shown;
}

}  // namespace korvandel::io
