/*
 * Connects the world's trigger pass to script objects, events and graph nodes, and keeps the
 * objects it depends on alive. ScriptTriggerWorld turns instances into script handles and raises
 * plane and volume events through RaiseTriggerEvent, while listener events go to an output of a
 * graph node. ScriptTriggerRefs counts retains per instance and per handle, and touches the
 * collector only on the first retain and the last release. InstallScriptTriggerWorld must run
 * before the trigger pass can reach either of them.
 */
#include "engine/script/natives/world/TriggerScriptWorld.h"

#include "engine/core/Ptr32.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/world/TriggerBases.h"

namespace zyn {

uint32_t ScriptTriggerWorld::ScriptHandle(Instance& instance) {
  ScriptObject* object = ScriptObjectOfInstance(&instance);
  return object != nullptr ? Ptr32<ScriptObject>(object).Word() : 0;
}

bool ScriptTriggerWorld::HasScriptComponent(Instance& instance) { return GetScriptComponent(instance) != nullptr; }

bool ScriptTriggerWorld::ScriptTypeMatches(Instance& instance, uint32_t groupKey) {
  const ScriptObject* object = ScriptObjectOfInstance(&instance);
  // An instance with no script object, or an object with no type, matches no key.
  return object != nullptr && object->Type() != nullptr && object->Type()->IsFromSection(groupKey);
}

bool ScriptTriggerWorld::IsHandleLive(uint32_t handle) { return ObjectOf<ScriptObject>(handle) != nullptr; }

void ScriptTriggerWorld::RaisePlaneEvent(TriggerPlane& plane, uint32_t event, Instance& other) {
  // The word is 0 when the other instance has no script object; the event is raised all the same.
  // It lives in this call's frame, so its address is good only until the raise returns.
  const uint32_t word = ScriptHandle(other);
  RaiseTriggerEvent(TriggerPlaneObject(plane), TriggerEventFamily::kPlane, event, 1, &word);
}

void ScriptTriggerWorld::RaiseVolumeEvent(uint32_t volumeHandle, uint32_t event, uint32_t first, uint32_t second) {
  const uint32_t words[2] = {first, second};
  RaiseTriggerEvent(TriggerVolumeObject(volumeHandle), TriggerEventFamily::kVolume, event, 2, words);
}

void ScriptTriggerWorld::SendListenerEvent(void* listener, const char* name, uint32_t uniqueId) {
  // The listeners of trigger groups are the nodes the trigger bases track.
  auto* node = static_cast<ScriptGraphNode*>(listener);
  // A missing node and a missing output both become -1, so the one test below covers them.
  const int32_t port = node != nullptr ? FindGraphOutput(*node, name) : -1;
  if (port < 0) return;
  AGPortValue value;
  value.kind = AGPortValue::kUnsigned;
  value.words[0] = uniqueId;
  node->FireOutput(port, value);
}

template <class Key>
void ScriptTriggerRefs::Retain(std::unordered_map<Key, Held>& held, const Key& key, GCObject* object) {
  // The entry is made even for a null object, so that later releases still find a count to lower.
  // Two retains followed by two releases add and drop one strong reference.
  Held& entry = held[key];
  if (entry.count++ != 0) return;
  entry.object = object;
  if (object == nullptr) return;
  IncrementalCollector& collector = RealGarbageCollector();
  // The collector works in increments, so a mark pass may already be under way; the object is
  // marked for that pass as well as added to the strong references.
  collector.MarkIfMarking(object);
  collector.AddStrong(object);
}

template <class Key>
void ScriptTriggerRefs::Release(std::unordered_map<Key, Held>& held, const Key& key) {
  const auto found = held.find(key);
  // The count is lowered only when the key was found, and the entry stays while other retains
  // remain.
  if (found == held.end() || --found->second.count != 0) return;
  // Copied out first, because erasing the entry invalidates the iterator.
  GCObject* object = found->second.object;
  held.erase(found);
  if (object != nullptr && LiveGCObjectAt(object) == object) RealGarbageCollector().DropStrong(object);
}

void ScriptTriggerRefs::RetainInstanceObject(Instance& instance) {
  Retain(instances_, static_cast<const Instance*>(&instance), ScriptObjectOfInstance(&instance));
}
void ScriptTriggerRefs::ReleaseInstanceObject(Instance& instance) {
  Release(instances_, static_cast<const Instance*>(&instance));
}
void ScriptTriggerRefs::RetainHandle(uint32_t handle) { Retain(handles_, handle, ObjectOf<ScriptObject>(handle)); }
void ScriptTriggerRefs::ReleaseHandle(uint32_t handle) { Release(handles_, handle); }

void InstallScriptTriggerWorld() {
  // Both objects are static because the slots go on using them after this function returns.
  static ScriptTriggerWorld world;
  static ScriptTriggerRefs refs;
  TriggerWorldSlot().Install(world);
  TriggerScriptRefsSlot().Install(refs);
}

}  // namespace zyn
