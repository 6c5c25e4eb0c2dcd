/*
 * Connects instance start-up to the script component. EnsureScriptComponent has to come before
 * Start, which does nothing for an instance without a component.
 */
#include "engine/script/ScriptInstanceParts.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/ScriptComponentRecords.h"

namespace zyn {

void ScriptInstanceParts::EnsureScriptComponent(Instance& instance) {
  if (GetScriptComponent(instance) == nullptr) AddScriptComponent(instance.handle.slotIndex, instance.handle.uniqueId);
}

void ScriptInstanceParts::Start(Instance& instance, const void* script, const IntroRecord*, void*) {
  ScriptComponent* component = GetScriptComponent(instance);
  if (component == nullptr) return;
  const auto* own = static_cast<const PlacementScript*>(script);
  // Section 0 with null values leaves the choice of class to the component.
  component->CreateScriptObject(own != nullptr ? own->sectionId : 0, own != nullptr ? own->initialValues.Get() : nullptr);
}

void ScriptInstanceParts::ReleaseArgument(void* argument) {
  GCObject* object = LiveGCObjectAt(argument);
  // The pointer is looked up among the live objects first, so a stale argument is logged instead
  // of having a count dropped through it.
  if (object == nullptr) {
    Log("[Script] a birth's script argument %p is no live object; its reference is not dropped", argument);
    return;
  }
  RealGarbageCollector().DropStrong(object);
}

void InstallScriptInstanceParts() {
  // Static, because the slot goes on referring to it after this function returns.
  static ScriptInstanceParts parts;
  InstanceScriptPartsSlot().Install(parts);
}

}  // namespace zyn
