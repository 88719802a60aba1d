#pragma once
// Texts are UTF-8 std::string. Positions and lengths count characters, not bytes; positions start at 1.

#include <cstdint>
#include <string>
#include <string_view>

enum class TextEncoding { UTF8, ISOLatin1, MacRoman };

namespace Encodings {
inline constexpr TextEncoding ISOLatin1 = TextEncoding::ISOLatin1;
inline constexpr TextEncoding MacRoman = TextEncoding::MacRoman;
inline constexpr TextEncoding UTF8 = TextEncoding::UTF8;
}  // namespace Encodings

// The text helpers the program uses; the non-GUI platform issue fills this header in.
