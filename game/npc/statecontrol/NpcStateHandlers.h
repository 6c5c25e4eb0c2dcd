#pragma once
// The state and on-set handlers of the NPC set that act on the NPC itself: its command
// tickets, timed records, target re-evaluation and request slots. Each resolves the owner
// instance's NpcComponent first and does nothing without one.

#include "game/player/statecontrol/StateControlEntry.h"

namespace npc_handlers {

/// Entry 188, Exit: the command named by entry 275 gets the status of entry 276 (5: none).
void CommandTicket_Exit(zyn::StateControl* ctx);
/// Entries 211 and 212, Exit: the NPC's timed record A or B is cleared.
void ClearTimedRecordA_Exit(zyn::StateControl* ctx);
void ClearTimedRecordB_Exit(zyn::StateControl* ctx);
/// Entry 230, Enter: the NPC re-evaluates its target (not on a network client).
void ReevaluateTarget_Enter(zyn::StateControl* ctx);

/// Entry 272, on set: a true value arms the NPC's data interval.
void ArmDataInterval_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
/// Entry 278, on set: a true value aborts every running command ticket ("Forcibly aborted").
void AbortCommands_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);

/// Entry 300, on set: the NPC's strafe suppression follows the truth value.
void StrafeSuppressed_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);

}  // namespace npc_handlers
