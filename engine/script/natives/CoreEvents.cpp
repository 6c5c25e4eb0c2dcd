/*
 * Keeps one handler number for each of two events and uses it to call the matching method on a
 * script object. RecordCoreEventHandlers must run first; until then, and after
 * ForgetCoreEventHandlers, raising an event does nothing. The numbers are shared by all objects,
 * while the method is looked up on the object at each raise.
 */
#include "engine/script/natives/CoreEvents.h"

#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptRecords.h"

namespace zyn {

namespace {

// The core base's methods whose signatures name the event rows.
constexpr uint32_t kMessageEventMethod = 28;
constexpr uint32_t kClockEventMethod = 29;
constexpr int32_t kNoHandler = -1;

// The event's value is the array index, so it must be 0 or 1.
int32_t& HandlerOf(CoreEvent event) {
  static int32_t handlers[2] = {kNoHandler, kNoHandler};
  return handlers[static_cast<uint32_t>(event)];
}

// A type with too few methods or no signature there gives -1, which turns that event off.
int32_t HandlerRow(const TypeRecord& record, uint32_t method) {
  if (method >= record.methods.Count() || record.methods[method].signature.Get() == nullptr) return kNoHandler;
  return record.methods[method].signature->handlerIndex;
}

}  // namespace

void RecordCoreEventHandlers(const TypeRecord& coreBase) {
  HandlerOf(CoreEvent::kMessage) = HandlerRow(coreBase, kMessageEventMethod);
  HandlerOf(CoreEvent::kClock) = HandlerRow(coreBase, kClockEventMethod);
}

void ForgetCoreEventHandlers() {
  HandlerOf(CoreEvent::kMessage) = kNoHandler;
  HandlerOf(CoreEvent::kClock) = kNoHandler;
}

void RaiseCoreEvent(ScriptObject* object, CoreEvent event, uint32_t argumentCount, const uint32_t* arguments) {
  const int32_t handler = HandlerOf(event);
  // The -1 test must come before the cast below, which would turn it into row 4294967295.
  if (object == nullptr || handler == kNoHandler || object->Members() == nullptr) return;
  const MethodRecord* method = object->GetStateHandler(static_cast<uint32_t>(handler));
  if (method != nullptr) object->CallMethod(method, argumentCount, arguments, nullptr);
}

}  // namespace zyn
