/*
 * Runs one state machine from a definition: each state lists numbered entries, and a change of
 * state calls the handlers those entries have in the current handler table. Update counts time,
 * runs the update handlers and then checks transitions. State changes decided here go through
 * TakeTransition, which exits the old state, queues the change for replication and calls
 * EnterState. The passes compare the resolved entry lists of both states, so an entry they share
 * carries on instead of exiting. Handlers may stop the control or set off further transitions
 * mid-pass, which is why live is tested again and nested changes are counted.
 */
#include "game/player/statecontrol/StateControl.h"

#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/services/TransitionQueue.h"
#include "game/player/statecontrol/StateControlChains.h"
#include "game/player/statecontrol/StateControlLog.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "game/player/statecontrol/StateControlTemplate.h"

namespace zyn {

namespace {

constexpr float kMsPerFrame = 1000.0f / 30.0f;

}  // namespace

// The member order matters: data is declared before resolved_, so it is already built when Acquire
// reads it. live stays 0 until Start, so Update and Stop do nothing on a control that was only
// constructed.
StateControl::StateControl(Instance* owner, StateControlDefinition* definition, StateControlSection section)
    : definition(definition), owner(owner), data(definition, section), resolved_(ResolvedDefinition::Acquire(data)) {
  work = {};
  work.overrideAnimation.layer = -1;
  work.ownerRecord.owner = owner;
  work.ownerRecord.value = -1.0f;
  ClearEntries();
  transitionTimes.Reserve(kTransitionTimeCapacity);
  StateControlTemplate* shared = StateControlTemplate::Get();
  // Paired with the Release in the destructor.
  ++shared->referenceCount;
  uniqueId = shared->NextUniqueId();
  currentState = DefaultState();
  data.WriteTransitionMasks();
}

// Runs no exit handlers; a live control needs Stop first for those.
StateControl::~StateControl() {
  UnsubscribeAll();
  StateControlTemplate::Release();
  ResolvedDefinition::Release(resolved_);
}

bool StateControl::SetOwnerData(uint32_t word1, void* word2, uint8_t number) {
  ownerWord1 = word1;
  ownerWord2 = word2;
  controllerNumber = number;
  return true;
}

StateAnimLayer* StateControl::Layer() const {
  return owner != nullptr ? GetStateControlOwner().Layer(*owner, definition->layer) : nullptr;
}

bool StateControl::HasAuthority() const { return owner == nullptr || owner->IsNetMaster(); }

void StateControl::RunStateCallback() {
  if (stateCallback != nullptr) stateCallback(this);
}

void StateControl::SetDeferEvents(bool defer) {
  ForLeaders(this, [defer](StateControl* c) {
    // Returning false lets the walk go on to the next leader; IsDeferringEvents returns true from
    // its visitor to report the first one that defers.
    c->deferEvents = defer ? 1 : 0;
    return false;
  });
}

bool StateControl::IsDeferringEvents() const {
  return ForLeaders(const_cast<StateControl*>(this), [](StateControl* c) { return c->deferEvents != 0; });
}

bool StateControl::StateHasEntry(const StateControlState* state, int16_t id) const {
  const ResolvedState& r = Resolved(state);
  // Ids inside the table are answered from the resolved bitset, which covers the ancestors too.
  // Other ids have no bit, so the lists of the whole chain are searched.
  if (id >= 0 && id < kStateControlEntryCount) return r.holds.test(static_cast<uint32_t>(id));
  for (const StateControlState* s : r.chain) {
    for (uint32_t i = 0; i < s->entryCount; ++i) {
      if (s->entries.Get()[i] == id) return true;
    }
  }
  return false;
}

// Looks at the current state's own value list, not at its ancestors' lists or at the value the
// entry holds now.
bool StateControl::CurrentStateListsValue(int16_t id, int32_t value) const {
  if (currentState == nullptr) return false;
  const StateControlValue* values = currentState->values.Get();
  for (uint32_t i = 0; i < currentState->valueCount; ++i)
    if (values[i].entryId == id && StateControlValue::ToInt(&values[i], this) == value) return true;
  return false;
}

// A state found in its slot, else in the definition (and kept in its slot); a state that is
// current now becomes the current one, the old current one going back to its own slot.
const ResolvedState& StateControl::ResolvedOther(const StateControlState* s) const {
  const ResolvedState*& slot = recent_[RecentSlot(s)];
  // Two states can share a slot, so the slot counts as a hit only when its record is for `s`;
  // otherwise the lookup below replaces it.
  const ResolvedState* r = slot != nullptr && slot->state == s ? slot : &resolved_->Find(s);
  slot = r;
  if (s == currentState) {
    const ResolvedState* old = current_;
    current_ = r;
    // If the old state falls in the slot just filled, it overwrites it. Nothing is lost, because
    // current_ already holds `r`.
    if (old != nullptr) recent_[RecentSlot(old->state)] = old;
  }
  return *r;
}

// --- Lifecycle ---------------------------------------------------------------------------

bool StateControl::Start() {
  ++GetStateControlRunCounters().started;
  const bool authority = HasAuthority();
  if (owner != nullptr) VariableRef::MakeInstanceVariable(*owner, kAuthorityVariable).SetBool(authority ? 1 : 0);
  currentState = DefaultState();
  live = 1;
  ++statesEntered;
  NoteStateEntered(*this, currentState);
  // Events that arrive during the entering steps must not change the state halfway; the byte is
  // cleared before the first check, which may then take a transition.
  SetDeferEvents(true);
  stateCallback = nullptr;
  ApplyProperties();
  StartStateAnimation(currentState);
  // With no previous state, no entry counts as carried over, so enter handlers run and resume
  // handlers do not. Start runs no pre-enter pass and sends no state events.
  EnterPass(currentState, nullptr);
  SubscribeTransitionEvents(currentState, 0);
  SetDeferEvents(false);
  return CheckTransitions(true);
}

void StateControl::EnterState(StateControlState* state, StateControlState* previous,
                              const StateControlTransition* via) {
  ++GetStateControlRunCounters().statesEntered;
  ++statesEntered;
  timeInState = 0.0f;
  NoteStateEntered(*this, state);
  if (StateAnimLayer* layer = Layer(); layer != nullptr && via != nullptr) {
    if ((via->mask & StateControlTransition::kSetLayerFlag) != 0) {
      layer->SetFlag20(true);
    } else if ((via->mask & StateControlTransition::kClearLayerFlag) != 0) {
      layer->SetFlag20(false);
    }
  }
  currentState = state;
  ApplyProperties();
  // Cleared after the on-set handlers but before the passes, so a callback set by a pre-enter or
  // enter handler of the new state survives.
  stateCallback = nullptr;
  // Comes before the animation starts, so an override request, speed or duration that a pre-enter
  // handler leaves in `work` is used by this state's animation.
  PreEnterPass(state, previous);
  StartStateAnimation(state);
  SubscribeTransitionEvents(state, 0);
  EnterPass(state, previous);
  // Sent last, when the state's own listeners are subscribed and its enter handlers have run: an
  // event may lead straight into another transition.
  SendStateEvents(state);
}

void StateControl::Update() {
  if (live == 0) return;
  ++GetStateControlRunCounters().updates;
  ++proxySupportCounter;
  ShellNeighbour& clock = GetShellNeighbour();
  const float step = clock.FrameTime();
  runningTime += step;
  framesInState += 1;
  eventTransitionsThisFrame = 0;
  timeInState += step;
  AdvanceFrameCounters(clock, step);
  UpdatePass(currentState);
  // An update handler may have stopped the control, which leaves no state to check.
  if (live != 0 && currentState != nullptr) CheckTransitions(false);
}

void StateControl::AdvanceFrameCounters(ShellNeighbour& clock, float step) {
  // Zero and below count down, positive values count up. StartStateAnimation sets 0, so -5 means
  // five updates with the animation playing, and 3 means it ended and two updates have passed
  // since.
  work.animFrameCounter += work.animFrameCounter > 0 ? 1 : -1;
  work.frameCounter += 1;
  work.perFrameIndex = -1;
  if (clock.TimeScale() < 1.0f && work.slowMotionLimit > work.slowMotionStart) {
    // Adds the real milliseconds that the scaled step does not cover: a 33 ms frame with a step of
    // 0.5 adds 33 - 16 = 17.
    work.slowMotionAccumulator += clock.FrameMs() - static_cast<uint32_t>(step * kMsPerFrame);
  }
}

void StateControl::Stop() {
  if (live == 0) return;
  SetDeferEvents(true);
  UnsubscribeTransitionEvents(currentState, 0);
  // The null next state keeps no entry, so every exit handler of the current state runs.
  // currentState is cleared only afterwards, so the handlers can still read it.
  ExitPass(currentState, nullptr);
  if (leader != nullptr) {
    if (StateAnimLayer* layer = Layer()) layer->ReturnToDefault(kStopBlendSeconds);
  }
  ApplyProperties();
  currentState = nullptr;
  pendingTransition = nullptr;
  lastTransition = nullptr;
  live = 0;
  SetDeferEvents(false);
  stateCallback = nullptr;
}

bool StateControl::OnAnimationEnd() {
  // A counter of 0 or more means that no update has passed since the animation started, or that
  // its end was already handled; both are ignored.
  if (live == 0 || work.animFrameCounter >= 0) return true;
  work.animFrameCounter = 1;
  CheckTransitions(false);
  // EnterState zeroes timeInState, so if the check above changed the state, the new one does not
  // receive the old animation's event.
  if (live != 0 && timeInState > 0.0f && SendEvent(MakeEventId(kAnimationDoneEvent))) return false;
  return true;
}

bool StateControl::SendAnimGraphStartEvent() {
  uint8_t graphOn = 0;
  GetPropertyBool(kEntryGraphOn, &graphOn);
  // Without an owner there is no graph to ask about.
  StateControlOwner* side = owner != nullptr ? &GetStateControlOwner() : nullptr;
  const bool hasGraph = side != nullptr && side->HasAnimGraph(*owner);
  bool result = false;
  if (hasGraph && graphOn != 0) {
    // graphOff remembers that the graph was left, so the on event goes out once on the way back
    // and the off event once on the way out. When both the on event and work.graphEvent are
    // posted, the second post gives the result.
    if (work.graphOff != 0) {
      if (definition->graphOnEvent != 0) result = side->PostGraphEvent(*owner, definition->graphOnEvent);
      work.graphOff = 0;
    }
    if (work.graphEvent != 0) result = side->PostGraphEvent(*owner, work.graphEvent);
    return result;
  }
  if (definition->graphOffEvent != 0 && work.graphOff == 0) {
    if (hasGraph) result = side->PostGraphEvent(*owner, definition->graphOffEvent);
    work.graphOff = 1;
  }
  return result;
}

// --- State changes -----------------------------------------------------------------------

StateControlState* StateControl::TargetOf(const StateControlTransition* t) const {
  // A target index without a state means staying in the current state, or the default one when
  // there is none.
  if (StateControlState* target = data.State(t->target)) return target;
  return currentState != nullptr ? currentState : DefaultState();
}

StateControlTransition* StateControl::TakeTransition(StateControlTransition* t) {
  if (transitionDepth >= kMaxNestedTransitions) {
    NoteRefusedCascade("transitions nested deeper than", kMaxNestedTransitions);
    return pendingTransition;
  }
  if (transitionDepth == 0) {
    // Only the outermost change resets the budget and the log flag; resetting them in a nested
    // call would let a loop of events run on.
    cascadedTransitions_ = 0;
    cascadeRefusalLogged_ = 0;
  }
  ++transitionDepth;
  for (uint32_t taken = 0; t != nullptr && taken < kMaxChainedTransitions; ++taken) {
    // A transition with this bit only triggers: the pending transition is taken in its place.
    if ((t->mask & StateControlTransition::kTakePending) != 0 && pendingTransition != nullptr) t = pendingTransition;
    StateControlState* target = TargetOf(t);
    if (target == currentState) {
      // Back to 0, so that after the next update the animation's end can be reported again even
      // though the state is not re-entered.
      if (work.animFrameCounter > 0) work.animFrameCounter = 0;
      if ((t->mask & StateControlTransition::kReenter) == 0) {
        pendingTransition = nullptr;
        lastTransition = t;
        t = nullptr;
        break;
      }
    }
    // Only nested changes spend the budget; the outermost call's own chain is bounded by the loop
    // count instead.
    if (transitionDepth > 1 && !SpendCascade()) break;
    framesInState = 0;
    if (target != nullptr && target->identifier == StateControlState::kUnassigned) {
      // A state without an identifier gets the negated target index, so target 12 gives -12. The
      // value is written into the definition's record and stays there.
      target->identifier = static_cast<int16_t>(-static_cast<int32_t>(t->target));
    }
    pendingTransition = t;
    SetDeferEvents(true);
    StateControlState* old = currentState;
    UnsubscribeTransitionEvents(old, 0);
    ExitPass(old, target);
    // Queued before the entering passes, so that transitions taken inside them are queued behind
    // this one and replay in the same order.
    ReplicateTransition(data.TransitionIndex(t));
    EnterState(target, old, t);
    // A different pending transition was set during the passes and is kept: it is taken in the
    // next round unless it has wait bits, and is otherwise returned still pending.
    if (pendingTransition == t) pendingTransition = nullptr;
    lastTransition = t;
    SetDeferEvents(false);
    t = pendingTransition != nullptr && (pendingTransition->mask & StateControlTransition::kWaitBits) == 0
            ? pendingTransition
            : nullptr;
  }
  --transitionDepth;
  return pendingTransition;
}

bool StateControl::SpendCascade() {
  if (cascadedTransitions_ < kMaxCascadedTransitions) {
    ++cascadedTransitions_;
    return true;
  }
  NoteRefusedCascade("more state changes set off than", kMaxCascadedTransitions);
  return false;
}

// Asks without spending; TakeTransition does the counting. After 32 nested changes the 33rd is
// refused here or there.
bool StateControl::AdmitEventTransition() {
  if (transitionDepth == 0 || cascadedTransitions_ < kMaxCascadedTransitions) return true;
  NoteRefusedCascade("more state changes set off than", kMaxCascadedTransitions);
  return false;
}

void StateControl::NoteRefusedCascade(const char* what, uint32_t limit) {
  if (cascadeRefusalLogged_ != 0) return;
  cascadeRefusalLogged_ = 1;
  LogOn(logchannel::SCTransition,
        "controller %u of instance %u in state %d: %s %u inside one state change (its states' events lead "
        "back into each other?); the rest are refused",
        controllerNumber, owner != nullptr ? owner->uniqueId : 0, data.StateIndex(currentState), what, limit);
}

// Mirrors one round of TakeTransition without replicating, counting or chaining. The sender queues
// each step of a chain separately, so following a pending transition here would take it twice.
void StateControl::TakeTransitionByIndex(uint16_t index) {
  StateControlTransition* t = data.Transition(index);
  if (t == nullptr) {
    LogOn(logchannel::SCTransition, "replicated transition %u is past the definition's %u; ignored", index,
          definition->transitionCount);
    return;
  }
  StateControlState* target = TargetOf(t);
  if (target == currentState) {
    if (work.animFrameCounter > 0) work.animFrameCounter = 0;
    if ((t->mask & StateControlTransition::kReenter) == 0) {
      lastTransition = t;
      pendingTransition = nullptr;
      return;
    }
  }
  framesInState = 0;
  pendingTransition = t;
  SetDeferEvents(true);
  StateControlState* old = currentState;
  UnsubscribeTransitionEvents(old, 0);
  ExitPass(old, target);
  EnterState(target, old, t);
  SetDeferEvents(false);
  lastTransition = t;
  pendingTransition = nullptr;
}

void StateControl::ReplicateTransition(int32_t index) {
  // Nothing is queued for an owner without a network handle or for a negative index, which would
  // turn into a large number in the cast to 16 bits.
  if (owner == nullptr || owner->netHandle == 0 || index < 0) return;
  GetTransitionQueue().QueueTransition(*owner, static_cast<uint16_t>(index), controllerNumber);
}

// --- Animation and events ----------------------------------------------------------------

void StateControl::StartStateAnimation(const StateControlState* state) {
  StateAnimLayer* layer = Layer();
  // Reset before the layer test, so the counter restarts with the state even when there is nothing
  // to play.
  work.animFrameCounter = 0;
  if (layer == nullptr) return;
  StateOverrideAnimation& request = work.overrideAnimation;
  // A pending request whose argument is -1 is not played and stays pending; the state's own
  // animation runs instead.
  if (request.pending != 0 && request.argument != -1) {
    if (request.layer != -1) {
      // Another layer plays the request; it takes this layer's 0x20 flag first.
      if (StateAnimLayer* other = GetStateControlOwner().Layer(*owner, static_cast<uint32_t>(request.layer))) {
        other->SetFlag20(layer->Flag20());
        // The speed settings below now apply to this layer as well.
        layer = other;
      }
    }
    layer->ExecuteCommand(request.kind, request.argument, request.parameter);
    request.pending = 0;
  } else if (state != nullptr && state->animArgument >= 0) {
    layer->ExecuteCommand(state->animKind, state->animArgument, nullptr);
  }
  if (work.pendingAnimSpeed > 0.0f) {
    layer->SetChannelSpeed(work.pendingAnimSpeed);
    work.pendingAnimSpeed = 0.0f;
    // An explicit speed wins over a wanted duration, which stays set for a later start.
    return;
  }
  if (work.wantedDuration > 0) {
    const auto length = static_cast<float>(StateControlValue::Truncate(layer->Length()));
    // Picks the speed that fits the animation into the wanted duration: a length of 3000 with
    // wantedDuration 15 gives 3000 / 1500 = 2.0.
    layer->SetChannelSpeed(length / (static_cast<float>(work.wantedDuration) * 100.0f));
    work.wantedDuration = 0;
  }
}

void StateControl::SendStateEvents(const StateControlState* state) {
  EventManager* events = GetEventManager();
  if (events == nullptr) return;
  const std::vector<const StateControlState*>& chain = Resolved(state).chain;
  for (size_t n = chain.size(); n-- > 0;) {  // the state first, then its ancestors
    const StateControlState* s = chain[n];
    for (uint32_t i = 0; i < s->stateEventCount; ++i) {
      const EventId id = s->stateEvents.Get()[i];
      // A listener may change the state during this call; the loop still finishes the events of
      // `state`, not those of the new one.
      if (id != 0) events->Broadcast(id, owner, 0, nullptr, 0);
    }
  }
}

// --- Passes: ancestors first, then the state's own ids in list order -----------------------

void StateControl::PreEnterPass(const StateControlState* state, const StateControlState* previous) {
  const ResolvedState& before = Resolved(previous);
  for (const int16_t id : Resolved(state).entryIds) {
    const StateControlHandlers& h = handlers_->handlers[id];
    const StateHandler fn = before.holds[static_cast<size_t>(id)] ? h.preContinue : h.preEnter;
    if (fn != nullptr) fn(this);
  }
}

void StateControl::EnterPass(const StateControlState* state, const StateControlState* previous) {
  const ResolvedState& before = Resolved(previous);
  for (const int16_t id : Resolved(state).entryIds) {
    const StateControlHandlers& h = handlers_->handlers[id];
    const StateHandler fn = before.holds[static_cast<size_t>(id)] ? h.resume : h.enter;
    if (fn != nullptr) fn(this);
  }
}

void StateControl::ExitPass(const StateControlState* old, const StateControlState* next) {
  const ResolvedState& after = Resolved(next);
  for (const int16_t id : Resolved(old).entryIds) {
    // The next state holds this entry too, so it is not left; its resume handler runs in the enter
    // pass.
    if (after.holds[static_cast<size_t>(id)]) continue;
    if (const StateHandler fn = handlers_->handlers[id].exit) fn(this);
  }
}

// Only a stop ends the pass early. A state change made by a handler does not: the remaining
// handlers of `state` still run.
void StateControl::UpdatePass(const StateControlState* state) {
  if (live == 0) return;
  const ResolvedState& r = Resolved(state);
  const std::vector<CompiledUpdate>& updates = r.Compiled(*handlers_).updates;
  const uint32_t changes = HandlerTableChanges();
  const CompiledUpdate* const end = updates.data() + updates.size();
  for (const CompiledUpdate* u = updates.data(); u != end; ++u) {
    // Read before the call, since the handler may cause the list that `u` points into to be
    // rebuilt.
    const uint32_t at = u->entryAt;
    u->handler(this);
    if (live == 0) return;
    // A handler that changed the table leaves this list out of date (rebuilt, maybe moved).
    if (HandlerTableChanges() != changes) return UpdatePassFrom(r, at + 1);
  }
}

void StateControl::UpdatePassFrom(const ResolvedState& r, size_t from) {
  // Places in entryIds do not depend on the handler table, so the pass resumes right after the
  // entry that changed it, skipping and repeating none.
  for (size_t at = from; at < r.entryIds.size(); ++at) {
    const StateHandler fn = handlers_->handlers[r.entryIds[at]].update;
    if (fn == nullptr) continue;
    fn(this);
    if (live == 0) return;
  }
}

// --- Entries -------------------------------------------------------------------------------

void StateControl::ClearEntries() {
  for (StateControlEntry& e : entries) e.Clear();
  UseTable(&NoHandlers());
  // Without a table of its own, the control loads lists through the shared tables again, and the
  // next OwnHandlers call makes a fresh copy.
  ownHandlers_ = nullptr;
}

void StateControl::CopyTemplateEntries() {
  StateControlTemplate* shared = StateControlTemplate::Get();
  for (int32_t i = 0; i < kStateControlEntryCount; ++i) entries[i] = shared->entries[i];
  // Replaces the table in use, along with any lists loaded into it, so this has to come before the
  // Load calls.
  UseTable(&shared->handlers);
  ownHandlers_ = nullptr;
}

StateControlHandlers& StateControl::OwnHandlers(int16_t id) {
  if (ownHandlers_ == nullptr) {
    // Copies the table in use, so lists loaded earlier stay in effect.
    ownHandlers_ = StateControlTemplate::Get()->PrivateCopy(handlers_);
    handlers_ = ownHandlers_;
  }
  // The caller changes the entry now: what was compiled from the table is out of date.
  MarkChanged(*ownHandlers_);
  return ownHandlers_->handlers[id];
}

// Loads a list in place when the control has its own table. Otherwise it switches to the table the
// template supplies for this table and list, leaving the one other controls may share untouched.
template <class Record>
void StateControl::LoadList(const Record* list, void (*load)(StateControlHandlerTable&, const Record*),
                            const StateControlHandlerTable* (StateControlTemplate::*with)(const StateControlHandlerTable*,
                                                                                         const Record*)) {
  if (ownHandlers_ != nullptr) {
    load(*ownHandlers_, list);
    MarkChanged(*ownHandlers_);
  } else {
    UseTable((StateControlTemplate::Get()->*with)(handlers_, list));
  }
}

int32_t StateControl::LoadStateHandlers(const StateHandlerRecord* list) {
  // The zyn:: prefix is needed: the member function of the same name hides the free one.
  LoadList(list, &zyn::LoadStateHandlers, &StateControlTemplate::WithStateHandlers);
  return 0;
}

int32_t StateControl::LoadOnSetHandlers(const OnSetHandlerRecord* list) {
  LoadList(list, &zyn::LoadOnSetHandlers, &StateControlTemplate::WithOnSetHandlers);
  return 0;
}

int32_t StateControl::LoadConditionHandlers(const ConditionHandlerRecord* list) {
  LoadList(list, &zyn::LoadConditionHandlers, &StateControlTemplate::WithConditionHandlers);
  return 0;
}

bool StateControl::DefaultCondition(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition*) {
  // The cached 0 is not the answer; it only marks the cache as filled for this check.
  if (!CacheValid(ctx, cache)) FillCache(ctx, cache, 0);
  return true;
}

}  // namespace zyn
