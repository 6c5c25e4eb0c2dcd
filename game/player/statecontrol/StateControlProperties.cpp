/*
 * Applies the values of the current state to the control's entries, then does the same for its
 * chain of followers. One pass tag covers the whole run: the first value to reach an entry stamps
 * it, and later ones with that tag are turned away. Each accepted value goes to the entry's on-set
 * handler before it is stored, and the handler can refuse the store. Entries keep pointers to
 * values, so those records must outlive them.
 */
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlChains.h"
#include "game/player/statecontrol/StateControlTemplate.h"

namespace zyn {

namespace {

// The next pass tag: 16-bit, never 0 (0 is the tag of writers outside a pass).
uint16_t NextPassTag() {
  uint16_t& counter = PropertyPassTagCounter();
  ++counter;
  // After 65535 the counter wraps to 0 and is moved on to 1.
  if (counter == 0) counter = 1;
  return counter;
}

}  // namespace

StateControlEntry* StateControl::SetProperty(const StateControlValue* value, const StateControlState*, uint16_t tag,
                                             bool fromDefaultState) {
  const int16_t id = value->entryId;
  if (!IsPropertyEntry(id)) return nullptr;
  const OnSetHandler onSet = handlers_->handlers[id].onSet;
  const OnSetHandler doNothing = &DoNothing;
  const bool keepsDefault = fromDefaultState && onSet == doNothing && value->type != StateControlValue::kFromLeader;
  return SetEntryValue(value, onSet, keepsDefault, tag, fromDefaultState);
}

inline StateControlEntry* StateControl::SetEntryValue(const StateControlValue* value, OnSetHandler onSet,
                                                      bool keepsDefault, uint16_t tag, bool fromDefaultState) {
  StateControlEntry& e = entries[value->entryId];
  // Tag 0 skips this test, so writes outside a pass are not blocked by an earlier one. The entry
  // is returned only here; the other paths return null.
  if (tag != 0 && tag == e.tag) return &e;
  // The default state's value is already in place, so only the tag is renewed, which still blocks
  // later values of this pass.
  if (keepsDefault && e.setByDefault != 0) {
    e.tag = tag;
    return nullptr;
  }
  // Stamped before the handler runs, so a nested set of this entry with the same tag stops at the
  // test above.
  e.tag = tag;
  e.setByDefault = fromDefaultState ? 1 : 0;
  // An on-set handler may refuse the value; a SetProperty it starts keeps its own answer.
  const uint8_t outer = storeRefused_;
  storeRefused_ = 0;
  if (onSet != nullptr) onSet(this, value);
  const bool refused = storeRefused_ != 0;
  storeRefused_ = outer;
  if (!refused) StoreValue(value);
  return nullptr;
}

void StateControl::StoreValue(const StateControlValue* value) {
  const int16_t id = value->entryId;
  if (!IsPropertyEntry(id) || value->type == StateControlValue::kKeep) return;
  // Copies the leader's current pointer, so later changes there do not show here until the next
  // store. Without a leader the value itself is stored.
  if (value->type == StateControlValue::kFromLeader && leader != nullptr) {
    entries[id].value = leader->entries[id].value;
    return;
  }
  entries[id].value = value;
}

void StateControl::OnSetStore(StateControl* ctx, const StateControlValue* value) { ctx->StoreValue(value); }

void StateControl::ApplyStateValues(StateControlState* state, int32_t depth, uint16_t tag) {
  const ResolvedState& r = Resolved(state);
  const CompiledState* c = &r.Compiled(*handlers_);
  // The starts hold one bound more than there are states: {0, 3, 5} means two states, with values
  // 0 to 2 and 3 to 4.
  const size_t states = c->valueStarts.size() - 1;
  for (size_t k = 0; k < states; ++k) {
    propertyDepth = depth;
    for (uint32_t i = c->valueStarts[k]; i < c->valueStarts[k + 1]; ++i) {
      const CompiledValue& v = c->values[i];
      SetEntryValue(v.value, v.onSet, v.keepsDefault, tag, v.fromDefaultState);
      // An on-set handler may have changed the table: the rest of the pass reads the new one
      // (its lists have the same shape: they follow the state alone).
      if (!c->IsFor(handlers_)) c = &r.Compiled(*handlers_);
    }
  }
}

void StateControl::ApplyProperties() {
  const uint16_t tag = NextPassTag();
  ApplyStateValues(currentState, 0, tag);
  int32_t depth = -1;
  // Followers run after this control, at depths -1, -2 and so on, so from-leader values can pick
  // up what this pass has just stored. The depth limit ends the walk even if the chain loops, and
  // a follower that is not live cuts off those behind it.
  for (StateControl* f = follower; f != nullptr && f->live != 0 && -depth <= static_cast<int32_t>(kMaxLinkedControls);
       f = f->follower, --depth) {
    f->ApplyStateValues(f->currentState, depth, tag);
  }
}

bool StateControl::GetPropertyBool(int16_t id, uint8_t* out) const {
  return id >= 0 && id < kStateControlEntryCount && entries[id].ReadBool(out, this);
}

bool StateControl::GetPropertyInt(int16_t id, int32_t* out) const {
  return id >= 0 && id < kStateControlEntryCount && entries[id].ReadInt(out, this);
}

bool StateControl::GetPropertyFloat(int16_t id, float* out) const {
  return id >= 0 && id < kStateControlEntryCount && entries[id].ReadFloat(out, this);
}

float StateControl::ReadInstanceVariable(Instance* owner, uint16_t symbolId) {
  if (owner == nullptr) return 0.0f;
  return VariableRef(owner->handle, Symbol::FromId(symbolId)).GetFloat();
}

}  // namespace zyn
