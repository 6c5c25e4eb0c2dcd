/*
 * Turns a yes-or-no condition on an instance into enter and leave events. Construction starts an
 * object thread whose update calls Poll; Poll compares the condition with the remembered set of
 * handle keys, and a change goes through Notify to the concrete sensor's SendEvent. These steps
 * share the enabled flag: Notify clears it for a one-shot sensor, which ends the running pass and
 * keeps later updates from polling.
 */
#include "engine/script/natives/InstanceSensors.h"

#include <cstring>

#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptOwnerKinds.h"

namespace zyn {

namespace {

// Slot in the high 32 bits, unique id in the low ones: slot 2 with id 5 gives 0x0000000200000005.
// An instance that takes over a slot under another id therefore counts as a different one.
uint64_t HandleKey(const Instance& instance) {
  return (uint64_t{instance.handle.slotIndex} << 32) | instance.handle.uniqueId;
}

ScriptObject* ScriptObjectOf(const Instance& instance) {
  const ScriptComponent* component = GetScriptComponent(instance);
  return component != nullptr ? component->Object() : nullptr;
}

char* CopySensorName(const char* text) {
  const size_t bytes = strlen(text != nullptr ? text : "") + 1;
  auto* copy = static_cast<char*>(ScriptAlloc(bytes));
  if (copy != nullptr) memcpy(copy, text != nullptr ? text : "", bytes);
  return copy;
}

}  // namespace

ScriptInstanceSensorInst::ScriptInstanceSensorInst() : name_(CopySensorName("")) { StartThread(); }

ScriptInstanceSensorInst::ScriptInstanceSensorInst(bool enter, bool leave, bool once, bool on, const char* name)
    : notifyOnEnter(enter ? 1 : 0), notifyOnLeave(leave ? 1 : 0), oneShot(once ? 1 : 0), enabled(on ? 1 : 0),
      name_(CopySensorName(name)) {
  StartThread();
}

ScriptInstanceSensorInst::~ScriptInstanceSensorInst() {
  delete anchor_;
  ScriptFree(name_);
}

void* ScriptInstanceSensorInst::operator new(size_t size) { return ScriptAlloc(size); }
void ScriptInstanceSensorInst::operator delete(void* block) { ScriptFree(block); }

void ScriptInstanceSensorInst::StartThread() {
  thread_ = RCObjectRef<ScriptInstanceSensorThread>(new ScriptInstanceSensorThread(this));
  RealScriptManager().AddObjectThread(thread_.Get());
}

void ScriptInstanceSensorInst::SetAnchor(IAnchor* anchor) {
  delete anchor_;
  anchor_ = anchor;
}

// The record is held for the pass: an event may drop the last outside reference to it.
void ScriptInstanceSensorInst::Poll() {
  RCObjectRef<ScriptInstanceSensorInst> held(this);
  Array<Instance*> candidates;
  // Candidates are gathered first, so no event runs while the live instances are being walked.
  for (Instance& instance : UsedInstances())
    if (ScriptObjectOf(instance) != nullptr) candidates.PushBack(&instance);
  for (Instance* instance : candidates) {
    if (enabled == 0) break;  // a one-shot report stopped the pass
    const uint64_t key = HandleKey(*instance);
    const bool inside = Test(*instance);
    if (inside && !inside_.Contains(key)) {
      // The set changes before the event and even with the notify flag off, so one crossing is
      // seen once.
      inside_.Insert(key);
      if (notifyOnEnter != 0) Notify(*instance, true);
    } else if (!inside && inside_.Contains(key)) {
      inside_.Remove(key);
      if (notifyOnLeave != 0) Notify(*instance, false);
    }
  }
}

void ScriptInstanceSensorInst::Notify(Instance& instance, bool entered) {
  ScriptObject* object = ScriptObjectOf(instance);
  int32_t introId = 0;
  // An object without an intro id gets no event and does not use up a one-shot sensor.
  if (object == nullptr || !GetScriptOwnerKinds().InstanceIntroId(*object, &introId)) return;
  if (oneShot != 0) enabled = 0;
  SendEvent(object, entered);
}

void ScriptInstanceSensorThread::Update(float) {
  ScriptInstanceSensorInst* sensor = Followed();
  if (sensor != nullptr && sensor->enabled != 0 && sensor->Anchor() != nullptr) sensor->Poll();
}

}  // namespace zyn
