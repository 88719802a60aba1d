#pragma once
// Values handed to a script run: a 32-bit integer, a floating-point number or a text.

#include <cstdint>
#include <string>
#include <variant>

using Variant = std::variant<std::int32_t, double, std::string>;
