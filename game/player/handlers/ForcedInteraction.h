#pragma once
// Forced interactions: a script or another object sends the player's state control an event
// whose payload names an object and one of its interaction profiles, and her state moves into
// an interaction. Controllers 0 and 1 check such an event when the interaction starts and when
// it ends, record it in her pending interaction and in the interaction record of her activity
// data (InteractionRecord.h, the form her network player replicates), commit it, time it and
// release it; controller 1 picks the advertisement she answers; while the game runs offline
// the interaction state raises the confirm event every frame.
//
//   {516, 0, &zyn::ForceInteract_IsStartValid}       // a record of controller 0's condition list
//   if (zyn::ForcedInteraction::Start(door, *door, *player, "open")) ...

#include <cstdint>

namespace zyn {

class Instance;
class Player;
class StateControl;
struct InteractionEntry;
struct StateControlCondition;
struct StateControlConditionCache;

namespace ForcedInteraction {

/// The event the confirmation state raises to the player offline.
inline constexpr const char* kConfirmEvent = "evActionConfirmInteract";
/// The slot notification a resumed interaction sends its slot.
inline constexpr int32_t kResumeSlotNotification = 6;

/// Records the interaction with `instance` (null allowed) through the interaction profile of
/// `section` named `profile`: her pending interaction and the first words of her interaction record
/// take the object, the profile, its interaction id and the valid byte; online, a replicated
/// profile's request goes to her network object. False when the section has no such profile
/// or her network object is busy online.
bool Start(Instance* instance, Instance& section, Player& player, const char* profile);

}  // namespace ForcedInteraction

namespace Advertise {

/// The entry of her interaction entry list whose advertisement answers her integer property
/// 105 (7 without a value) with the lowest priority (the first of equals); null when none.
const InteractionEntry* SelectEntry(Instance* player);

}  // namespace Advertise

// The conditions. Unless a line says otherwise, test 1 holds when the predicate is true and any
// other test when it is false, then the negate bit applies.

/// Entry 516 (controller 0): the triggering event's object and profile start a forced
/// interaction (each section of a composite in turn, the first success ends the search).
/// False whatever the negate bit when no event is stored.
bool ForceInteract_IsStartValid(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 517: a forced interaction is in progress through the profile the event names. False
/// whatever the negate bit when no event is stored.
bool ForceInteract_IsEndValid(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 513: online with her network object busy; else her pending interaction (profile,
/// valid byte, live object) is copied into her interaction record.
bool ForceInteract_Commit(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 514: her pending profile is a replicated one.
bool ForceInteract_IsReplicatedProfile(StateControl* ctx, StateControlConditionCache* cache,
                                       const StateControlCondition* cond);
/// Entry 515: with the deadline active, the end time lies before now; else nothing is in progress.
bool ForceInteract_IsFinished(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 19: nothing in progress and at least the operand's count of 30 Hz frames since the
/// end time; only the negate bit applies.
bool ForceInteract_HasCooledDown(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entry 518 (controller 1): Advertise::SelectEntry finds an entry with a live object, which
/// becomes her interaction record's advertise slot.
bool Advertise_SelectEntry(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

// The activities of controller 0.

/// Entry 274 Enter (on the owner's network master): her interaction record back into her pending
/// interaction, and the slot it holds told to resume.
void ForceInteract_Resume(StateControl* ctx);
/// Entry 275 Update: offline, raises kConfirmEvent to the owner.
void ForceInteract_Confirm(StateControl* ctx);
/// Entry 276 Enter: the host tells the object she left the entry, her network player drops its
/// index and lets go, and her interaction record is cleared with its wait deadline (the end
/// time) now.
void ForceInteract_End(StateControl* ctx);

}  // namespace zyn
