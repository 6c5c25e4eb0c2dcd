#pragma once
// Small handlers of the shared set and of player controllers 1 and 3: conditions on named
// instance variables of the owner (the generic ones of condition kinds 56 to 60, the melee
// collision variable, "non_interactive"), the event activity of entry 335, the on-set handler
// of entry 663 that keeps the counterpart's element index, and controller 1's entry 296 that
// switches the chosen inventory item.
//
//   constexpr zyn::ConditionHandlerRecord kRecord = {615, 0, &zyn::Condition_VariableBool};
//
// A missing variable reads false, 0 or 0.0; a variable of another type is converted.

#include <cstdint>

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;
struct StateControlValue;

/// The variable the melee collision conditions read.
inline constexpr const char* kAttackerMeleeCollisionOn = "character_as_attacker_is_attacker_melee_collision_on";
inline constexpr const char* kNonInteractive = "non_interactive";
/// The value type entry 663 takes its element index from.
inline constexpr uint16_t kElementIndexValueType = 77;

/// Entry 343: "non_interactive" > 0 (reset to 0 the first time on the control).
bool Condition_NonInteractive(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 388: the melee collision variable, as a bool test.
bool Condition_MeleeCollisionOn(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 389: the variable, or the current attack's window has ended.
bool Condition_MeleeCollisionOrWindowEnded(StateControl* ctx, StateControlConditionCache* cache,
                                           const StateControlCondition* cond);
/// Entry 409: the variable of the melee target (a player or an NPC), else false.
bool Condition_TargetMeleeCollisionOn(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond);
/// Entries 615-619 (kinds 56-60): the variable as a bool; nearly equal, greater, greater or
/// equal to the record's float; its low 16 bits equal to the record's symbol id.
bool Condition_VariableBool(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_VariableNearlyEqual(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
bool Condition_VariableGreater(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_VariableAtLeast(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_VariableSymbolEquals(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);

/// The event in the entry's value (when present and not 0) to the owner, with no data.
void SendEntryEventToOwner(StateControl* ctx, int16_t entry);
/// Entry 335: entry 639's event at the start (Enter, Continue), entry 640's at the end (Exit).
void EntryEvents_Enter(StateControl* ctx);
void EntryEvents_Exit(StateControl* ctx);
/// Entry 663: a value of type 77 becomes the counterpart's element index.
void SetCounterpartElement(StateControl* ctx, const StateControlValue* value);
/// Controller 1's entry 296: the inventory's chosen item is switched to the selected one.
void ChangeChosenItem_Enter(StateControl* ctx);

}  // namespace zyn
