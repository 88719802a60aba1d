/*
 * Keeps each object's properties in a list, in the order they were first set, and finds them by
 * name without regard to case. SetProperty stores a value and then lets the subclass apply it. If
 * applying throws, it undoes the store, so the list holds only accepted values. The platform
 * readers convert a stored variant to the wanted kind and throw RuntimeError when it is of another
 * kind.
 */
#include "platform/object.h"

#include <cstddef>
#include <utility>

#include "platform/names.h"

void Object::SetProperty(const std::string& name, const PropertyValue& value) {
  std::size_t index = 0;
  while (index < properties_.size() && !platform::SameName(properties_[index].first, name)) ++index;
  std::optional<PropertyValue> before;
  if (index < properties_.size()) {
    before = std::exchange(properties_[index].second, value);
  } else {
    properties_.emplace_back(name, value);
  }
  try {
    // Runs after the store, with the caller's spelling, so an ApplyProperty that reads the
    // property back already sees the new value.
    ApplyProperty(name, value);
  } catch (...) {
    // A value the object refused is not kept: later reads of the property (a resize placing the controls, a key
    // pressing the default button) run inside Qt's event delivery, where they must not meet it and throw.
    if (before) {
      properties_[index].second = std::move(*before);
    } else {
      // A new entry was appended at index just before, so erasing it there restores the earlier
      // list.
      properties_.erase(properties_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    throw;
  }
}

std::optional<PropertyValue> Object::Property(const std::string& name) const {
  for (const auto& entry : properties_) {
    if (platform::SameName(entry.first, name)) return entry.second;
  }
  return std::nullopt;
}

void Object::ApplyProperty(const std::string&, const PropertyValue&) {}

void RuntimeMassPropertySetter(Object& object, const PropertyList& properties) {
  for (const auto& [name, value] : properties) object.SetProperty(name, value);
}

namespace platform {

namespace {
[[noreturn]] void WrongKind(std::string_view property, const char* wanted) {
  throw RuntimeError("Eigenschaft " + std::string(property) + ": " + wanted + " erwartet");
}
}  // namespace

bool AsBool(std::string_view property, const PropertyValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b;
  // Integers count as truth values: 0 is false, 2 is true.
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i != 0;
  WrongKind(property, "Wahrheitswert");
}

int AsInt(std::string_view property, const PropertyValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  // Truncates toward zero: 2.9 gives 2, -2.9 gives -2.
  if (const auto* d = std::get_if<double>(&value)) return static_cast<int>(*d);
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  WrongKind(property, "Zahl");
}

double AsDouble(std::string_view property, const PropertyValue& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  WrongKind(property, "Zahl");
}

std::string AsString(std::string_view property, const PropertyValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  WrongKind(property, "Text");
}

Color AsColor(std::string_view property, const PropertyValue& value) {
  if (const auto* c = std::get_if<Color>(&value)) return *c;
  // An integer keeps only its low 24 bits, so -1 becomes 0xFFFFFF.
  if (const auto* i = std::get_if<std::int32_t>(&value)) return Color{static_cast<std::uint32_t>(*i) & 0xFFFFFFu};
  WrongKind(property, "Farbe");
}

bool BoolProperty(const Object& object, const std::string& property, bool fallback) {
  const auto value = object.Property(property);
  // A value of the wrong kind throws instead of yielding the fallback.
  return value ? AsBool(property, *value) : fallback;
}

int IntProperty(const Object& object, const std::string& property, int fallback) {
  const auto value = object.Property(property);
  return value ? AsInt(property, *value) : fallback;
}

}  // namespace platform
