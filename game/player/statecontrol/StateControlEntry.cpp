/*
 * Fills handler tables from compiled-in lists and converts the value held by an entry. The three
 * loaders share one list walk and differ only in the fields they copy, so lists of different kinds
 * can be layered on one table. None of them moves the table's version on; that takes a MarkChanged
 * call.
 */
#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

void DoNothing(StateControl*) {}
void DoNothing(StateControl*, const StateControlValue*) {}

const StateControlHandlerTable& NoHandlers() {
  // Value-initialised, so its handlers are all null and its version is 0.
  static const StateControlHandlerTable none{};
  return none;
}

void StateControlEntry::Clear() {
  reserved = 0;
  tag = 0;
  setByDefault = 0;
  value = nullptr;
}

bool StateControlEntry::ReadInt(int32_t* out, const StateControl* ctx) const {
  if (value == nullptr) return false;
  *out = StateControlValue::ToInt(value, ctx);
  return value->type != StateControlValue::kNone;
}

bool StateControlEntry::ReadFloat(float* out, const StateControl* ctx) const {
  if (value == nullptr) return false;
  *out = StateControlValue::ToFloat(value, ctx);
  return value->type != StateControlValue::kNone;
}

bool StateControlEntry::ReadBool(uint8_t* out, const StateControl* ctx) const {
  if (value == nullptr) return false;
  *out = StateControlValue::ToBool(value, ctx) ? 1 : 0;
  return value->type != StateControlValue::kNone;
}

namespace {

// Only the low 16 bits of a record's id count, as a signed index; one outside the table is
// not written.
StateControlHandlers* EntryOf(StateControlHandlerTable& table, int32_t id) {
  // Id 0x10004 lands on entry 4, while 0xFFFF becomes -1 and is skipped, as is 709.
  const auto index = static_cast<int16_t>(id);
  return index >= 0 && index < kStateControlEntryCount ? &table.handlers[index] : nullptr;
}

// Applies each record up to and including the terminating one.
template <class Record, class Apply>
void LoadList(StateControlHandlerTable& table, const Record* list, Apply apply) {
  if (list == nullptr) return;
  for (const Record* r = list;; ++r) {
    if (StateControlHandlers* e = EntryOf(table, r->id)) apply(*e, *r);
    // Tested after the record is applied, and on all 32 bits: id 0x10000 also writes entry 0 but
    // does not end the list.
    if (r->id == 0) return;
  }
}

}  // namespace

void LoadStateHandlers(StateControlHandlerTable& table, const StateHandlerRecord* list) {
  // All six fields are replaced together, so a null in a later list removes the handler an earlier
  // one set.
  LoadList(table, list, [](StateControlHandlers& e, const StateHandlerRecord& r) {
    e.enter = r.enter;
    e.resume = r.resume;
    e.exit = r.exit;
    e.update = r.update;
    e.preEnter = r.preEnter;
    e.preContinue = r.preContinue;
  });
}

void LoadOnSetHandlers(StateControlHandlerTable& table, const OnSetHandlerRecord* list) {
  LoadList(table, list, [](StateControlHandlers& e, const OnSetHandlerRecord& r) { e.onSet = r.onSet; });
}

void LoadConditionHandlers(StateControlHandlerTable& table, const ConditionHandlerRecord* list) {
  LoadList(table, list, [](StateControlHandlers& e, const ConditionHandlerRecord& r) { e.condition = r.condition; });
}

}  // namespace zyn
