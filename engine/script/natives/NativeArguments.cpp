/*
 * Replaces the string in a result slot and keeps one process-wide monitor display switch, off at
 * first.
 */
#include "engine/script/natives/NativeArguments.h"

#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/events/ScriptSwitches.h"

namespace zyn {

void StoreTextResult(void* result, const char* text) {
  if (result == nullptr) return;
  const TypeDescriptor string{static_cast<uint32_t>(ValueKind::kString), 0, 0, Ptr32<void>()};
  auto* slot = static_cast<uint8_t*>(result);
  // Copied before the old string is destroyed, since the text may be that very string.
  char* copy = CopyScriptString(text != nullptr ? text : "");
  DestroyValue(string, slot);
  StoreWord(slot, Ptr32<char>(copy).Word());
}

bool& MonitorDisplaySwitch() {
  static bool on = false;
  return on;
}

}  // namespace zyn
