/*
 * Maps four method numbers of the unit base to recorded handler rows and runs the right row when
 * the engine raises one. RecordUnitEventHandlers must come first; before it, and after
 * ForgetUnitEventHandlers, each slot holds kNoEventRow.
 */
#include "engine/script/natives/world/UnitEvents.h"

#include <algorithm>
#include <iterator>

#include "engine/script/natives/events/EventRows.h"

namespace zyn {

namespace {

// The position here is the slot in the handler table: method 16 sits in slot 2.
constexpr uint32_t kUnitEvents[] = {kUnitMarkupTouchedEvent, kUnitMarkupReleasedEvent, kUnitHitEvent,
                                    kUnitNotificationEvent};
constexpr size_t kUnitEventCount = std::size(kUnitEvents);

int32_t* UnitHandlers() {
  // One initialiser per event: a new event needs another kNoEventRow here, or its slot would start
  // as 0.
  static int32_t handlers[kUnitEventCount] = {kNoEventRow, kNoEventRow, kNoEventRow, kNoEventRow};
  return handlers;
}

// The event's place in the handler table; kUnitEventCount for a method that is no unit event.
size_t EventSlot(uint32_t method) {
  return static_cast<size_t>(std::find(std::begin(kUnitEvents), std::end(kUnitEvents), method) - std::begin(kUnitEvents));
}

}  // namespace

void RecordUnitEventHandlers(const TypeRecord& unitBase) {
  for (size_t i = 0; i < kUnitEventCount; ++i) UnitHandlers()[i] = EventRowOf(unitBase, kUnitEvents[i]);
}

void ForgetUnitEventHandlers() { std::fill_n(UnitHandlers(), kUnitEventCount, kNoEventRow); }

void RaiseUnitEvent(ScriptObject* unit, uint32_t method, uint32_t argumentCount, const uint32_t* arguments) {
  const size_t slot = EventSlot(method);
  // An unknown method gives the end position, one past the table, so it must leave before the
  // lookup.
  if (slot == kUnitEventCount) return;
  RunEventRow(unit, UnitHandlers()[slot], argumentCount, arguments);
}

}  // namespace zyn
