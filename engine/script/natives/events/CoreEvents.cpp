/*
 * Holds the handler rows of the message and clock events, taken from the core base's method
 * signatures, and runs them on an object when raised. Recording comes first; forgetting returns
 * both to kNoEventRow.
 */
#include "engine/script/natives/events/CoreEvents.h"

#include "engine/script/natives/events/EventRows.h"

namespace zyn {

namespace {

// The core base's methods whose signatures name the event rows.
constexpr uint32_t kMessageEventMethod = 28;
constexpr uint32_t kClockEventMethod = 29;

// The event's value indexes the array directly, so a third event needs a larger array and its own
// initial kNoEventRow.
int32_t& HandlerOf(CoreEvent event) {
  static int32_t handlers[2] = {kNoEventRow, kNoEventRow};
  return handlers[static_cast<uint32_t>(event)];
}

}  // namespace

void RecordCoreEventHandlers(const TypeRecord& coreBase) {
  HandlerOf(CoreEvent::kMessage) = EventRowOf(coreBase, kMessageEventMethod);
  HandlerOf(CoreEvent::kClock) = EventRowOf(coreBase, kClockEventMethod);
}

void ForgetCoreEventHandlers() {
  HandlerOf(CoreEvent::kMessage) = kNoEventRow;
  HandlerOf(CoreEvent::kClock) = kNoEventRow;
}

void RaiseCoreEvent(ScriptObject* object, CoreEvent event, uint32_t argumentCount, const uint32_t* arguments) {
  RunEventRow(object, HandlerOf(event), argumentCount, arguments);
}

}  // namespace zyn
