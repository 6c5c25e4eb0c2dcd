/*
 * Ties script sensor values to counted sensor records and carries a record's reports back to the
 * script object that owns it. Construct picks the record's kind from the row's class name and
 * stores its pointer word in the value along with one count, which Assign and Destroy then hand
 * over or drop. Attach supplies the owner, and until it has done so SendEvent raises nothing.
 * Scripts reach a record through the natives in the two tables at the end, which find it by way of
 * InstanceSensorOf and accept a value that holds none.
 */
#include "game/shell/scripts/sensors/InstanceSensors.h"

#include <cstring>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/Ptr32.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"

namespace zyn {

namespace {

// The collision a sight line is blocked by.
constexpr uint32_t kSightRayMask = 0x442411C3;
constexpr uint32_t kInstanceSensorValueWords = 2;
constexpr const char* kNoRecordText = "ScriptInstanceSensor Init";
constexpr const char* kBadRecordText = "Bad ScriptInstanceSensor Init";

}  // namespace

// The initialiser for suspend has to run before the body, because SetRange reads it to choose the
// reach.
GameInstanceSensor::GameInstanceSensor(const SensorSettings& settings)
    : ScriptInstanceSensorInst(settings.notifyEnter != 0, settings.notifyLeave != 0, settings.oneShot != 0,
                               settings.enabled != 0, settings.name),
      suspend(settings.suspend) {
  SetRange(settings.range);
}

// Setting slot 0 unpins the owner; otherwise the pin taken by SetOwner would outlast the record.
GameInstanceSensor::~GameInstanceSensor() { SetOwner(0); }

void GameInstanceSensor::SetRange(float newRange) {
  range = newRange;
  // The range is kept even while suspended, so scripts still read it back: with suspend 1 and
  // range 500, range is 500 but the reach is -1.
  SetReach(suspend == 0 ? newRange : -1.0f);
}

void GameInstanceSensor::SendEvent(ScriptObject* target, bool entered) {
  // An unset slot, or an owner that no longer has members, gives null here and the event is
  // dropped. The record is passed twice, once as the object to count and once as the word to store
  // in the event's sensor value.
  if (ScriptObject* owner = SensorOwner(owner_))
    RaiseSensorEvent(*owner, EventMethod(), this, Ptr32<GameInstanceSensor>(this).Word(), kInstanceSensorValueWords,
                     target, entered);
}

uint32_t NtRangeSensorInst::EventMethod() const { return kRangeSensorEvent; }
uint32_t NtSightSensorInst::EventMethod() const { return kSightSensorEvent; }

bool NtSightSensorInst::Test(Instance& target) {
  // The target's sense point is its position (no look-at component supplies another yet).
  RayQuery query = {};
  query.start = target.position;
  query.end = PollCentre();
  GetCollisionWorld().RayCastQuery(kSightRayMask, &query, &target);
  return query.kind == RayQuery::kNothing;
}

// Reads the pointer in the value's first word and adds no count, so the result is good only as
// long as something else holds the record.
GameInstanceSensor* InstanceSensorOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<GameInstanceSensor>::FromWord(LoadWord(value)).Get() : nullptr;
}

void InstanceSensorNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  // Without an initial value the settings are all zero, which makes a disabled sensor of range 0
  // that notifies nothing.
  const SensorSettings settings = ReadSensorSettings(initialValue);
  GameInstanceSensor* record = nullptr;
  // Class names other than NtRangeSensor get the sight record, so a further kind of sensor needs
  // its own branch here.
  if (strcmp(Row().className, "NtRangeSensor") == 0) record = new NtRangeSensorInst(settings);
  else record = new NtSightSensorInst(settings);
  // This count belongs to the value and is paired with the Release in Destroy or in a later
  // Assign.
  record->AddRef();
  // Clears the spare word too, and must come before the store or it would wipe the record's
  // pointer.
  memset(value, 0, ValueSize());
  StoreWord(value, Ptr32<GameInstanceSensor>(record).Word());
}

void InstanceSensorNativeType::Destroy(uint8_t* value) {
  if (GameInstanceSensor* record = InstanceSensorOf(value)) record->Release();
  // Once zeroed, the value names no record, so destroying it again releases nothing.
  if (value != nullptr) memset(value, 0, ValueSize());
}

void InstanceSensorNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  GameInstanceSensor* incoming = InstanceSensorOf(source);
  // The new count is taken before the old one is dropped. Assigning a value to itself with a count
  // of 1 goes 1, 2, 1; the other order would reach 0 and then store a dead record.
  if (incoming != nullptr) incoming->AddRef();
  if (GameInstanceSensor* old = InstanceSensorOf(destination)) old->Release();
  StoreWord(destination, Ptr32<GameInstanceSensor>(incoming).Word());
}

void InstanceSensorNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) {
  GameInstanceSensor* record = InstanceSensorOf(value);
  // Only an attach without a method sets the owner. The owner is kept as a collector table index,
  // and a null owner becomes 0, which unpins the previous one.
  if (record != nullptr && method == nullptr) record->SetOwner(owner != nullptr ? owner->TableIndex() : 0);
}

namespace {

GameInstanceSensor* PolledSelf(void* self) { return InstanceSensorOf(static_cast<const uint8_t*>(self)); }

void PolledSetEnabled(void* self, uint32_t n, const uint32_t* a, void*) {
  if (GameInstanceSensor* record = PolledSelf(self)) record->enabled = BoolArgument(n, a, 0) ? 1 : 0;
}

void PolledIsEnabled(void* self, uint32_t, const uint32_t*, void* result) {
  GameInstanceSensor* record = PolledSelf(self);
  StoreBoolResult(result, record != nullptr && record->enabled != 0);
}

void PolledSetAnchor(void* self, uint32_t n, const uint32_t* a, void*) {
  GameInstanceSensor* record = PolledSelf(self);
  const uint32_t address = WordArgument(n, a, 0);
  if (record == nullptr || ScriptAddress(address) == nullptr) return;
  // A sensor that notifies neither entry nor exit has no events to raise, so its anchor is left as
  // it was.
  if (record->notifyOnEnter == 0 && record->notifyOnLeave == 0) return;
  IAnchor* anchor = AnchorOfValue(address);
  if (anchor != nullptr && anchor == record->Anchor()) return;
  // The record gets a clone, not the script value's own anchor. An argument that is a real address
  // but yields no anchor takes the current anchor away.
  record->SetAnchor(anchor != nullptr ? anchor->Clone() : nullptr);
}

void PolledSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  // Compares record pointers, not settings: two values match when one was assigned from the other,
  // and also when both are empty. A null argument leaves the result unwritten.
  if (other != nullptr) StoreBoolResult(result, PolledSelf(self) == InstanceSensorOf(other));
}

void PolledPrintName(void* self, uint32_t n, const uint32_t* a, void*) {
  GameInstanceSensor* record = PolledSelf(self);
  AppendLogLine(record != nullptr ? record->Name() : kNoRecordText, BoolArgument(n, a, 0));
}

void PolledScreenName(void* self, uint32_t n, const uint32_t* a, void*) {
  GameInstanceSensor* record = PolledSelf(self);
  if (record == nullptr) {
    // The flag is argument 1 here, as in the screen call below, because argument 0 is the float
    // that only the screen line uses.
    AppendLogLine(kBadRecordText, BoolArgument(n, a, 1));
    return;
  }
  AppendScreenLine(record->Name(), FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

void RangeSetRange(void* self, uint32_t n, const uint32_t* a, void*) {
  if (GameInstanceSensor* record = PolledSelf(self)) record->SetRange(FloatArgument(n, a, 0));
}

void RangeRange(void* self, uint32_t, const uint32_t*, void* result) {
  GameInstanceSensor* record = PolledSelf(self);
  StoreFloatResult(result, record != nullptr ? record->range : 0.0f);
}

constexpr BuiltNative kSightSensorNatives[] = {
    {0, &PolledSetEnabled}, {1, &PolledIsEnabled},  {2, &PolledSetAnchor},
    {3, &PolledSame},       {4, &PolledPrintName},  {5, &PolledScreenName},
};

// Entries 0 to 5 repeat the sight table because those functions work on the shared base record;
// keep both tables in step when changing one.
constexpr BuiltNative kRangeSensorNatives[] = {
    {0, &PolledSetEnabled}, {1, &PolledIsEnabled},  {2, &PolledSetAnchor}, {3, &PolledSame},
    {4, &PolledPrintName},  {5, &PolledScreenName}, {6, &RangeSetRange},   {7, &RangeRange},
};

}  // namespace

std::span<const BuiltNative> SightSensorNatives() { return kSightSensorNatives; }
std::span<const BuiltNative> RangeSensorNatives() { return kRangeSensorNatives; }

}  // namespace zyn
