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

// Number of characters.
std::int32_t Len(std::string_view text);

// Character position (from 1) of the first occurrence of find at or after character position start; start 0
// or 1 searches from the first character. 0 when there is none, and for an empty find.
std::int32_t InStr(std::int32_t start, std::string_view text, std::string_view find);
inline std::int32_t InStr(std::string_view text, std::string_view find) { return InStr(0, text, find); }

// The text with every occurrence of find replaced; unchanged for an empty find. Taking the text by value lets a
// caller that moves it in have it changed in place, without a copy.
std::string ReplaceAll(std::string text, std::string_view find, std::string_view replacement);

// The text without its trailing blanks, tabs and other ASCII white space; leading white space stays.
std::string RTrim(std::string text);

// The one-character text of a Unicode code point (Chr(34) is the double quote). Empty for an invalid one.
std::string Chr(std::int32_t code);

// Fields are the pieces between the separators: k separators make k + 1 fields. An empty separator makes the
// whole text one field.
std::int32_t CountFields(std::string_view text, std::string_view separator);

// Decimal text, no leading zeros added.
std::string Str(std::int32_t number);
// The shortest decimal text that reads back as the same number (1.5, 0.1, 1e+20).
std::string Str(double number);

// Bytes of ISO 8859-1, where every byte is one character, as UTF-8.
std::string DecodeLatin1(std::string_view bytes);

// The same characters, held in the given encoding. Texts are UTF-8 throughout the program, and Mac OS Roman
// keeps every character too: a statement character that Mac OS Roman lacks (such as ½) is kept rather than
// lost, so the text comes back unchanged.
std::string ConvertEncoding(std::string text, TextEncoding encoding);
