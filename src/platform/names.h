#pragma once
// Names of properties, controls and menu items are compared without regard to letter case, as the program's
// property lists spell the same property two ways ("Multiline", "MultiLine").

#include <string>
#include <string_view>

#include "object.h"

namespace platform {

inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Reading typed property values: numbers convert among themselves, anything else of the wrong kind is a
// RuntimeError naming the property.
bool AsBool(std::string_view property, const PropertyValue& value);
int AsInt(std::string_view property, const PropertyValue& value);
double AsDouble(std::string_view property, const PropertyValue& value);
std::string AsString(std::string_view property, const PropertyValue& value);
Color AsColor(std::string_view property, const PropertyValue& value);

// A property's value as it was set, or the fallback when it never was.
bool BoolProperty(const Object& object, const std::string& property, bool fallback);
int IntProperty(const Object& object, const std::string& property, int fallback);

}  // namespace platform
