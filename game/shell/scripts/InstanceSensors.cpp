/*
 * Tracks which scripted instances are inside a sphere round a sensor's anchor and raises an event
 * on the owning script object when that changes. Construct makes a counted record whose thread
 * calls Poll; Poll compares a shared target list with the record's inside set, asks Sees for the
 * kind's own test, and sends the events once the walk is over. The natives reach the same record
 * through the value's first word, so values assigned from one another share settings, anchor and
 * inside set. Nothing is polled until the sensor is enabled and has an anchor.
 */
#include "game/shell/scripts/InstanceSensors.h"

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
#include "game/shell/scripts/GameNativeArguments.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/NsInstance.h"
#include "engine/script/natives/ScriptPrintLines.h"

namespace zyn {

namespace {

// The collision a sight line is blocked by.
constexpr uint32_t kSightRayMask = 0x442411C3;
constexpr uint32_t kInstanceSensorValueWords = 2;
constexpr const char* kNoRecordText = "ScriptInstanceSensor Init";
constexpr const char* kBadRecordText = "Bad ScriptInstanceSensor Init";

// Puts the slot in the upper 32 bits and the unique id in the lower ones: slot 3 with id 7 gives
// 0x300000007. Poll gets the slot back by shifting right by 32.
uint64_t HandleKey(const InstanceHandle& handle) {
  return static_cast<uint64_t>(handle.slotIndex) << 32 | handle.uniqueId;
}

// A null name is copied as an empty string. The result is null only when the allocation fails, and
// Name() then returns an empty string.
char* CopySensorName(const char* name) {
  const size_t length = name != nullptr ? strlen(name) : 0;
  auto* copy = static_cast<char*>(ScriptAlloc(length + 1));
  if (copy == nullptr) return nullptr;
  if (length != 0) memcpy(copy, name, length);
  copy[length] = '\0';
  return copy;
}

// The live instances with a script object and their positions, taken once per script update
// for every instance sensor (and again after any sensor event, which may move or remove them).
struct PolledTarget {
  InstanceHandle handle;
  Vector3 position;
};

// Rebuilds the list when the update count or the event count has moved since it was taken;
// otherwise further sensors in the same update reuse it. Callers hold a reference to the one
// static vector, so it must not be rebuilt while they walk it. Poll keeps to this by sending its
// events after its loop.
const std::vector<PolledTarget>& PolledTargets() {
  static std::vector<PolledTarget> targets;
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

PolledInstanceSensor::PolledInstanceSensor(const SensorSettings& settings)
    : notifyEnter(settings.notifyEnter),
      notifyLeave(settings.notifyLeave),
      oneShot(settings.oneShot),
      enabled(settings.enabled),
      suspend(settings.suspend),
      name_(CopySensorName(settings.name)) {
  // Fills range and rangeSquared together; until here both are zero.
  SetRange(settings.range);
  thread_ = new InstanceSensorThread(this);
  RealScriptManager().AddObjectThread(thread_.Get());
}

// The record owns its anchor and its name copy. Index 0 means no owner, as in Attach.
PolledInstanceSensor::~PolledInstanceSensor() {
  delete anchor_;
  ScriptFree(name_);
  SetOwner(0);
}

void* PolledInstanceSensor::operator new(size_t size) { return ScriptAlloc(size); }
void PolledInstanceSensor::operator delete(void* block) { ScriptFree(block); }

// Takes ownership of the anchor and deletes the one held before, so the held anchor itself must
// not be passed in. Null is allowed and stops the polling.
void PolledInstanceSensor::SetAnchor(IAnchor* anchor) {
  delete anchor_;
  anchor_ = anchor;
}

// Poll compares squared distances, so the square must change with the range: 5 gives 25, and a
// target at offset (3, 3, 0), squared distance 18, is inside.
void PolledInstanceSensor::SetRange(float newRange) {
  range = newRange;
  rangeSquared = newRange * newRange;
}

uint32_t NtRangeSensorInst::EventMethod() const { return kRangeSensorEvent; }
uint32_t NtSightSensorInst::EventMethod() const { return kSightSensorEvent; }

// Poll has already checked the range, so only the line is tested here.
bool NtSightSensorInst::Sees(Instance& target, const Vector3& centre) const {
  // The target's sense point is its position (no look-at component supplies another yet).
  RayQuery query = {};
  query.start = target.position;
  query.end = centre;
  GetCollisionWorld().RayCastQuery(kSightRayMask, &query, &target);
  return query.kind == RayQuery::kNothing;
}

void PolledInstanceSensor::Poll() {
  if (anchor_ == nullptr) return;
  struct Change {
    InstanceHandle target;
    bool entered;
  };
  std::vector<Change> changes;
  Vector3 centre = {};
  anchor_->GetPosition(&centre);
  const Vector3 at = centre;  // kept in registers across the walk
  // A squared distance is never negative, so a reach of -1 puts every target out of range.
  // Suspending therefore makes the instances inside leave, with leave events if those are asked
  // for.
  const float reach = suspend == 0 ? rangeSquared : -1.0f;
  for (const PolledTarget& target : PolledTargets()) {
    const bool inRange = WithinRange(at, target.position, reach);
    // Most instances are out of range and were before: the inside set is searched only when needed.
    const uint32_t slot = target.handle.slotIndex;
    // The bound comes first because bitset::test throws for a slot past its end.
    if (!inRange && (slot >= kInstanceSlots || !insideSlots_.test(slot))) continue;
    const uint64_t key = HandleKey(target.handle);
    const auto found = std::find(inside_.begin(), inside_.end(), key);
    const bool wasInside = found != inside_.end();
    // The slot bit is only a hint: it may have been set for another instance with the same slot,
    // so the full key decides.
    if (!inRange && !wasInside) continue;
    Instance* instance = GetInstance(target.handle);
    // The kind's test comes last because it may cast a ray; a target out of range or already gone
    // never gets that far.
    const bool passes = inRange && instance != nullptr && Sees(*instance, at);
    if (passes == wasInside) continue;
    if (passes) {
      // The set is updated whether or not entries are reported, so a later leave is still noticed.
      inside_.push_back(key);
      if (slot < kInstanceSlots) insideSlots_.set(slot);
      if (notifyEnter != 0) changes.push_back({target.handle, true});
    } else {
      inside_.erase(found);
      // Two keys can share a slot under different ids. With ids 1 and 2 of slot 5 inside, removing
      // id 1 must leave bit 5 set, or the filter above would hide the leave of id 2.
      if (slot < kInstanceSlots &&
          std::none_of(inside_.begin(), inside_.end(), [&](uint64_t other) { return (other >> 32) == slot; }))
        insideSlots_.reset(slot);
      if (notifyLeave != 0) changes.push_back({target.handle, false});
    }
  }
  // Each event may run script code that removes later targets, so every target is looked up again
  // by handle and skipped if it has no NsInstance.
  for (const Change& change : changes) {
    auto* target = dynamic_cast<NsInstance*>(ScriptObjectOfInstance(GetInstance(change.target)));
    if (target == nullptr) continue;
    // Cleared before the event goes out, so a handler that enables the sensor again is not
    // overruled by this change.
    if (oneShot != 0) enabled = 0;
    SendEvent(target, change.entered);
  }
}

// The owner is looked up from its table index at each event; without one the change is dropped,
// though the inside set already holds it.
void PolledInstanceSensor::SendEvent(ScriptObject* target, bool entered) {
  if (ScriptObject* owner = SensorOwner(owner_))
    RaiseSensorEvent(*owner, EventMethod(), this, Ptr32<PolledInstanceSensor>(this).Word(), kInstanceSensorValueWords,
                     target, entered);
}

// The inside set is kept while the sensor is disabled, so the first poll after enabling reports
// what changed in the meantime.
void InstanceSensorThread::Update(float) {
  PolledInstanceSensor* sensor = Followed();
  if (sensor == nullptr || sensor->enabled == 0 || sensor->Anchor() == nullptr) return;
  // The poll's events may drop the last value of the sensor: it lives until the poll ends.
  RCObjectRef<PolledInstanceSensor> held(sensor);
  sensor->Poll();
}

PolledInstanceSensor* InstanceSensorOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<PolledInstanceSensor>::FromWord(LoadWord(value)).Get() : nullptr;
}

// Any class name other than NtRangeSensor gives a sight sensor. The AddRef is the value's own
// reference, which Destroy or a later Assign gives back.
void InstanceSensorNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  const SensorSettings settings = ReadSensorSettings(initialValue);
  PolledInstanceSensor* record = nullptr;
  if (strcmp(Row().className, "NtRangeSensor") == 0) record = new NtRangeSensorInst(settings);
  else record = new NtSightSensorInst(settings);
  record->AddRef();
  memset(value, 0, ValueSize());
  StoreWord(value, Ptr32<PolledInstanceSensor>(record).Word());
}

void InstanceSensorNativeType::Destroy(uint8_t* value) {
  if (PolledInstanceSensor* record = InstanceSensorOf(value)) record->Release();
  if (value != nullptr) memset(value, 0, ValueSize());
}

// The incoming record is counted before the old one is released. When both are the same record
// with a count of 1, it goes to 2 and back; the other order would drop it to 0 first.
void InstanceSensorNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  PolledInstanceSensor* incoming = InstanceSensorOf(source);
  if (incoming != nullptr) incoming->AddRef();
  if (PolledInstanceSensor* old = InstanceSensorOf(destination)) old->Release();
  StoreWord(destination, Ptr32<PolledInstanceSensor>(incoming).Word());
}

// The owner changes only when no method is given; a null owner detaches the sensor.
void InstanceSensorNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) {
  PolledInstanceSensor* record = InstanceSensorOf(value);
  if (record != nullptr && method == nullptr) record->SetOwner(owner != nullptr ? owner->TableIndex() : 0);
}

namespace {

PolledInstanceSensor* PolledSelf(void* self) { return InstanceSensorOf(static_cast<const uint8_t*>(self)); }

void PolledSetEnabled(void* self, uint32_t n, const uint32_t* a, void*) {
  if (PolledInstanceSensor* record = PolledSelf(self)) record->enabled = BoolArgument(n, a, 0) ? 1 : 0;
}

void PolledIsEnabled(void* self, uint32_t, const uint32_t*, void* result) {
  PolledInstanceSensor* record = PolledSelf(self);
  StoreBoolResult(result, record != nullptr && record->enabled != 0);
}

void PolledSetAnchor(void* self, uint32_t n, const uint32_t* a, void*) {
  PolledInstanceSensor* record = PolledSelf(self);
  const uint32_t address = WordArgument(n, a, 0);
  if (record == nullptr || ScriptAddress(address) == nullptr) return;
  // A sensor that reports neither entries nor leaves gets no anchor here, so its thread has no
  // reason to poll.
  if (record->notifyEnter == 0 && record->notifyLeave == 0) return;
  IAnchor* anchor = AnchorOfValue(address);
  if (anchor != nullptr && anchor == record->Anchor()) return;
  // The record gets its own clone, which SetAnchor can later delete without touching the script's
  // anchor. A value without an anchor clears the held one.
  record->SetAnchor(anchor != nullptr ? anchor->Clone() : nullptr);
}

// Compares record identity, not settings: two sensors built alike are different. When the argument
// has no address, the result is left unwritten.
void PolledSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other != nullptr) StoreBoolResult(result, PolledSelf(self) == InstanceSensorOf(other));
}

void PolledPrintName(void* self, uint32_t n, const uint32_t* a, void*) {
  PolledInstanceSensor* record = PolledSelf(self);
  AppendLogLine(record != nullptr ? record->Name() : kNoRecordText, BoolArgument(n, a, 0));
}

// Argument 0 is the float for the screen line and argument 1 the flag used on both paths; without
// a record the text goes to the log instead.
void PolledScreenName(void* self, uint32_t n, const uint32_t* a, void*) {
  PolledInstanceSensor* record = PolledSelf(self);
  if (record == nullptr) {
    AppendLogLine(kBadRecordText, BoolArgument(n, a, 1));
    return;
  }
  AppendScreenLine(record->Name(), FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

void RangeSetRange(void* self, uint32_t n, const uint32_t* a, void*) {
  if (PolledInstanceSensor* record = PolledSelf(self)) record->SetRange(FloatArgument(n, a, 0));
}

void RangeRange(void* self, uint32_t, const uint32_t*, void* result) {
  PolledInstanceSensor* record = PolledSelf(self);
  StoreFloatResult(result, record != nullptr ? record->range : 0.0f);
}

constexpr BuiltNative kSightSensorNatives[] = {
    {0, &PolledSetEnabled}, {1, &PolledIsEnabled},  {2, &PolledSetAnchor},
    {3, &PolledSame},       {4, &PolledPrintName},  {5, &PolledScreenName},
};

constexpr BuiltNative kRangeSensorNatives[] = {
    {0, &PolledSetEnabled}, {1, &PolledIsEnabled},  {2, &PolledSetAnchor}, {3, &PolledSame},
    {4, &PolledPrintName},  {5, &PolledScreenName}, {6, &RangeSetRange},   {7, &RangeRange},
};

}  // namespace

std::span<const BuiltNative> SightSensorNatives() { return kSightSensorNatives; }
std::span<const BuiltNative> RangeSensorNatives() { return kRangeSensorNatives; }

}  // namespace zyn
