#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

void DoNothing(StateControl*) {}
void DoNothing(StateControl*, const StateControlValue*) {}

void StateControlEntry::Clear() {
  reserved = 0;
  tag = 0;
  setByDefault = 0;
  condition = nullptr;
  onSet = nullptr;
  enter = resume = preEnter = preContinue = exit = update = nullptr;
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
StateControlEntry* EntryOf(StateControlEntry* entries, int32_t id) {
  const auto index = static_cast<int16_t>(id);
  return index >= 0 && index < kStateControlEntryCount ? &entries[index] : nullptr;
}

// Applies each record up to and including the terminating one.
template <class Record, class Apply>
void LoadList(StateControlEntry* entries, const Record* list, Apply apply) {
  if (list == nullptr) return;
  for (const Record* r = list;; ++r) {
    if (StateControlEntry* e = EntryOf(entries, r->id)) apply(*e, *r);
    if (r->id == 0) return;
  }
}

}  // namespace

void LoadStateHandlers(StateControlEntry* entries, const StateHandlerRecord* list) {
  LoadList(entries, list, [](StateControlEntry& e, const StateHandlerRecord& r) {
    e.enter = r.enter;
    e.resume = r.resume;
    e.exit = r.exit;
    e.update = r.update;
    e.preEnter = r.preEnter;
    e.preContinue = r.preContinue;
  });
}

void LoadOnSetHandlers(StateControlEntry* entries, const OnSetHandlerRecord* list) {
  LoadList(entries, list, [](StateControlEntry& e, const OnSetHandlerRecord& r) { e.onSet = r.onSet; });
}

void LoadConditionHandlers(StateControlEntry* entries, const ConditionHandlerRecord* list) {
  LoadList(entries, list, [](StateControlEntry& e, const ConditionHandlerRecord& r) { e.condition = r.condition; });
}

}  // namespace zyn
