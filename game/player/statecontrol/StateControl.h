#pragma once
// The table-driven state machine of the player's controllers and of an NPC. A controller's
// states, their parents, property values and transitions come from the owner's object data
// (one StateControlDefinition each); what a state does comes from the handlers of the
// numbered entries it lists, run in fixed passes (pre-enter, enter, update, exit).
//
//   zyn::StateControl* sc = new zyn::StateControl(owner, definition, section);
//   sc->CopyTemplateEntries();
//   sc->LoadConditionHandlers(conditions); sc->LoadOnSetHandlers(onSets); sc->LoadStateHandlers(states);
//   sc->Start();
//   each frame: sc->Update();            on the animation's end: sc->OnAnimationEnd();
//   sc->Stop(); delete sc;
//
// Main thread only. Handlers may take transitions from inside a pass; while a pass runs the
// defer byte keeps SendEvent's transitions pending until it is over. Definitions are checked
// at load (StateControlDefinitionCheck.h); a record the definition's tables do not hold is
// skipped as missing.

#include <cstdint>
#include <vector>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "game/player/statecontrol/ResolvedDefinition.h"
#include "game/player/statecontrol/StateControlData.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "game/player/statecontrol/StateControlEventListener.h"
#include "game/player/statecontrol/StateControlWorkArea.h"

namespace zyn {

class Instance;
class Msg;
struct Markup;
class ShellNeighbour;
class StateAnimLayer;
class StateControlTemplate;

/// When an event transition last handled its event (in 30 Hz frames of the real clock).
struct StateControlTransitionTime {
  uint32_t key;
  float time;
};

class StateControl {
 public:
  static constexpr int32_t kListenerCount = kStateControlListenerCount;
  static constexpr uint32_t kTransitionTimeCapacity = 10;
  /// Entries the core itself reads.
  static constexpr int16_t kEntryChain = 1;         ///< allows chained transitions in one check
  static constexpr int16_t kEntryWaitTime = 3;      ///< the time a 0x0008 transition waits for
  static constexpr int16_t kEntryGraphOn = 71;      ///< the animation graph drives the owner
  /// The owner variable Start sets to the authority.
  static constexpr const char* kAuthorityVariable = "has_authority";
  /// The event OnAnimationEnd sends.
  static constexpr const char* kAnimationDoneEvent = "evAnimationDone";
  /// The blend back to the default animation when a follower stops, in seconds.
  static constexpr float kStopBlendSeconds = 0.25f;
  /// Bounds that keep looping definitions from hanging: transitions taken by one TakeTransition
  /// or one check, and transitions started from inside another's passes (state events that
  /// reach this control's own listeners).
  static constexpr uint32_t kMaxChainedTransitions = 64;
  static constexpr uint32_t kMaxNestedTransitions = 8;
  /// State changes that one state change may set off from inside its passes, at any depth
  /// (its state events reaching this control's own listeners, the transitions those take and
  /// the checks after them). States whose events lead back into each other would otherwise
  /// branch on without end; the extra ones are refused, with one log line per state change.
  static constexpr uint32_t kMaxCascadedTransitions = 32;

  using StateCallback = void (*)(StateControl* ctx);

  /// Construction: the entries cleared, the shared template taken, the current state preset
  /// to the default one, the transition flag masks built (written into the records).
  StateControl(Instance* owner, StateControlDefinition* definition, StateControlSection section);
  ~StateControl();
  StateControl(const StateControl&) = delete;
  StateControl& operator=(const StateControl&) = delete;

  // --- Lifecycle ---------------------------------------------------------------------------
  /// Stores the owner's two words and the controller number; true.
  bool SetOwnerData(uint32_t word1, void* word2, uint8_t number);
  /// The controller this one follows (alias SetLinkedControl); null clears.
  void SetLeader(StateControl* leader) { this->leader = leader; }
  /// The controller that follows this one (alias SetLinkingControl); null clears.
  void SetFollower(StateControl* follower) { this->follower = follower; }
  /// Enters the default state; the result of the first transition check.
  bool Start();
  /// The per-frame step of a live state control.
  void Update();
  /// Leaves the current state (every Exit handler runs) and stops.
  void Stop();
  /// The entering passes (called by the transitions).
  void EnterState(StateControlState* state, StateControlState* previous, const StateControlTransition* via);
  /// A state change decided here; the pending transition left at the end.
  StateControlTransition* TakeTransition(StateControlTransition* t);
  /// A state change replicated from the master: transition record `index`. An index at or
  /// past the definition's count is ignored (logged).
  void TakeTransitionByIndex(uint16_t index);
  /// The state animation ended; false when "evAnimationDone" was handled by SendEvent.
  bool OnAnimationEnd();
  /// Posts the graph events after transitions; the post's result.
  bool SendAnimGraphStartEvent();
  /// True without a replicated object, else on the master copy with nothing pending.
  bool HasAuthority() const;
  bool IsReady() const { return live != 0; }
  /// The current state's one-shot callback (cleared at every state change, Start and Stop).
  void SetStateCallback(StateCallback fn) { stateCallback = fn; }
  /// Calls the state callback when set (alias RunPendingCallback).
  void RunStateCallback();
  /// Sets the defer byte here and on every leader up the chain.
  void SetDeferEvents(bool defer);
  /// True when this controller or a leader up the chain defers event transitions.
  bool IsDeferringEvents() const;
  /// True when the state or an ancestor lists the entry id.
  bool StateHasEntry(const StateControlState* state, int16_t id) const;
  /// True when the current state lists entry `id` with the value `value` (read as an integer).
  bool CurrentStateListsValue(int16_t id, int32_t value) const;

  // --- Entries and handler tables ----------------------------------------------------------
  /// Entry `id` (0..708): its value, tags and condition cache.
  StateControlEntry& Entry(int16_t id) { return entries[id]; }
  const StateControlEntry& Entry(int16_t id) const { return entries[id]; }
  /// The handlers of entry `id`, from the table this controller's set shares.
  const StateControlHandlers& Handlers(int16_t id) const { return handlers_->handlers[id]; }
  /// The handlers of entry `id` in a table of this state control's own: the first call copies
  /// the shared table, so a change reaches no other state control. Make the change at once:
  /// each call marks what was compiled from the table as out of date.
  StateControlHandlers& OwnHandlers(int16_t id);
  /// Clears the handlers, tags and value pointers of every entry (not the caches).
  void ClearEntries();
  /// Takes the shared template's entries whole (its handler table is shared, not copied).
  void CopyTemplateEntries();
  /// A controller's own lists on top of the template (each returns 0). Controllers that load
  /// the same lists share one handler table.
  int32_t LoadStateHandlers(const StateHandlerRecord* list);
  int32_t LoadOnSetHandlers(const OnSetHandlerRecord* list);
  int32_t LoadConditionHandlers(const ConditionHandlerRecord* list);
  /// The condition of entries without a specific test: always holds (alias ConditionAlwaysTrue).
  static bool DefaultCondition(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

  // --- Properties ----------------------------------------------------------------------------
  /// Sets an entry's value with its on-set handler; the entry when this pass already set it,
  /// else null. Tag 0 (outside a pass) always writes.
  StateControlEntry* SetProperty(const StateControlValue* value, const StateControlState* state, uint16_t tag,
                                 bool fromDefaultState);
  /// True for the entries a value can set (0 and ids outside the table set nothing).
  static bool IsPropertyEntry(int16_t id) { return id > 0 && id < kStateControlEntryCount; }
  /// Stores a value without handlers (keep: nothing; from leader: the leader's pointer).
  void StoreValue(const StateControlValue* value);
  /// Called by an on-set handler: SetProperty does not store the value it is handling.
  void RefuseStore() { storeRefused_ = 1; }
  /// Sets the values of a state, its ancestors and the default state.
  void ApplyStateValues(StateControlState* state, int32_t depth, uint16_t tag);
  /// The property pass of this controller and its live followers.
  void ApplyProperties();
  /// An entry's value as a truth value, integer or float; false without a value.
  bool GetPropertyBool(int16_t id, uint8_t* out) const;
  bool GetPropertyInt(int16_t id, int32_t* out) const;
  bool GetPropertyFloat(int16_t id, float* out) const;
  /// The on-set handler that only stores.
  static void OnSetStore(StateControl* ctx, const StateControlValue* value);
  /// The owner's object-data value a condition names (its operand's low half).
  static int32_t ReadDataValueInt(const StateControlCondition* cond, const StateControl* ctx);
  static float ReadDataValueFloat(const StateControlCondition* cond, const StateControl* ctx);
  /// An instance variable of the owner as a float (0 when missing).
  static float ReadInstanceVariable(Instance* owner, uint16_t symbolId);

  // --- Transitions ---------------------------------------------------------------------------
  /// Runs the condition handler of entry `entryId` (0: the condition's own entry); false when
  /// the entry is outside the table or has no condition handler.
  bool EvaluateCondition(const StateControlCondition* c, int16_t entryId);
  /// True when every condition holds (an empty list holds).
  bool EvaluateConditions(const StateControlTransition* t) { return ConditionsHoldFrom(t, 0); }
  /// True when every condition of `t` from number `first` on holds.
  bool ConditionsHoldFrom(const StateControlTransition* t, int32_t first);
  StateControlTransition* FindConditionTransition(StateControlState* s);
  bool CheckTransitions(bool force);
  /// Offers an event to the event transitions (alias HandleEvent); true when none knows it.
  bool SendEvent(EventId id);
  const StateControlEventTransition* FindEventTransition(StateControlState* s, EventId key,
                                                         StateControlTransition** candidate);
  StateControlTransition* FindHoldingCandidate(const StateControlEventTransition* e);
  void TakeTransitionAndSettle(StateControlTransition* t);
  /// True when an event transition may be taken now: always outside a state change, and
  /// while kMaxCascadedTransitions are not spent inside one.
  bool AdmitEventTransition();
  void SubscribeTransitionEvents(StateControlState* s, int32_t firstListener);
  void UnsubscribeTransitionEvents(StateControlState* s, int32_t firstListener);
  void UnsubscribeAll();
  /// The registered listener of an event, or null.
  StateControlEventListener* FindListener(EventId id);
  void HandleTransitionEvent(StateControlState* s, StateControlEventListener* l, int32_t firstListener);
  void RecordTransitionTime(const StateControlEventTransition* e);
  /// The recorded time of a key, truncated; 0 when none.
  int64_t GetTransitionTime(uint32_t key) const;

  // --- Condition toolkit (ctx is the state control, cache the entry's, cond the condition) ---
  /// True when the cache was filled in this check by this state control.
  static bool CacheValid(const StateControl* ctx, const StateControlConditionCache* cache);
  /// Marks the cache filled now with `value`.
  static void FillCache(const StateControl* ctx, StateControlConditionCache* cache, uint32_t value);
  /// Selector 0: b false; 1: b true; then negation; other selectors false (alias ApplyBoolTest).
  static bool TestBool(const StateControlCondition* cond, bool b);
  using Predicate = bool (*)(StateControl* ctx, const StateControlCondition* cond);
  /// Now / previous-check edge tests of a predicate (alias EvaluateEdgeTracked).
  static bool TestEdge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                       Predicate predicate);
  static bool TestCountSelector(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
  /// The comparison modes of CompareInt and CompareFloat.
  static constexpr int32_t kCompareEqual = 0, kCompareAtLeast = 1, kCompareAtMost = 2;
  /// Mode 1: at least the operand; 2: at most; others equal (alias CompareIntOperand).
  static bool CompareInt(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                         int32_t value, int32_t mode);
  /// As CompareInt on floats (alias CompareFloatOperand).
  static bool CompareFloat(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                           float value, int32_t mode);
  /// A markup flag word by selector (alias EvaluateMarkupFlags).
  static bool TestFlagWord(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                           uint32_t flags, const Markup* markup, float x);
  static bool TestTargetFlags(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                              const Markup* markup, float x);
  /// The sectors of a heading.
  static constexpr uint32_t kSectorFront = 1, kSectorBack = 2, kSectorLeft = 4, kSectorRight = 8;
  /// The sector of a heading, widened around the last one.
  static uint32_t ClassifyHeading(StateControl* ctx, float heading);
  /// Sector tests of a heading; with update the sector is recorded (alias EvaluateStickDirection).
  static bool TestHeadingSector(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                                float heading, bool update);
  static bool TestHeadingSelector(StateControl* ctx, int16_t selector);
  static bool TestHeadingSectorOfTarget(StateControl* ctx, int16_t selector);
  /// Sector tests of a direction with the vertical sectors (alias EvaluateDirectionVector).
  static bool TestMoveSector(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                             const Vector3* direction, bool update);
  static bool TestSideSector(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                             float heading);
  static bool TestSpeedBand(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond,
                            float speed);
  /// False when one of the player's controllers holds a false value for the entry; a missing
  /// controller does not refuse (alias AllControllersAgree).
  static bool AllControllersAllow(StateControl* ctx, int16_t entry);
  /// Entry 172's value as a move direction code 0..6 (alias GetMoveDirectionCode).
  static int32_t SectorFromEntry(StateControl* ctx);
  static void DirectionFromEntry(Vector3* out, StateControl* ctx);

  /// The definition's records.
  const StateControlData& Data() const { return data; }
  /// The stick-driven move of the ledge, air-steer and slope activities: the velocity the
  /// stick of `control` asks for, and the movement force that brings the body to a velocity
  /// (PlayerMove::ComputeStickVelocity and PlayerMove::ApplyMoveVelocity).
  static Vector3* BuildMoveRequest(Vector3* out, StateControl* ctx, int32_t control);
  static void ApplyMoveRequest(StateControl* ctx, const Vector3& velocity, const char* reason);

  /// The state animation's layer of the owner; null without an animation component.
  StateAnimLayer* Layer() const;
  /// `current` moved toward `target` by the frame step times the float of property entry
  /// `property` (0.2 without a value); the target once that rate reaches it.
  static float ApproachAtPropertyRate(const StateControl* ctx, float current, int16_t property, float target);

  // --- Fields (handlers read and write them) ------------------------------------------------
  uint32_t uniqueId = 0;
  uint8_t controllerNumber = 0;
  StateControlDefinition* definition;
  Instance* owner;
  uint32_t ownerWord1 = 0;
  void* ownerWord2 = nullptr;
  StateControlWorkArea work;
  uint8_t live = 0;
  uint8_t deferEvents = 1;
  int32_t eventTransitionsThisFrame = 0;
  int32_t framesInState = 0;
  float runningTime = 0.0f;
  float timeInState = 0.0f;
  uint32_t checkStamp = 0;
  StateControlEventListener listeners[kListenerCount];
  StateControlState* currentState = nullptr;
  StateControlTransition* pendingTransition = nullptr;
  StateControlTransition* lastTransition = nullptr;
  StateCallback stateCallback = nullptr;
  StateControlEntry entries[kStateControlEntryCount] = {};
  StateControl* leader = nullptr;
  StateControl* follower = nullptr;
  int32_t propertyDepth = 0;
  Array<StateControlTransitionTime> transitionTimes;
  uint8_t holdFlag = 0;

  // What an owner reads and writes (the player's owner, her property handlers and activities).
  static constexpr uint32_t kMovementTuningFloats = 16;
  static constexpr uint32_t kSupportPushSpeed = 9;  ///< the float of movementTuning the support push reads
  uint32_t statesEntered = 0;        ///< states this control entered (default states at start included)
  uint32_t heldLastUpdate = 0;       ///< the owner's hold byte as it stood after the last update
  uint8_t fallbackAnimation = 0;     ///< set while the state plays on the older keyframe animation system
  int32_t proxySupportCounter = 0;   ///< counts up each update; a proxy-support contact sets it back below 0
  uint32_t gravityContactTime = 0;   ///< game ms of the last gravity contact
  uint32_t slideContactTime = 0;     ///< game ms of the last slide contact
  uint32_t slopeSlideContactTime = 0;  ///< game ms of the last slope-slide contact
  uint32_t requestedAnimation = 0;   ///< the animation a script asked controller 1 to play
  uint32_t propertyStamps[2] = {};   ///< game ms entries 401 and 402 last stamped
  int32_t previousTargetKind = 0;    ///< controller 0: the candidate's target kind before the last commit
  uint64_t entryMasks[2] = {};       ///< controller 0: the two 64-bit masks entry 589 sets bits of
  /// The limb-lock bytes of entries 96-98, by index of limbLockStates.
  enum LimbLockByte : uint32_t { kLimbLocksRestored, kLimbLocksReleased, kLimbLocksEngaged, kLimbLockBytes };
  uint8_t limbLockStates[kLimbLockBytes] = {};  ///< restored, released, engaged
  /// Controller 0: the limb-lock properties as entry 46 found them on entering, which its exit
  /// re-applies, and the value it sets in entry 98 then (the entries point at these records).
  struct LimbLockSnapshot {
    uint8_t states[kLimbLockBytes];   ///< limbLockStates
    StateControlValue engaged;        ///< entry 97's value (entry id 0: none)
    StateControlValue released;       ///< entry 98's value (entry id 0: none)
    StateControlValue effectRelease;  ///< entry 99's value as entry 98's
  } limbLockSnapshot = {};
  uint32_t attachMode[2] = {};       ///< the attach-mode word: current, previous
  uint8_t gravityForcedOff = 0;      ///< controller 0: gravity is switched off by force
  uint32_t touchDownTime = 0;        ///< game ms of the last touch-down
  uint32_t liftOffTime = 0;          ///< game ms of the last lift-off
  float movementTuning[kMovementTuningFloats] = {};  ///< the movement tuning block the state gives
  int32_t savedContactPriority = 0;    ///< the owner's proxy priority before a state raised it
  int32_t pendingContactPriority = 0;  ///< 0 nothing pending; -1 restore the saved one
  // The shared-set element conditions' (game/player/melee): the element entry 497 last named
  // and its echo (kept when entry 708 reads true); -1 none.
  int32_t currentElement = -1;
  int32_t elementEcho = -1;
  int32_t savedFacing = 0;  ///< an NPC's facing state: the mover's facing mode it saved on entering
  uint8_t actionSent = 0;  ///< an NPC's fall preparation: its first update has run in this state
  InstanceHandle pairedEnemy = {0, 0};  ///< controller 0: the enemy a paired animation plays against
  uint32_t activityStartMs = 0;  ///< controller 0: play ms entry 56 was last entered (0 before)
  float hitFilterEndMs = 0.0f;   ///< controller 0: the tertiary clock (ms) entry 97 last exited at (0 before)
  /// The timed input steps the controller recorded (condition 137 matches them against her
  /// tuning's input sequences); nothing records them yet, so the count stays 0.
  struct InputSequence {
    static constexpr uint32_t kCapacity = 6;
    int32_t kinds[kCapacity];
    uint32_t count;
  };
  InputSequence inputSequence = {};

 private:
  StateControlState* DefaultState() const { return data.State(definition->defaultState); }
  /// The resolved form of a state (the current one is kept at hand, inline).
  const ResolvedState& Resolved(const StateControlState* s) const {
    if (current_ != nullptr && current_->state == s) return *current_;
    return ResolvedOther(s);
  }
  /// The resolved form of a state other than the cached current one.
  const ResolvedState& ResolvedOther(const StateControlState* s) const;
  bool IsDefaultOrAncestor(const StateControlState* s) const;
  void StartStateAnimation(const StateControlState* state);
  void SendStateEvents(const StateControlState* state);
  void AdvanceFrameCounters(ShellNeighbour& clock, float step);
  void ReplicateTransition(int32_t index);
  StateControlState* TargetOf(const StateControlTransition* t) const;
  void PreEnterPass(const StateControlState* state, const StateControlState* previous);
  void EnterPass(const StateControlState* state, const StateControlState* previous);
  void ExitPass(const StateControlState* old, const StateControlState* next);
  void UpdatePass(const StateControlState* state);
  /// The rest of an update pass from place `from` of the state's entry ids, each entry's
  /// handler looked up as it comes (after a handler changed the table).
  void UpdatePassFrom(const ResolvedState& r, size_t from);
  StateControlTransition* FindConditionTransitionAt(const ResolvedState& r, uint32_t level);
  bool ReleasesPending(float waitTime) const;
  bool MustWait(const StateControlTransition* t, float waitTime) const;
  float EntryWaitTime() const;
  const StateControlEventTransition* FindEventTransitionAt(const ResolvedState& r, uint32_t level, EventId key,
                                                           StateControlTransition** candidate);
  /// The first holding candidate of event transition `event` of a resolved state.
  StateControlTransition* FirstHolding(const ResolvedState& r, uint32_t event);
  /// The condition transitions or the candidates of a compiled state.
  using CompiledTransitions = std::vector<CompiledTransition> CompiledState::*;
  /// The first transition of [from, to) of list `list` of `c`, the compiled form of `r` for the
  /// current table, that `skip` lets through and whose test holds; null when none does. `skip`
  /// sees only the transitions taken by their conditions.
  template <class Skip>
  StateControlTransition* FirstHeld(const ResolvedState& r, const CompiledState& c, CompiledTransitions list,
                                    uint32_t from, uint32_t to, Skip skip);
  template <class Record>
  void LoadList(const Record* list, void (*load)(StateControlHandlerTable&, const Record*),
                const StateControlHandlerTable* (StateControlTemplate::*with)(const StateControlHandlerTable*,
                                                                             const Record*));
  template <class Visit>
  void WalkEventTransitions(StateControlState* s, int32_t first, Visit visit);

  StateControlData data;
  ResolvedDefinition* resolved_;
  mutable const ResolvedState* current_ = nullptr;
  /// The other states looked up, each in the slot its address picks: a state change resolves
  /// the old state, the new one and the default state over and over.
  static constexpr uint32_t kRecentResolved = 16;
  mutable const ResolvedState* recent_[kRecentResolved] = {};
  static uint32_t RecentSlot(const StateControlState* s) {
    const auto p = reinterpret_cast<uintptr_t>(s);
    return static_cast<uint32_t>((p >> 4) ^ (p >> 9)) % kRecentResolved;
  }
  const StateControlHandlerTable* handlers_ = &NoHandlers();
  /// Switches to another table; what was compiled from the old one no longer serves.
  void UseTable(const StateControlHandlerTable* table) {
    handlers_ = table;
    ++HandlerTableChanges();
  }
  StateControlHandlerTable* ownHandlers_ = nullptr;
  uint32_t transitionDepth = 0;
  /// State changes set off inside the outermost state change in progress, and whether a
  /// refusal under it was logged.
  uint32_t cascadedTransitions_ = 0;
  uint8_t cascadeRefusalLogged_ = 0;
  /// Counts one state change set off inside another; false (logged) once they are spent.
  bool SpendCascade();
  /// Logs (once per outermost state change) that a transition set off inside it was refused.
  void NoteRefusedCascade(const char* what, uint32_t limit);
  uint8_t storeRefused_ = 0;
  /// SetProperty's work once the entry is known to be in the table, with its on-set handler.
  StateControlEntry* SetEntryValue(const StateControlValue* value, OnSetHandler onSet, bool keepsDefault,
                                   uint16_t tag, bool fromDefaultState);
};

// The condition tests run for every transition a check looks at: kept inline.
inline bool StateControl::EvaluateCondition(const StateControlCondition* c, int16_t entryId) {
  const int16_t id = entryId != 0 ? entryId : c->HandlerEntry();
  if (id < 0 || id >= kStateControlEntryCount) return false;
  const ConditionHandler condition = handlers_->handlers[id].condition;
  // An entry without a condition handler has nothing that could hold.
  return condition != nullptr && condition(this, &entries[id].cache, c);
}

inline bool StateControl::ConditionsHoldFrom(const StateControlTransition* t, int32_t first) {
  const StateControlCondition* conditions = t->conditions.Get();
  for (int32_t i = first; i < t->conditionCount; ++i) {
    if (!EvaluateCondition(&conditions[i], conditions[i].HandlerEntry())) return false;
  }
  return true;
}

}  // namespace zyn
