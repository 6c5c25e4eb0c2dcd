#pragma once
// The script events of the unit base ("unit") that the engine raises on a unit's script
// object: a markup of the unit touched (method 5) and released (method 6), each with (the
// markup value, 0); a shot's hit (method 16: a, b, value, d) and a gameplay notification
// (method 17: its key), raised on every loaded unit. The unit base's binding records their
// state-handler rows.
//
//   const uint32_t words[1] = {notificationKey};
//   zyn::RaiseUnitEvent(unitObject, zyn::kUnitNotificationEvent, 1, words);

#include <cstdint>

namespace zyn {

class ScriptObject;
struct TypeRecord;

inline constexpr uint32_t kUnitMarkupTouchedEvent = 5;
inline constexpr uint32_t kUnitMarkupReleasedEvent = 6;
inline constexpr uint32_t kUnitHitEvent = 16;
inline constexpr uint32_t kUnitNotificationEvent = 17;

void RecordUnitEventHandlers(const TypeRecord& unitBase);
void ForgetUnitEventHandlers();
/// Runs the object's handler of the event with the words; nothing for another method, when
/// none is recorded, the object has no members or its state gives no method.
void RaiseUnitEvent(ScriptObject* unit, uint32_t method, uint32_t argumentCount, const uint32_t* arguments);

}  // namespace zyn
