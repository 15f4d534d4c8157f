// A size in bytes as a command line and a section write it: a whole number, optionally followed by
// K, M, G or T for that many KiB, MiB, GiB or TiB (`512M`, `4G`, `100000`).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvandel::format {

// The size the text gives: digits only, then at most one of K, M, G, T (or k, m, g, t), at least 1
// byte and at most what 64 bits hold; nothing otherwise.
std::optional<uint64_t> parseByteSize(std::string_view text);

// The size in the largest of T, G, M and K that it is a whole number of, or in bytes: 1073741824
// is "1G", 1536 KiB "1536K". parseByteSize reads it back.
std::string byteSizeText(uint64_t bytes);

}  // namespace korvandel::format
