/*
 * Raises engine events on the script object of an owning instance. TellOwnerScriptOf turns its
 * subject into a script word and hands it to RaiseOwnerScriptEvent, which checks the object's type
 * before raising.
 */
#include "game/npc/script/PopulationScriptEvents.h"

#include "engine/core/Ptr32.h"
#include "engine/instance/Instance.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"

uint32_t ScriptObjectWord(const zyn::Instance* instance) {
  zyn::ScriptObject* object = instance != nullptr ? zyn::ScriptObjectOfInstance(instance) : nullptr;
  return zyn::Ptr32<zyn::ScriptObject>(object).Word();
}

void RaiseOwnerScriptEvent(zyn::Instance& owner, zyn::TypeEvent event, uint32_t argumentCount,
                           const uint32_t* arguments) {
  zyn::ScriptObject* object = zyn::ScriptObjectOfInstance(&owner);
  if (!zyn::IsOfTypeEventBase(object, event)) return;
  zyn::RaiseTypeEvent(object, event, argumentCount, arguments);
}

void TellOwnerScriptOf(zyn::Instance& owner, zyn::TypeEvent event, const zyn::Instance* about) {
  const uint32_t word = ScriptObjectWord(about);
  // The count follows `about`, not its word: an instance without a script object still gives one
  // argument, with the value 0.
  RaiseOwnerScriptEvent(owner, event, about != nullptr ? 1 : 0, about != nullptr ? &word : nullptr);
}
