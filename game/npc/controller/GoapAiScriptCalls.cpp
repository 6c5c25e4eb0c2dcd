/*
 * Calls a script function by its place in the base class's method table, yet runs the version that
 * the object's own class resolves to. The base table supplies only the name, which is then looked
 * up from the object's class.
 */
#include "game/npc/controller/GoapAiScriptCalls.h"

#include "engine/core/symbols/Symbol.h"
#include "engine/script/types/ScriptRecords.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"

namespace {

// The "goapaibase" type among the object's class and its bases; null when it derives from none.
const zyn::ScriptType* GoapAiBaseOf(const zyn::ScriptType* type) {
  zyn::Symbol base;
  zyn::Symbol::FromName(base, kGoapAiBaseClass, false);
  // Stopping at id 0 keeps a type whose name symbol is also 0 from matching.
  if (base.Id() == 0) return nullptr;
  for (; type != nullptr; type = type->BaseType())
    if (type->NameSymbol() == base.Id()) return type;
  return nullptr;
}

}  // namespace

bool CallGoapAiFunction(zyn::ScriptObject& object, GoapAiFunction function, uint32_t argumentCount,
                        const uint32_t* arguments) {
  if (object.Members() == nullptr) return false;
  const zyn::ScriptType* base = GoapAiBaseOf(object.Type());
  if (base == nullptr || base->Record() == nullptr) return false;
  const zyn::TypeRecord& record = base->View();
  const auto place = static_cast<uint32_t>(function);
  // A table of two methods has places 0 and 1, so kMessage (2) is refused here.
  if (place >= record.methods.Count()) return false;
  const zyn::SignatureRecord* signature = record.methods[place].signature.Get();
  if (signature == nullptr) return false;
  const zyn::MethodRecord* found = object.Type()->FindMethod(signature->nameSymbol);
  if (found == nullptr) return false;
  object.CallMethod(found, argumentCount, arguments, nullptr);
  return true;
}

