/*
 * Watches for scripted instances that come within range of an anchor with a clear line to it, and
 * tells the owning script object when one enters or leaves that state. A script value holds a
 * counted record; the record holds its thread, which points back weakly and calls Poll while the
 * sensor is enabled and anchored. Poll works from a target list shared by the sensors, updates the
 * inside set, and only then raises events, since these can run code that moves or removes
 * instances. The natives act on the record named by the value's first word.
 */
#include "game/shell/scripts/SightSensors.h"

#include <algorithm>
#include <cstring>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/Ptr32.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/ScriptAddress.h"
#include "engine/script/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptValue.h"
#include "engine/script/natives/GameEvents.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/NsInstance.h"
#include "engine/script/natives/ScriptPrintLines.h"

namespace zyn {

namespace {

// The collision a sight line is blocked by.
constexpr uint32_t kSightRayMask = 0x442411C3;
constexpr uint32_t kSightValueWords = 2;
constexpr const char* kNoRecordText = "ScriptInstanceSensor Init";
constexpr const char* kBadRecordText = "Bad ScriptInstanceSensor Init";

// The slot has to stay in the upper half, because Poll recovers it with a shift by 32 when it
// clears slot bits: slot 2 with id 9 gives 0x200000009.
uint64_t HandleKey(const InstanceHandle& handle) {
  return static_cast<uint64_t>(handle.slotIndex) << 32 | handle.uniqueId;
}

// The extra byte is for the terminator, so even a null name gets a valid empty string unless the
// allocation fails.
char* CopySensorName(const char* name) {
  const size_t length = name != nullptr ? strlen(name) : 0;
  auto* copy = static_cast<char*>(ScriptAlloc(length + 1));
  if (copy == nullptr) return nullptr;
  if (length != 0) memcpy(copy, name, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

// Only the squared range is kept, as the distance test needs nothing else: a range of 10 is stored
// as 100.
NtSightSensorInst::NtSightSensorInst(const SensorSettings& settings)
    : notifyEnter(settings.notifyEnter),
      notifyLeave(settings.notifyLeave),
      oneShot(settings.oneShot),
      enabled(settings.enabled),
      suspend(settings.suspend),
      rangeSquared(settings.range * settings.range),
      name_(CopySensorName(settings.name)) {
  thread_ = new SightSensorThread(this);
  RealScriptManager().AddObjectThread(thread_.Get());
}

// Frees the anchor and the name copy, which belong to this record alone, then gives up the owner.
NtSightSensorInst::~NtSightSensorInst() {
  delete anchor_;
  ScriptFree(name_);
  SetOwner(0);
}

// The class supplies both operators, so a block taken with ScriptAlloc goes back through
// ScriptFree.
void* NtSightSensorInst::operator new(size_t size) { return ScriptAlloc(size); }
void NtSightSensorInst::operator delete(void* block) { ScriptFree(block); }

// The old anchor is deleted at once, so a pointer obtained earlier from Anchor() is no longer
// valid after this call. A null anchor makes Poll return early.
void NtSightSensorInst::SetAnchor(IAnchor* anchor) {
  delete anchor_;
  anchor_ = anchor;
}

// Suspension and distance are checked before the ray, so the costlier collision query runs only
// for targets near enough. The sensor sees the target when the ray hits nothing covered by the
// mask.
bool NtSightSensorInst::Test(Instance& target, const Vector3& centre) const {
  if (suspend != 0 || !WithinRange(centre, target.position, rangeSquared)) return false;
  // The target's sense point is its position (no look-at component supplies another yet).
  RayQuery query = {};
  query.start = target.position;
  query.end = centre;
  GetCollisionWorld().RayCastQuery(kSightRayMask, &query, &target);
  return query.kind == RayQuery::kNothing;
}

namespace {

// The live instances with a script object and their positions, taken once per script update
// for every sight sensor (and again after any sensor event, which may move or remove them).
struct SightTarget {
  InstanceHandle handle;
  Vector3 position;
};

// The two counters tell whether the list is still current, and the taken flag forces the first
// build even if both are still 0. Only instances with a script object are listed, since an event
// needs one as its target. The reference stays valid, but the contents change at the next rebuild.
const std::vector<SightTarget>& SightTargets() {
  static std::vector<SightTarget> targets;
  static uint32_t takenAtUpdate = 0;
  static uint32_t takenAtEvent = 0;
  static bool taken = false;
  const uint32_t update = RealScriptManager().UpdateCount();
  if (taken && takenAtUpdate == update && takenAtEvent == SensorEventsRaised()) return targets;
  targets.clear();
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance))
    if (ScriptObjectOfInstance(instance) != nullptr) targets.push_back({instance->handle, instance->position});
  takenAtUpdate = update;
  takenAtEvent = SensorEventsRaised();
  taken = true;
  return targets;
}

}  // namespace

void NtSightSensorInst::Poll() {
  if (anchor_ == nullptr) return;
  struct Change {
    InstanceHandle target;
    bool entered;
  };
  std::vector<Change> changes;
  Vector3 centre = {};
  anchor_->GetPosition(&centre);
  const Vector3 at = centre;  // kept in registers across the walk
  // While suspended no target can be within a negative squared reach, so those inside are treated
  // as having left.
  const float reach = suspend == 0 ? rangeSquared : -1.0f;
  for (const SightTarget& target : SightTargets()) {
    const bool inRange = WithinRange(at, target.position, reach);
    // Most instances are out of range and were before: the inside set is searched only when needed.
    const uint32_t slot = target.handle.slotIndex;
    // A target that is out of range and whose slot bit is clear cannot be inside, so the linear
    // search is skipped.
    if (!inRange && (slot >= kInstanceSlots || !insideSlots_.test(slot))) continue;
    const uint64_t key = HandleKey(target.handle);
    // The iterator is used by the erase below, so inside_ must not change between here and there.
    const auto found = std::find(inside_.begin(), inside_.end(), key);
    const bool wasInside = found != inside_.end();
    if (!inRange && !wasInside) continue;
    // The list holds handles and copied positions, so the instance itself has to be fetched, and a
    // missing one counts as not seen.
    Instance* instance = GetInstance(target.handle);
    const bool passes = inRange && instance != nullptr && Test(*instance, centre);
    // Only transitions matter: a target that stays visible or stays hidden produces no event.
    if (passes == wasInside) continue;
    if (passes) {
      inside_.push_back(key);
      if (slot < kInstanceSlots) insideSlots_.set(slot);
      if (notifyEnter != 0) changes.push_back({target.handle, true});
    } else {
      inside_.erase(found);
      // The bit stands for the slot, not for one handle, so it is cleared only when no remaining
      // key has that slot.
      if (slot < kInstanceSlots && std::none_of(inside_.begin(), inside_.end(), [&](uint64_t other) {
            return (other >> 32) == slot;
          }))
        insideSlots_.reset(slot);
      if (notifyLeave != 0) changes.push_back({target.handle, false});
    }
  }
  // The changes are a local copy, so a handler that causes another poll cannot disturb this loop.
  // Handles are resolved afresh, as an earlier handler may have removed a later target.
  for (const Change& change : changes) {
    auto* target = dynamic_cast<NsInstance*>(ScriptObjectOfInstance(GetInstance(change.target)));
    if (target == nullptr) continue;
    // Disabling comes before the call so that the handler sees the sensor off and may turn it on
    // again.
    if (oneShot != 0) enabled = 0;
    SendEvent(target, change.entered);
  }
}

// With no owner nothing is raised. The event carries the sensor as a value of two words, whose
// first is the record.
void NtSightSensorInst::SendEvent(ScriptObject* target, bool entered) {
  if (ScriptObject* owner = SensorOwner(owner_))
    RaiseSensorEvent(*owner, kSightSensorEvent, this, Ptr32<NtSightSensorInst>(this).Word(), kSightValueWords, target,
                     entered);
}

// The reference is weak because the sensor already holds a counted one to this thread; two counted
// references would keep both alive for good.
SightSensorThread::SightSensorThread(NtSightSensorInst* sensor) : sensor_(WeakRef::Acquire(sensor)) {}
SightSensorThread::~SightSensorThread() { WeakRef::Release(sensor_); }

void* SightSensorThread::operator new(size_t size) { return ScriptAlloc(size); }
void SightSensorThread::operator delete(void* block) { ScriptFree(block); }

// Returns null once the sensor is gone, and gives up the weak reference as soon as that is
// noticed.
NtSightSensorInst* SightSensorThread::Sensor() const {
  if (sensor_ == nullptr) return nullptr;
  auto* sensor = static_cast<NtSightSensorInst*>(WeakRef::Resolve(sensor_));
  if (sensor == nullptr) WeakRef::Release(sensor_);
  return sensor;
}

// A disabled sensor keeps its inside set, so an instance that left in the meantime is found at the
// first poll after enabling.
void SightSensorThread::Update(float) {
  NtSightSensorInst* sensor = Sensor();
  if (sensor == nullptr || sensor->enabled == 0 || sensor->Anchor() == nullptr) return;
  // The poll's events may drop the last value of the sensor: it lives until the poll ends.
  RCObjectRef<NtSightSensorInst> held(sensor);
  sensor->Poll();
}

NtSightSensorInst* SightSensorOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<NtSightSensorInst>::FromWord(LoadWord(value)).Get() : nullptr;
}

// The whole value is zeroed before the record is stored, which leaves the spare word at 0. The
// reference added here belongs to the value.
void SightSensorNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  auto* record = new NtSightSensorInst(ReadSensorSettings(initialValue));
  record->AddRef();
  memset(value, 0, ValueSize());
  StoreWord(value, Ptr32<NtSightSensorInst>(record).Word());
}

// Releases the value's reference before clearing the word, since the word is how the record is
// found.
void SightSensorNativeType::Destroy(uint8_t* value) {
  if (NtSightSensorInst* record = SightSensorOf(value)) record->Release();
  if (value != nullptr) memset(value, 0, ValueSize());
}

// Both values share one record afterwards. Counting the incoming one first keeps a self-assignment
// from releasing the last reference.
void SightSensorNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  NtSightSensorInst* incoming = SightSensorOf(source);
  if (incoming != nullptr) incoming->AddRef();
  if (NtSightSensorInst* old = SightSensorOf(destination)) old->Release();
  StoreWord(destination, Ptr32<NtSightSensorInst>(incoming).Word());
}

// Stores the owner as a table index, with 0 for none. A call that names a method leaves the owner
// as it was.
void SightSensorNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) {
  NtSightSensorInst* record = SightSensorOf(value);
  if (record != nullptr && method == nullptr) record->SetOwner(owner != nullptr ? owner->TableIndex() : 0);
}

namespace {

NtSightSensorInst* SightSelf(void* self) { return SightSensorOf(static_cast<const uint8_t*>(self)); }

void SightSetEnabled(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NtSightSensorInst* record = SightSelf(self)) record->enabled = BoolArgument(n, a, 0) ? 1 : 0;
}

void SightIsEnabled(void* self, uint32_t, const uint32_t*, void* result) {
  NtSightSensorInst* record = SightSelf(self);
  StoreBoolResult(result, record != nullptr && record->enabled != 0);
}

// An unresolvable argument leaves the current anchor in place, while a valid value without an
// anchor removes it. Otherwise the record receives a clone that it owns.
void SightSetAnchor(void* self, uint32_t n, const uint32_t* a, void*) {
  NtSightSensorInst* record = SightSelf(self);
  const uint32_t address = WordArgument(n, a, 0);
  if (record == nullptr || ScriptAddress(address) == nullptr) return;
  if (record->notifyEnter == 0 && record->notifyLeave == 0) return;
  IAnchor* anchor = AnchorOfValue(address);
  if (anchor != nullptr && anchor == record->Anchor()) return;
  record->SetAnchor(anchor != nullptr ? anchor->Clone() : nullptr);
}

// True when both values name the same record, as after Assign; equal settings are not enough.
void SightSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other != nullptr) StoreBoolResult(result, SightSelf(self) == SightSensorOf(other));
}

void SightPrintName(void* self, uint32_t n, const uint32_t* a, void*) {
  NtSightSensorInst* record = SightSelf(self);
  AppendLogLine(record != nullptr ? record->Name() : kNoRecordText, BoolArgument(n, a, 0));
}

// Without a record the message goes to the log, and the float argument is not used.
void SightScreenName(void* self, uint32_t n, const uint32_t* a, void*) {
  NtSightSensorInst* record = SightSelf(self);
  if (record == nullptr) {
    AppendLogLine(kBadRecordText, BoolArgument(n, a, 1));
    return;
  }
  AppendScreenLine(record->Name(), FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

constexpr BuiltNative kSightSensorNatives[] = {
    {0, &SightSetEnabled}, {1, &SightIsEnabled},  {2, &SightSetAnchor},
    {3, &SightSame},       {4, &SightPrintName},  {5, &SightScreenName},
};

}  // namespace

// The span refers to a constant table with static storage, so callers may keep it.
std::span<const BuiltNative> SightSensorNatives() { return kSightSensorNatives; }

}  // namespace zyn
