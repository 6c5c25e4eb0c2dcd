/*
 * Polls sensors against a shared list of scripted instances and reports entries and exits to their
 * scripts. Each sensor starts a thread whose update calls Poll; Poll gathers the changes, Apply
 * updates the inside set and Notify sends the event. The target list is reused between sensors
 * until the script update count or the sensor event counter moves. Scripts run inside the events,
 * so instances are looked up again by handle before they are reported.
 */
#include "engine/script/natives/instances/InstanceSensors.h"

#include <algorithm>
#include <cstring>

#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/natives/instances/SensorTargetList.h"

namespace zyn {

namespace {

// Packs the slot into the high half and the unique id into the low half: slot 3 with id 7 gives
// 0x0000000300000007. Apply gets the slot back by shifting right 32 bits.
uint64_t HandleKey(const InstanceHandle& handle) { return (uint64_t{handle.slotIndex} << 32) | handle.uniqueId; }

ScriptObject* ScriptObjectOf(const Instance& instance) {
  const ScriptComponent* component = GetScriptComponent(instance);
  return component != nullptr ? component->Object() : nullptr;
}

// A null name is copied as an empty one, and the size includes the terminator. If the allocation
// fails the result is null, which Name() reads as empty.
char* CopySensorName(const char* text) {
  const size_t bytes = strlen(text != nullptr ? text : "") + 1;
  auto* copy = static_cast<char*>(ScriptAlloc(bytes));
  if (copy != nullptr) memcpy(copy, text != nullptr ? text : "", bytes);
  return copy;
}

// The live instances with a script object and their positions, taken once per script update
// for every sensor, and again after anything that may have moved or removed them.
SensorTargetList& SensorTargets() {
  static SensorTargetList targets;
  static uint32_t takenAtUpdate = 0;
  static uint32_t takenAtEvent = 0;
  static bool taken = false;
  const uint32_t update = RealScriptManager().UpdateCount();
  // Both stamps must match. The event counter catches changes within one update, when an earlier
  // sensor's event may have moved instances.
  if (taken && takenAtUpdate == update && takenAtEvent == SensorEventsRaised()) return targets;
  targets.Clear();
  for (Instance& instance : UsedInstances())
    if (ScriptObjectOf(instance) != nullptr) targets.Add(instance.handle, instance.position);
  takenAtUpdate = update;
  takenAtEvent = SensorEventsRaised();
  taken = true;
  return targets;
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

// A new sensor takes fresh targets: the instances may have changed since the last poll.
void ScriptInstanceSensorInst::StartThread() {
  ++SensorEventCounter();
  thread_ = RCObjectRef<ScriptInstanceSensorThread>(new ScriptInstanceSensorThread(this));
  RealScriptManager().AddObjectThread(thread_.Get());
}

void ScriptInstanceSensorInst::SetAnchor(IAnchor* anchor) {
  delete anchor_;
  anchor_ = anchor;
}

void ScriptInstanceSensorInst::Poll() {
  if (anchor_ == nullptr) return;
  // An event may make a script drop its last reference to this sensor; this one keeps the record
  // alive until the pass ends.
  RCObjectRef<ScriptInstanceSensorInst> held(this);
  struct Change {
    InstanceHandle target;
    bool entered;
  };
  std::vector<Change> changes;
  centre_ = {};
  anchor_->GetPosition(&centre_);
  // Most instances are out of reach and were before: the sweep lists only the others, and
  // only they need the inside set searched.
  SensorTargetList& targets = SensorTargets();
  // Slots already inside are listed even when out of reach, since otherwise an instance that
  // walked away would never be seen leaving.
  const uint32_t listed = targets.Sweep(0, centre_, reachSquared_, true, insideSlots_);
  for (uint32_t i = 0; i < listed; ++i) {
    const uint32_t t = targets.Candidate(i);
    const InstanceHandle& handle = targets.HandleAt(t);
    const bool inReach = WithinRange(centre_, targets.PositionAt(t), reachSquared_);
    // The slot filter alone cannot tell a new instance from an earlier one in the same slot, so
    // the full key is compared.
    const bool wasInside = std::find(inside_.begin(), inside_.end(), HandleKey(handle)) != inside_.end();
    if (!inReach && !wasInside) continue;
    Instance* instance = GetInstance(handle);
    const bool passes = inReach && instance != nullptr && Test(*instance);
    // Only a difference is recorded: inside before and failing Test now gives an exit, while
    // inside and still passing gives nothing.
    if (passes != wasInside) changes.push_back({handle, passes});
  }
  for (const Change& change : changes) {
    // Changes skipped here are not entered in the inside set, so a later poll finds them again if
    // they still hold.
    if (enabled == 0 && oneShot != 0) break;  // a one-shot report ended the pass
    Apply(change.target, change.entered);
  }
}

void ScriptInstanceSensorInst::Apply(const InstanceHandle& target, bool entered) {
  const uint64_t key = HandleKey(target);
  const uint32_t slot = target.slotIndex;
  if (entered) {
    inside_.push_back(key);
    insideSlots_.Set(slot);
  } else {
    const auto found = std::find(inside_.begin(), inside_.end(), key);
    if (found != inside_.end()) inside_.erase(found);
    // Two keys can share a slot when it was reused, so the slot's bit is cleared only after the
    // last of them has gone.
    if (slot < kInstanceSlots &&
        std::none_of(inside_.begin(), inside_.end(), [&](uint64_t other) { return (other >> 32) == slot; }))
      insideSlots_.Reset(slot);
  }
  // The set is updated before this test, so an exit can be reported even when the entry was not.
  if ((entered ? notifyOnEnter : notifyOnLeave) == 0) return;
  if (Instance* instance = GetInstance(target)) Notify(*instance, entered);
}

void ScriptInstanceSensorInst::Notify(Instance& instance, bool entered) {
  ScriptObject* object = ScriptObjectOf(instance);
  int32_t introId = 0;
  if (object == nullptr || !GetScriptOwnerKinds().InstanceIntroId(*object, &introId)) return;
  // Cleared only once a report is certain, so an instance without an intro id does not use up the
  // one shot, and before the event, so a script that enables the sensor again in it is not
  // overruled.
  if (oneShot != 0) enabled = 0;
  ++SensorEventCounter();
  SendEvent(object, entered);
}

void ScriptInstanceSensorThread::Update(float) {
  ScriptInstanceSensorInst* sensor = Followed();
  if (sensor != nullptr && sensor->enabled != 0 && sensor->Anchor() != nullptr) sensor->Poll();
}

}  // namespace zyn
