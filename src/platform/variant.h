#pragma once
// Values handed to a script run: a 32-bit integer, a floating-point number or a text.

#include <cstdint>
#include <string>
#include <variant>

using Variant = std::variant<std::int32_t, double, std::string>;

// Type codes of VarType.
inline constexpr std::int32_t kTypeInt32 = 2;
inline constexpr std::int32_t kTypeDouble = 5;
inline constexpr std::int32_t kTypeString = 8;

std::int32_t VarType(const Variant& value);

// The integer a value holds: a number rounded to the nearest whole one (clamped to the 32-bit range), a text
// read as a decimal integer at its start (0 when it does not start with one).
std::int32_t VariantToInt32(const Variant& value);
// A text unchanged; an integer as its decimal text; a number as the shortest text that reads back the same.
std::string VariantToString(const Variant& value);
Variant StringToVariant(std::string text);
