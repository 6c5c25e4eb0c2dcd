/*
 * Holds the steps script sensors share: decoding the creation record, finding and pinning the
 * owner, and calling its event. Owners are kept as collector slots, not pointers; RepinOwner pins
 * the slot and SensorOwner turns it back into an object when an event is due.
 */
#include "game/shell/scripts/sensors/SensorParts.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/events/GameEvents.h"

namespace zyn {

namespace {

// The creation record: suspend word, four flag bytes, range, then the sight sensor's name.
constexpr uint32_t kSuspendAt = 0;
constexpr uint32_t kNotifyEnterAt = 4;
constexpr uint32_t kNotifyLeaveAt = 5;
constexpr uint32_t kOneShotAt = 6;
constexpr uint32_t kEnabledAt = 7;
constexpr uint32_t kRangeAt = 8;
constexpr uint32_t kNameAt = 12;
constexpr uint32_t kMaxValueWords = 2;

}  // namespace

SensorSettings ReadSensorSettings(const void* initialValue) {
  SensorSettings settings;
  if (initialValue == nullptr) return settings;
  const auto* record = static_cast<const uint8_t*>(initialValue);
  settings.suspend = LoadWord(record + kSuspendAt);
  settings.notifyEnter = record[kNotifyEnterAt];
  settings.notifyLeave = record[kNotifyLeaveAt];
  settings.oneShot = record[kOneShotAt];
  settings.enabled = record[kEnabledAt];
  memcpy(&settings.range, record + kRangeAt, sizeof settings.range);
  // The name word at offset 12 is read for every kind of sensor, so a creation record must span at
  // least 16 bytes. The text isn't copied: settings.name points into script memory.
  const uint8_t* name = ScriptAddress(LoadWord(record + kNameAt));
  settings.name = name != nullptr ? reinterpret_cast<const char*>(name) : "";
  return settings;
}

ScriptObject* SensorOwner(uint32_t ownerSlot) {
  // Slot 0 means no owner. The cast also gives null when the slot's object is of another type.
  auto* owner = dynamic_cast<ScriptObject*>(ownerSlot != 0 ? RealGarbageCollector().SlotObject(ownerSlot) : nullptr);
  return owner != nullptr && owner->Members() != nullptr ? owner : nullptr;
}

void RaiseSensorEvent(ScriptObject& owner, uint32_t eventMethod, RCObject* record, uint32_t recordWord,
                      uint32_t valueWords, ScriptObject* target, bool entered) {
  // The sensor argument is a value in script memory that holds its own count while it runs.
  const uint32_t words = valueWords < kMaxValueWords ? valueWords : kMaxValueWords;
  // Two words make 8 bytes; wider requests have been cut to two. If the allocation fails, the
  // event is neither raised nor counted.
  auto* value = static_cast<uint8_t*>(ScriptAlloc(words * sizeof(uint32_t)));
  if (value == nullptr) return;
  memset(value, 0, words * sizeof(uint32_t));
  // Keeps the record alive through the call even if the handler drops the last other count on it,
  // for example by destroying the sensor value.
  RCObjectRef<RCObject> held(record);
  StoreWord(value, recordWord);
  const uint32_t arguments[3] = {Ptr32<uint8_t>(value).Word(), Ptr32<ScriptObject>(target).Word(), entered ? 1u : 0u};
  ++SensorEventCounter();
  RaiseGameEvent(&owner, eventMethod, 3, arguments);
  // The sensor value exists only for the length of the call, so its address means nothing to the
  // handler afterwards.
  ScriptFree(value);
}

void RepinOwner(uint32_t& ownerSlot, uint32_t newSlot) {
  IncrementalCollector& collector = RealGarbageCollector();
  // Unpinning first keeps the pins balanced when both slots are the same: one pin goes and one
  // comes back.
  if (ownerSlot != 0) collector.Unpin(ownerSlot);
  ownerSlot = newSlot;
  if (ownerSlot != 0) collector.Pin(ownerSlot);
}

}  // namespace zyn
