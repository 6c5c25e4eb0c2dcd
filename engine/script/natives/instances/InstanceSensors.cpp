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

namespace zyn {

namespace {

uint64_t HandleKey(const InstanceHandle& handle) { return (uint64_t{handle.slotIndex} << 32) | handle.uniqueId; }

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

bool WithinReach(const Vector3& centre, const Vector3& position, float reachSquared) {
  const float dx = position.x - centre.x;
  const float dy = position.y - centre.y;
  const float dz = position.z - centre.z;
  return reachSquared >= dx * dx + dy * dy + dz * dz;
}

// The live instances with a script object and their positions, taken once per script update
// for every sensor, and again after anything that may have moved or removed them.
struct SensorTarget {
  InstanceHandle handle;
  Vector3 position;
};

const std::vector<SensorTarget>& SensorTargets() {
  static std::vector<SensorTarget> targets;
  static uint32_t takenAtUpdate = 0;
  static uint32_t takenAtEvent = 0;
  static bool taken = false;
  const uint32_t update = RealScriptManager().UpdateCount();
  if (taken && takenAtUpdate == update && takenAtEvent == SensorEventsRaised()) return targets;
  targets.clear();
  for (Instance& instance : UsedInstances())
    if (ScriptObjectOf(instance) != nullptr) targets.push_back({instance.handle, instance.position});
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
  RCObjectRef<ScriptInstanceSensorInst> held(this);
  struct Change {
    InstanceHandle target;
    bool entered;
  };
  std::vector<Change> changes;
  centre_ = {};
  anchor_->GetPosition(&centre_);
  const Vector3 at = centre_;  // kept in registers across the walk
  for (const SensorTarget& target : SensorTargets()) {
    const bool inReach = WithinReach(at, target.position, reachSquared_);
    // Most instances are out of reach and were before: the inside set is searched only when needed.
    const uint32_t slot = target.handle.slotIndex;
    if (!inReach && (slot >= kInstanceSlots || !insideSlots_.test(slot))) continue;
    const bool wasInside = std::find(inside_.begin(), inside_.end(), HandleKey(target.handle)) != inside_.end();
    if (!inReach && !wasInside) continue;
    Instance* instance = GetInstance(target.handle);
    const bool passes = inReach && instance != nullptr && Test(*instance);
    if (passes != wasInside) changes.push_back({target.handle, passes});
  }
  for (const Change& change : changes) {
    if (enabled == 0 && oneShot != 0) break;  // a one-shot report ended the pass
    Apply(change.target, change.entered);
  }
}

void ScriptInstanceSensorInst::Apply(const InstanceHandle& target, bool entered) {
  const uint64_t key = HandleKey(target);
  const uint32_t slot = target.slotIndex;
  if (entered) {
    inside_.push_back(key);
    if (slot < kInstanceSlots) insideSlots_.set(slot);
  } else {
    const auto found = std::find(inside_.begin(), inside_.end(), key);
    if (found != inside_.end()) inside_.erase(found);
    if (slot < kInstanceSlots &&
        std::none_of(inside_.begin(), inside_.end(), [&](uint64_t other) { return (other >> 32) == slot; }))
      insideSlots_.reset(slot);
  }
  if ((entered ? notifyOnEnter : notifyOnLeave) == 0) return;
  if (Instance* instance = GetInstance(target)) Notify(*instance, entered);
}

void ScriptInstanceSensorInst::Notify(Instance& instance, bool entered) {
  ScriptObject* object = ScriptObjectOf(instance);
  int32_t introId = 0;
  if (object == nullptr || !GetScriptOwnerKinds().InstanceIntroId(*object, &introId)) return;
  if (oneShot != 0) enabled = 0;
  ++SensorEventCounter();
  SendEvent(object, entered);
}

void ScriptInstanceSensorThread::Update(float) {
  ScriptInstanceSensorInst* sensor = Followed();
  if (sensor != nullptr && sensor->enabled != 0 && sensor->Anchor() != nullptr) sensor->Poll();
}

}  // namespace zyn
