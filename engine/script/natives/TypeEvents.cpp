/*
 * Turns script methods at fixed places in a few classes into events the engine can raise by name.
 * RecordTypeEvents copies each method's handler row from the class record into one shared table.
 * RaiseTypeEvent looks the row up there and runs the method the object's state supplies for it.
 * Until a class is recorded, and again after ForgetTypeEvents, raising its events does nothing.
 */
#include "engine/script/natives/TypeEvents.h"

#include <cstring>

#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptRecords.h"

namespace zyn {

namespace {

struct EventPlace {
  TypeEvent event;
  const char* className;
  uint32_t position;  // in the class's method list
};

// Positions must follow the order of the class's method list: a method inserted ahead of an event
// shifts it, and a neighbour's row would be recorded instead.
constexpr EventPlace kEventPlaces[] = {
    {TypeEvent::kStickyBoolChanged, "NsGameBase", 48},
    {TypeEvent::kStickyIntChanged, "NsGameBase", 49},
    {TypeEvent::kStickyFloatChanged, "NsGameBase", 50},
    {TypeEvent::kUnitChanged, "NsGameBase", 52},
    {TypeEvent::kSecondUnitChanged, "NsGameBase", 53},
    {TypeEvent::kCurrentUnitChanged, "NsGameBase", 54},
    {TypeEvent::kEventReceived, "NsGameBase", 62},
    {TypeEvent::kInstanceEventReceived, "NsGameBase", 63},
    {TypeEvent::kGlobalsFirst, "NsGameGlobalsBase", 28},
    {TypeEvent::kLevelStarted, "NsGameGlobalsBase", 29},
    {TypeEvent::kScenarioStarted, "NsScenario", 12},
    {TypeEvent::kScenarioStopped, "NsScenario", 13},
    {TypeEvent::kScenarioAborted, "NsScenario", 14},
    {TypeEvent::kScenarioCompleted, "NsScenario", 15},
    {TypeEvent::kScenarioFailed, "NsScenario", 16},
    {TypeEvent::kScenarioManagerCompleted, "NsScenarioManager", 0},
    {TypeEvent::kOnlineSigninChanged, "NsOLBase", 13},
    {TypeEvent::kOnlineRequestDone, "NsOLBase", 14},
    {TypeEvent::kOnlineContentChanged, "NsOLBase", 15},
};

constexpr int32_t kNoEventRow = -1;
constexpr uint32_t kEventCount = static_cast<uint32_t>(TypeEvent::kCount);

// Static storage starts as zeros, which HasTypeEvent would take for a recorded row, so the first
// call fills the table with kNoEventRow.
int32_t* Handlers() {
  static int32_t handlers[kEventCount] = {};
  static const bool cleared = [] {
    for (int32_t& handler : handlers) handler = kNoEventRow;
    return true;
  }();
  (void)cleared;
  return handlers;
}

}  // namespace

// Keeps looping after a match because one class owns several events. A position past the method
// list, or a method without a signature, overwrites any earlier row with kNoEventRow.
void RecordTypeEvents(const char* className, const TypeRecord& record) {
  for (const EventPlace& place : kEventPlaces) {
    if (strcmp(place.className, className) != 0) continue;
    int32_t row = kNoEventRow;
    if (place.position < record.methods.Count() && record.methods[place.position].signature.Get() != nullptr)
      row = record.methods[place.position].signature->handlerIndex;
    Handlers()[static_cast<uint32_t>(place.event)] = row;
  }
}

void ForgetTypeEvents() {
  for (uint32_t event = 0; event < kEventCount; ++event) Handlers()[event] = kNoEventRow;
}

bool HasTypeEvent(TypeEvent event) { return Handlers()[static_cast<uint32_t>(event)] != kNoEventRow; }

void RaiseTypeEvent(ScriptObject* object, TypeEvent event, uint32_t argumentCount, const uint32_t* arguments) {
  const int32_t handler = Handlers()[static_cast<uint32_t>(event)];
  if (object == nullptr || handler == kNoEventRow || object->Members() == nullptr) return;
  const MethodRecord* method = object->GetStateHandler(static_cast<uint32_t>(handler));
  if (method != nullptr) object->CallMethod(method, argumentCount, arguments, nullptr);
}

}  // namespace zyn
