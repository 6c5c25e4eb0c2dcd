/*
 * Keeps one script object behind a reference that is allocated once on the script heap. Creation
 * resolves the section to its type, has the registry make the object from the type's package and
 * name symbols, stores it in the holder and then starts it. The native reads it back through the
 * same holder.
 */
#include "engine/script/natives/game/GameGlobals.h"

#include <new>

#include "engine/core/FatalError.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptSection.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

GCObjectRef& GameGlobalsHolder() {
  static GCObjectRef* holder = [] {
    void* block = ScriptAlloc(sizeof(GCObjectRef));
    if (block == nullptr) FatalError("Out of memory for the game-globals reference\n");
    return ::new (block) GCObjectRef();
  }();
  return *holder;
}

bool CreateGameGlobalsObject(GCObjectRef& holder, uint32_t sectionId) {
  ScriptType* type = ScriptSection::FindResource(sectionId);
  // Leaving here keeps whatever the holder had before.
  if (type == nullptr || type->Record() == nullptr) return false;
  const TypeRecord& record = type->View();
  ScriptObject* object = GetScriptRegistry().CreateObject(record.packageSymbol, record.nameSymbol);
  // Assigned before Init, so the object is already held while its start code runs. A failed
  // creation replaces the earlier object by null.
  holder.Assign(object);
  if (object == nullptr) return false;
  object->Init();
  return true;
}

ScriptObject* GameGlobalsObject() { return static_cast<ScriptObject*>(GameGlobalsHolder().Get()); }

namespace {

// The one native of the globals reference: the game-globals object, or none.
void GlobalsObject(void*, uint32_t, const uint32_t*, void* result) {
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(GameGlobalsObject()).Word());
}

constexpr BuiltNative kGlobalsRefNatives[] = {{0, &GlobalsObject}};

}  // namespace

std::span<const BuiltNative> GlobalsRefNatives() { return kGlobalsRefNatives; }

}  // namespace zyn
