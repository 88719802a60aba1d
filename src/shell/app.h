#pragma once
// App, the application object: the framework's Application under the class name "App". It handles no
// application event of its own; the framework's defaults apply. Its only setting is the menu bar.

#include <string>

#include "platform/runtime.h"

class App : public Application {
 public:
  std::string ClassName() const override { return "App"; }
};
