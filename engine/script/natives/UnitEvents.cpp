/*
 * Keeps the handler rows of two unit events, read from the unit base's record, and runs them on
 * request. Rows must be recorded before an event is raised.
 */
#include "engine/script/natives/UnitEvents.h"

#include "engine/script/natives/EventRows.h"

namespace zyn {

namespace {

// Every method but kUnitHitEvent maps to the second slot, so RaiseUnitEvent has to turn other
// numbers away first.
int32_t& UnitHandler(uint32_t method) {
  static int32_t handlers[2] = {kNoEventRow, kNoEventRow};
  return handlers[method == kUnitHitEvent ? 0 : 1];
}

}  // namespace

void RecordUnitEventHandlers(const TypeRecord& unitBase) {
  UnitHandler(kUnitHitEvent) = EventRowOf(unitBase, kUnitHitEvent);
  UnitHandler(kUnitNotificationEvent) = EventRowOf(unitBase, kUnitNotificationEvent);
}

void ForgetUnitEventHandlers() {
  UnitHandler(kUnitHitEvent) = kNoEventRow;
  UnitHandler(kUnitNotificationEvent) = kNoEventRow;
}

void RaiseUnitEvent(ScriptObject* unit, uint32_t method, uint32_t argumentCount, const uint32_t* arguments) {
  if (method != kUnitHitEvent && method != kUnitNotificationEvent) return;
  RunEventRow(unit, UnitHandler(method), argumentCount, arguments);
}

}  // namespace zyn
