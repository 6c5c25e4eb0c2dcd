/*
 * Keeps one shared, reference-counted resolved form for each controller definition and fills it
 * state by state as states are first asked for. Acquire finds or creates the form, Find resolves a
 * state into flat lists by walking its ancestor chain, and CompileFor turns such a state into
 * lists for one handler table. Each Acquire needs its own Release, and references from Find last
 * no longer than the form.
 */
#include "game/player/statecontrol/ResolvedDefinition.h"

#include <algorithm>

#include "game/player/statecontrol/StateControlChains.h"
#include "game/player/statecontrol/StateControlEventListener.h"

namespace zyn {

namespace {

std::vector<std::unique_ptr<ResolvedDefinition>>& Registry() {
  static std::vector<std::unique_ptr<ResolvedDefinition>> registry;
  return registry;
}

bool SameData(const StateControlData& a, const StateControlData& b) {
  // Compares addresses and size, not contents, so an equal definition loaded elsewhere gets a form
  // of its own.
  return a.Definition() == b.Definition() && a.Section().begin == b.Section().begin &&
         a.Section().size == b.Section().size;
}

}  // namespace

ResolvedDefinition* ResolvedDefinition::Acquire(const StateControlData& data) {
  auto& registry = Registry();
  auto found = std::find_if(registry.begin(), registry.end(), [&](const auto& r) { return SameData(r->data_, data); });
  if (found == registry.end()) {
    registry.push_back(std::make_unique<ResolvedDefinition>(data));
    found = registry.end() - 1;
  }
  ++(*found)->references_;
  return found->get();
}

void ResolvedDefinition::Release(ResolvedDefinition* resolved) {
  // Null is ignored. The last release erases the form with all its resolved and compiled states,
  // so pointers into it end here.
  if (resolved == nullptr || --resolved->references_ > 0) return;
  auto& registry = Registry();
  registry.erase(std::find_if(registry.begin(), registry.end(), [&](const auto& r) { return r.get() == resolved; }));
}

const ResolvedState& ResolvedDefinition::Find(const StateControlState* state) {
  if (auto found = states_.find(state); found != states_.end()) return *found->second;
  // The map holds each state through a pointer, so references handed out earlier stay good when
  // later states are added.
  std::unique_ptr<ResolvedState>& slot = states_[state];
  slot = std::make_unique<ResolvedState>();
  slot->state = const_cast<StateControlState*>(state);
  Resolve(*slot);
  return *slot;
}

const CompiledState& ResolvedState::CompileFor(const StateControlHandlerTable& table) const {
  for (const std::unique_ptr<CompiledState>& c : compiled_) {
    if (c->table != &table) continue;
    // A changed table version recompiles the same object in place: the reference callers hold
    // stays valid, but its lists are rebuilt.
    if (c->version != table.version) c->Compile(*this, table);
    return *c;
  }
  compiled_.push_back(std::make_unique<CompiledState>());
  compiled_.back()->Compile(*this, table);
  return *compiled_.back();
}

void ResolvedDefinition::Resolve(ResolvedState& r) {
  const StateChain chain(data_, r.state);
  r.chain.assign(chain.states, chain.states + chain.count);
  for (const StateControlState* s : r.chain) {
    for (uint32_t i = 0; i < s->entryCount; ++i) {
      const int16_t id = s->entries.Get()[i];
      // Ids outside the table must be dropped before they are used as bit positions in holds.
      if (id < 0 || id >= kStateControlEntryCount) continue;
      r.entryIds.push_back(id);
      r.holds.set(static_cast<uint32_t>(id));
    }
  }
  // The leading 0 lets level k be read as the range from entry k to entry k + 1. With 2
  // transitions on the state and 3 on its parent, the levels are {0, 2, 5}.
  r.transitionLevels.push_back(0);
  r.eventLevels.push_back(0);
  for (uint32_t n = chain.count; n-- > 0;) {  // the state first, then its ancestors
    const StateControlState* s = chain.states[n];
    for (int32_t i = 0; i < s->conditionCount; ++i) {
      if (StateControlTransition* t = data_.ConditionTransition(s->conditions.Get()[i])) r.transitions.push_back(t);
    }
    r.transitionLevels.push_back(static_cast<uint32_t>(r.transitions.size()));
    for (uint32_t i = 0; i < s->eventCount; ++i) {
      ResolvedEventTransition e{data_.EventTransition(s->events.Get()[i]), {}};
      for (uint32_t c = 0; e.record != nullptr && c < e.record->candidateCount; ++c) {
        if (StateControlTransition* t = data_.ConditionTransition(e.record->candidates.Get()[c].index)) {
          e.candidates.push_back(t);
        }
      }
      r.events.push_back(std::move(e));
    }
    r.eventLevels.push_back(static_cast<uint32_t>(r.events.size()));
  }
  auto walk = [&](const StateChain& c) {
    for (uint32_t n = c.count; n-- > 0;) {
      const StateControlState* s = c.states[n];
      for (uint32_t i = 0; i < s->eventCount; ++i) {
        // Ends this walk once the listener slots are used up. It leaves the lambda only, and the
        // value walk still covers all states.
        if (r.listenerWalk.size() >= kStateControlListenerCount) return;
        r.listenerWalk.push_back(data_.EventTransition(s->events.Get()[i]));
      }
    }
  };
  auto values = [&](const StateChain& c) {
    for (uint32_t n = c.count; n-- > 0;) r.valueWalk.push_back(c.states[n]);
  };
  walk(chain);
  values(chain);
  const StateControlState* defaultState = data_.State(data_.Definition()->defaultState);
  r.defaultState = defaultState;
  // The chain is root first, so states[0] is the root. When that is the default state, its chain
  // has been walked already and adding it again would list it twice. An empty chain, as for a null
  // state, gets the default state's walk alone.
  if (defaultState != nullptr && (chain.count == 0 || chain.states[0] != defaultState)) {
    const StateChain fallback(data_, defaultState);
    walk(fallback);
    values(fallback);
  }
}

}  // namespace zyn
