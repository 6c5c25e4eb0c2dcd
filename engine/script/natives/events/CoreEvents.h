#pragma once
// The two events native code raises on script objects of the core base: a channel message
// and a clock's expiry. The core base's binding records which state-handler row reaches
// each (from the signatures of its methods 28 and 29); raising one runs the method the
// object's current state gives that row, at once.
//
//   zyn::RaiseCoreEvent(owner, zyn::CoreEvent::kClock, 1, &clockValueWord);

#include <cstdint>

namespace zyn {

class ScriptObject;
struct TypeRecord;

enum class CoreEvent : uint32_t { kMessage = 0, kClock = 1 };

/// Records the handler rows from the core base's record (methods 28 and 29).
void RecordCoreEventHandlers(const TypeRecord& coreBase);
/// Forgets them (the core base was unbound).
void ForgetCoreEventHandlers();
/// Runs the object's handler of the event with the argument words (script addresses for
/// values); nothing when no handler is recorded or the state gives none.
void RaiseCoreEvent(ScriptObject* object, CoreEvent event, uint32_t argumentCount, const uint32_t* arguments);

}  // namespace zyn
