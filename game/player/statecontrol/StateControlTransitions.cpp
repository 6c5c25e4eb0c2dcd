/*
 * Finds and takes a state control's transitions from three sources: conditions tested by
 * CheckTransitions, ids offered to SendEvent, and events that reach OnEvent through registered
 * listeners. The first two search compiled lists that run from a state up through its parents, and
 * can park a transition in pendingTransition for a later condition search to release. The third
 * walks the listener slots and tests candidates straight from their records. A slot's number is
 * its position in the state's walk plus a first slot, so subscribing, handling and unsubscribing
 * have to agree on both.
 */
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/statecontrol/BaseEntries.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRunCounters.h"

namespace zyn {

namespace {

// Real-clock milliseconds to 30 Hz frames.
constexpr float kFramesPerMs = 0.03f;

}  // namespace

// A missing value or a type other than the three tested gives 0, and MustWait then finds a time
// wait already over.
float StateControl::EntryWaitTime() const {
  const StateControlValue* v = entries[kEntryWaitTime].value;
  if (v == nullptr) return 0.0f;
  if (v->type == StateControlValue::kVariable || v->type == StateControlValue::kFloat ||
      v->type == StateControlValue::kInt) {
    return StateControlValue::ToFloat(v, this);
  }
  return 0.0f;
}

// Needs a pending transition. One finished wait is enough here, while in MustWait one unfinished
// wait holds the transition back. With the animation-end and time bits set, a wait time of 10, 12
// in the state and the counter at 5, MustWait answers true, yet once the transition is pending
// this answers true as well. A mask with none of the three bits is never released here.
bool StateControl::ReleasesPending(float waitTime) const {
  const uint16_t mask = pendingTransition->mask;
  return ((mask & StateControlTransition::kWaitAnimationEnd) != 0 && work.animFrameCounter == 1) ||
         ((mask & StateControlTransition::kWaitHold) != 0 && holdFlag == 0) ||
         ((mask & StateControlTransition::kWaitTime) != 0 && waitTime < timeInState);
}

bool StateControl::MustWait(const StateControlTransition* t, float waitTime) const {
  return ((t->mask & StateControlTransition::kWaitAnimationEnd) != 0 && work.animFrameCounter != 1) ||
         ((t->mask & StateControlTransition::kWaitHold) != 0 && holdFlag != 0) ||
         ((t->mask & StateControlTransition::kWaitTime) != 0 && timeInState < waitTime);
}

// Inline: every search runs it. A condition handler may change the table (tables change at
// set-up, hardly ever inside a search): the transition it tested then finishes with each
// handler looked up as it comes, and the search goes on in the lists compiled from the table
// as it is now.
template <class Skip>
inline StateControlTransition* StateControl::FirstHeld(const ResolvedState& r, const CompiledState& c,
                                                       CompiledTransitions list, uint32_t from, uint32_t to,
                                                       Skip skip) {
  // `list` picks the member to search, transitions or candidates; `from` and `to` are indices into
  // it, with `to` excluded.
  const CompiledTransition* base = (c.*list).data();
  for (;;) {
    // Sampled anew on each pass, so that a change made by a handler can be told from those that
    // came before.
    const uint32_t changes = HandlerTableChanges();
    const CompiledTransition* const end = base + to;
    int32_t frames = base_entries::TimeInStateFrames(timeInState);
    const CompiledTransition* at = base + from;
    for (; at != end; ++at) {
      // These two tests settle a transition by one comparison, before `skip` or any handler is
      // asked. At 12 frames in the state, "at least 10" holds and "below 10" does not.
      if (at->test == TransitionTest::kFramesAtLeast) {
        if (frames >= at->frames) return at->transition;
        continue;
      }
      if (at->test == TransitionTest::kFramesBelow) {
        if (frames < at->frames) return at->transition;
        continue;
      }
      if (skip(*at)) continue;
      bool held = true;
      const CompiledCondition* k = at->first;
      for (; held && k != at->end; ++k) {
        // Negation is applied here for the time test alone: 12 frames against 10 is true, and
        // false when negated. A handler's answer is used as it comes.
        held = k->test == ConditionTest::kTimeAtLeast
                   ? (base_entries::TimeInStateFrames(timeInState) >= k->frames) != k->negated
                   : k->handler(this, &entries[k->entry].cache, k->record);
        if (HandlerTableChanges() != changes) [[unlikely]] break;
      }
      if (HandlerTableChanges() != changes) [[unlikely]] {
        // `k` is the condition whose handler made the change. A rebuild since leaves each
        // transition and its conditions' range where they were.
        StateControlTransition* const t = at->transition;
        // The break above skipped the increment, so `k` still names the condition just answered.
        // If that was the third (index 2), the remaining ones are tested from index 3. When it
        // failed, the transition is dropped and the search moves on.
        if (held && ConditionsHoldFrom(t, static_cast<int32_t>(k - at->first) + 1)) return t;
        // The position is carried over as an index because `base` is fetched again from the lists
        // for the present table. Starting one further on keeps the handlers of this transition
        // from running twice.
        from = static_cast<uint32_t>(at - base) + 1;
        base = (r.Compiled(*handlers_).*list).data();
        break;
      }
      if (held) return at->transition;
      // A handler may have changed the state, and with it the time in state.
      frames = base_entries::TimeInStateFrames(timeInState);
    }
    // Leaving the loop by a table change keeps `at` short of the end, even on the last transition;
    // the next pass then starts at the end and returns null here.
    if (at == end) return nullptr;
  }
}

StateControlTransition* StateControl::FindConditionTransition(StateControlState* s) {
  return FindConditionTransitionAt(Resolved(s), 0);
}

// The search from one level of a state's chain (0: the state) up to the root: the resolved
// list holds each level's transitions after the one below, so one walk serves them all. A
// transition that must wait is left pending.
StateControlTransition* StateControl::FindConditionTransitionAt(const ResolvedState& r, uint32_t level) {
  const float waitTime = EntryWaitTime();
  // A pending transition that is due wins before any condition is tested, whatever level the
  // search was asked to start from.
  if (pendingTransition != nullptr && ReleasesPending(waitTime)) return pendingTransition;
  if (level >= r.Levels()) return nullptr;
  // If a state has three transitions and its parent two, the levels start at 0 and 3: level 0
  // searches all five, level 1 the last two. A transition marked notToCurrent is passed over while
  // its target is the current state.
  StateControlTransition* const result =
      FirstHeld(r, r.Compiled(*handlers_), &CompiledState::transitions, r.transitionLevels[level],
                static_cast<uint32_t>(r.transitions.size()),
                [this](const CompiledTransition& c) { return c.notToCurrent && TargetOf(c.transition) == currentState; });
  // The first transition that holds decides the search even if it must wait: later ones are not
  // tried, and it replaces whatever was pending.
  if (result != nullptr && MustWait(result, waitTime)) {
    pendingTransition = result;
    return nullptr;
  }
  return result;
}

// `force` lifts the authority check but not the live check. Answers false when no transition was
// found, otherwise what SendAnimGraphStartEvent answers.
bool StateControl::CheckTransitions(bool force) {
  ++checkStamp;
  if (live == 0 || (!force && !HasAuthority())) return false;
  StateControlState* start = currentState;
  StateControlTransition* t = FindConditionTransition(start);
  if (t == nullptr) return false;
  // Each state entered may ask, through kEntryChain, for another search in the same call. The
  // chain ends when the control is no longer live, the state did not change, it is back at the
  // starting state, or the new state does not ask. The count bounds states that keep leading on to
  // each other.
  for (uint32_t taken = 0; t != nullptr && taken < kMaxChainedTransitions; ++taken) {
    StateControlState* before = currentState;
    TakeTransition(t);
    uint8_t chain = 0;
    if (live == 0 || currentState == start || currentState == before || !GetPropertyBool(kEntryChain, &chain) ||
        chain == 0) {
      break;
    }
    ++checkStamp;
    t = FindConditionTransition(currentState);
  }
  // Sent once after the whole chain, not for each state passed through.
  return SendAnimGraphStartEvent();
}

bool StateControl::SendEvent(EventId id) {
  if (live == 0 || !HasAuthority()) return false;
  ++GetStateControlRunCounters().eventsOffered;
  ++checkStamp;
  StateControlTransition* candidate = nullptr;
  const StateControlEventTransition* e = FindEventTransition(currentState, id, &candidate);
  // The default state is asked only when no record in the current state's chain has this key. A
  // record that matched without a holding candidate still keeps the default state out.
  if (e == nullptr) e = FindEventTransition(DefaultState(), id, &candidate);
  // An event that no record matches answers true; false comes from a record's own result or from
  // the guard at the top.
  const bool result = e != nullptr ? e->result != 0 : true;
  if (e != nullptr && IsDeferringEvents()) {
    pendingTransition = candidate;
    return result;
  }
  if (candidate != nullptr) {
    // A candidate with any wait bit is parked without testing whether its wait is already over;
    // the next condition search decides that. Parking does not count towards
    // eventTransitionsThisFrame.
    if ((candidate->mask & StateControlTransition::kWaitBits) != 0) {
      pendingTransition = candidate;
    } else if (e != nullptr && AdmitEventTransition()) {
      TakeTransitionAndSettle(candidate);
      eventTransitionsThisFrame += 1;
    }
  }
  return result;
}

// Inline: every event offered runs it once for its transition.
inline StateControlTransition* StateControl::FirstHolding(const ResolvedState& r, uint32_t event) {
  // The candidates of event i lie between candidateLevels[i] and candidateLevels[i + 1]: with
  // offsets 0, 2, 5, event 1 has candidates 2 to 4. None is skipped, so a candidate may lead to
  // the current state.
  const CompiledState& compiled = r.Compiled(*handlers_);
  return FirstHeld(r, compiled, &CompiledState::candidates, compiled.candidateLevels[event],
                   compiled.candidateLevels[event + 1], [](const CompiledTransition&) { return false; });
}

const StateControlEventTransition* StateControl::FindEventTransition(StateControlState* s, EventId key,
                                                                     StateControlTransition** candidate) {
  return FindEventTransitionAt(Resolved(s), 0, key, candidate);
}

// The search from one level of a state's chain (0: the state) up to the root.
const StateControlEventTransition* StateControl::FindEventTransitionAt(const ResolvedState& r, uint32_t level,
                                                                       EventId key, StateControlTransition** candidate) {
  *candidate = nullptr;
  for (; level < r.Levels(); ++level) {
    for (uint32_t i = r.eventLevels[level]; i < r.eventLevels[level + 1]; ++i) {
      const ResolvedEventTransition& e = r.events[i];
      // The first record with the key settles the search, since each path after a match returns; a
      // second record with the same key on this level is not reached.
      if (e.record == nullptr || e.record->key != key) continue;
      *candidate = FirstHolding(r, i);
      if (*candidate != nullptr || e.record->fallThrough == 0) {
        RecordTransitionTime(e.record);
        return e.record;
      }
      // No candidate held and the transition falls through: the parents may handle it.
      StateControlTransition* upper = nullptr;
      // The parents' record replaces this one only if it brings a holding candidate. Otherwise
      // this record is returned with a null candidate, so SendEvent still answers with its result,
      // and its time is not recorded.
      const StateControlEventTransition* found = FindEventTransitionAt(r, level + 1, key, &upper);
      if (found != nullptr && upper != nullptr) {
        *candidate = upper;
        return found;
      }
      return e.record;
    }
  }
  return nullptr;
}

// Candidates are tried in record order and the first that holds wins, so their order is their
// priority.
StateControlTransition* StateControl::FindHoldingCandidate(const StateControlEventTransition* e) {
  const StateControlEventCandidate* candidates = e->candidates.Get();
  for (uint32_t i = 0; i < e->candidateCount; ++i) {
    StateControlTransition* t = data.ConditionTransition(candidates[i].index);
    if (t != nullptr && EvaluateConditions(t)) return t;
  }
  return nullptr;
}

void StateControl::TakeTransitionAndSettle(StateControlTransition* t) {
  StateControlState* before = currentState;
  TakeTransition(t);
  // If the transition left the state as it was, no start event is sent and no chained search
  // follows.
  if (live == 0 || currentState == before) return;
  uint8_t chain = 0;
  GetPropertyBool(kEntryChain, &chain);
  SendAnimGraphStartEvent();
  if (chain == 0) return;
  // From here `before` is the state just entered, so the last test tells whether the chained
  // search moved on from it.
  before = currentState;
  CheckTransitions(false);
  chain = 0;
  GetPropertyBool(kEntryChain, &chain);
  if (currentState != before && chain == 0) SendAnimGraphStartEvent();
}

// --- Listeners -----------------------------------------------------------------------------

template <class Visit>
void StateControl::WalkEventTransitions(StateControlState* s, int32_t first, Visit visit) {
  // Null entries are passed on as well and use up a slot, which keeps the numbering the same for
  // each walk of this state. The walk stops at kListenerCount or when `visit` answers true.
  const std::vector<const StateControlEventTransition*>& walk = Resolved(s).listenerWalk;
  for (size_t i = 0; i < walk.size(); ++i) {
    const int32_t slot = first + static_cast<int32_t>(i);
    if (slot >= kListenerCount || visit(slot, walk[i])) return;
  }
}

StateControlEventListener* StateControl::FindListener(EventId id) {
  for (StateControlEventListener& l : listeners) {
    if (l.mode == StateControlEventListener::kListening && l.eventId == id) return &l;
  }
  return nullptr;
}

void StateControl::SubscribeTransitionEvents(StateControlState* s, int32_t firstListener) {
  WalkEventTransitions(s, firstListener, [&](int32_t slot, const StateControlEventTransition* e) {
    if (e == nullptr || e->listenerEvent == 0) return false;
    // One registration serves all slots that wait for the same event. If slots 0 and 2 both want
    // it, slot 0 registers; slot 2 becomes shared if slot 0's transition falls through, and is
    // otherwise left as it is.
    if (StateControlEventListener* registered = FindListener(e->listenerEvent)) {
      if (registered->transition->fallThrough != 0) listeners[slot].Share(this, e->listenerEvent, e);
      return false;
    }
    listeners[slot].Listen(this, e->listenerEvent, owner != nullptr ? owner->uniqueId : 0, e);
    return false;
  });
}

void StateControl::UnsubscribeTransitionEvents(StateControlState* s, int32_t firstListener) {
  WalkEventTransitions(s, firstListener, [&](int32_t slot, const StateControlEventTransition* e) {
    if (e != nullptr && e->listenerEvent != 0) listeners[slot].Stop();
    return false;
  });
}

void StateControl::UnsubscribeAll() {
  // Both walks begin at slot 0 and may cover the same slots; a second Stop finds the slot unused
  // and unregisters nothing.
  UnsubscribeTransitionEvents(currentState, 0);
  UnsubscribeTransitionEvents(DefaultState(), 0);
}

void StateControl::HandleTransitionEvent(StateControlState* s, StateControlEventListener* l, int32_t firstListener) {
  WalkEventTransitions(s, firstListener, [&](int32_t slot, const StateControlEventTransition* e) {
    const StateControlEventListener& at = listeners[slot];
    // The registered slot answers for itself, and slots sharing its event get their turn when no
    // earlier one had a holding candidate.
    const bool matches = (&at == l && at.mode == StateControlEventListener::kListening) ||
                         (at.mode == StateControlEventListener::kShared && at.eventId == l->eventId);
    if (!matches || e == nullptr) return false;
    StateControlTransition* candidate = FindHoldingCandidate(e);
    if (candidate == nullptr) return false;
    // A refusal ends the walk: slots further on are not offered the event instead.
    if (!AdmitEventTransition()) return true;
    // Counted before the transition is taken, so whatever runs inside the take already finds it
    // counted.
    eventTransitionsThisFrame += 1;
    // Taken at once: wait bits are not looked at on this path. The walk must end afterwards,
    // because the current state may no longer be the one being walked.
    TakeTransitionAndSettle(candidate);
    return true;
  });
}

// Keeps one record per key, overwritten in place. The time is in 30 Hz frames: 1000 ms is stored
// as about 30.
void StateControl::RecordTransitionTime(const StateControlEventTransition* e) {
  if (e->recordTime == 0) return;
  const float time = static_cast<float>(GetShellNeighbour().RealClockMs()) * kFramesPerMs;
  for (StateControlTransitionTime& record : transitionTimes) {
    if (record.key == e->key) {
      record.time = time;
      return;
    }
  }
  transitionTimes.PushBack({e->key, time});
}

// The fraction is dropped, so a stored 1.5 reads as 1. A key never recorded gives 0, just like one
// recorded within the first frame.
int64_t StateControl::GetTransitionTime(uint32_t key) const {
  for (const StateControlTransitionTime& record : transitionTimes) {
    if (record.key == key) return static_cast<int64_t>(record.time);
  }
  return 0;
}

// --- The listener ---------------------------------------------------------------------------

StateControlEventListener::~StateControlEventListener() { Stop(); }

void StateControlEventListener::Listen(StateControl* owner, EventId id, uint32_t instance,
                                       const StateControlEventTransition* served) {
  // Drops the slot's earlier registration first, while its mode still shows that there is one.
  Stop();
  control = owner;
  eventId = id;
  transition = served;
  mode = kListening;
  if (EventManager* events = GetEventManager()) events->RegisterListener(id, instance, this, true);
}

// Registers nothing: a shared slot is reached through the OnEvent of the slot registered for the
// same event.
void StateControlEventListener::Share(StateControl* owner, EventId id, const StateControlEventTransition* served) {
  Stop();
  control = owner;
  eventId = id;
  transition = served;
  mode = kShared;
}

void StateControlEventListener::Stop() {
  if (mode == kListening && node != nullptr) {
    if (EventManager* events = GetEventManager()) events->DeferUnregister(this);
  }
  // The mode changes at once although the removal is deferred, so an event delivered in between no
  // longer matches this slot in HandleTransitionEvent.
  mode = kUnused;
}

void StateControlEventListener::OnEvent(EventId id, Msg* message) {
  if (control == nullptr || control->live == 0 || !control->HasAuthority() || id != eventId) return;
  // The event and its message are the check's for as long as it runs: the message lives only
  // through its dispatch, and a check outside any event finds none stored.
  const EventId outerEvent = control->work.lastEvent;
  Msg* const outerMessage = control->work.lastEventMessage;
  control->work.lastEvent = id;
  control->work.lastEventMessage = message;
  control->HandleTransitionEvent(control->currentState, this, 0);
  // Restored rather than cleared: if a transition taken here sets off another event on the same
  // control, the outer check gets its own event and message back.
  control->work.lastEvent = outerEvent;
  control->work.lastEventMessage = outerMessage;
}

}  // namespace zyn
