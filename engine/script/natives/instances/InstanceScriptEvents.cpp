#include "engine/script/natives/instances/InstanceScriptEvents.h"

#include "engine/core/Ptr32.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/types/ScriptRecords.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"

namespace zyn {

void RaiseInstanceScriptEvent(const Instance& instance, const char* name, const ScriptObject* argument) {
  ScriptObject* object = ScriptObjectOfInstance(&instance);
  if (object == nullptr || object->Members() == nullptr || object->Type() == nullptr) return;
  Symbol symbol;
  Symbol::FromName(symbol, name, false);  // a name no script uses has no symbol: no event
  if (symbol.Id() == 0) return;
  const MethodRecord* method = object->Type()->FindMethod(symbol.Id());
  if (method == nullptr) return;
  if (!method->IsNative()) {
    if (method->signature.Get() == nullptr) return;
    method = object->GetStateHandler(method->signature->handlerIndex);
  }
  if (method == nullptr) return;
  // An object goes to a script as the word of its address (script objects live in the game heap).
  const uint32_t word = argument != nullptr ? Ptr32<const ScriptObject>(argument).Word() : 0;
  object->CallMethod(method, argument != nullptr ? 1 : 0, argument != nullptr ? &word : nullptr, nullptr);
}

}  // namespace zyn
