/*
 * Hands one booking to script 168. An empty list runs the script plainly; otherwise a parameter
 * run is started, each value is added in order as an integer or as text, and the run is then
 * completed.
 */
#include "import/booking_bridge.h"

#include "platform/background_task.h"
#include "platform/script.h"

namespace {
constexpr std::int32_t kBuchungsskript = 168;
}

void buchungViaSkript(const std::vector<Variant>& werte) {
  if (werte.empty()) {
    RuntimeScriptExecute(kBuchungsskript);
    return;
  }
  const std::int32_t lauf = RuntimeStartParamScript(kBuchungsskript);
  for (const Variant& wert : werte) {
    if (VarType(wert) == kTypeInt32) {
      RuntimeAddIntegerScriptParam(lauf, VariantToInt32(wert));
    } else {
      RuntimeAddStringScriptParam(lauf, VariantToString(wert));
    }
    RuntimeBackgroundTask();
  }
  RuntimeCompleteParamScriptExecute(lauf);
}
