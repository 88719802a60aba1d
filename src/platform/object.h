#pragma once
// Named properties of windows and controls. Every property that a window or control is given is kept, so that
// it can be read back; those that mean something on this platform also take effect on the screen.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A failure inside the framework that the program's code does not handle: an unknown control name, a cast to
// the wrong class, an unknown property or event. It travels to the top (`_Main`) like any other exception.
class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Color {
  std::uint32_t rgb = 0;  // 0xRRGGBB
  bool operator==(const Color&) const = default;
};

using PropertyValue = std::variant<bool, std::int32_t, double, std::string, Color>;
using PropertyList = std::vector<std::pair<std::string, PropertyValue>>;

class Object {
 public:
  virtual ~Object() = default;

  // Sets one property and keeps it. Subclasses apply the ones they understand.
  void SetProperty(const std::string& name, const PropertyValue& value);
  // The value last set under this name, or none.
  std::optional<PropertyValue> Property(const std::string& name) const;
  bool HasProperty(const std::string& name) const { return Property(name).has_value(); }

 protected:
  // Called after a property was stored; the default applies nothing.
  virtual void ApplyProperty(const std::string& name, const PropertyValue& value);

 private:
  std::vector<std::pair<std::string, PropertyValue>> properties_;
};

// Sets each listed property, in list order.
void RuntimeMassPropertySetter(Object& object, const PropertyList& properties);
