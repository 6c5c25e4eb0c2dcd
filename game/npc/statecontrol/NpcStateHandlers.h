#pragma once
// The state and on-set handlers of the NPC set that act on the NPC itself: its command
// tickets, timed records, target re-evaluation and request slots. Each resolves the owner
// instance's NpcComponent first and does nothing without one.

#include "game/player/statecontrol/StateControlEntry.h"

namespace npc_handlers {

/// Entry 188, Exit: the command named by entry 275 gets the status of entry 276 (5: none).
void CommandTicket_Exit(zyn::StateControl* ctx);
/// Entry 230, Enter: the NPC re-evaluates its target (not on a network client).
void ReevaluateTarget_Enter(zyn::StateControl* ctx);
/// Entry 231, Enter: the instance's AI controller runs its planning step now, with the NPC's
/// last frame time, even while AI is suppressed (controller/AiControllerPlanning.cpp).
void ThinkNow_Enter(zyn::StateControl* ctx);

/// Entry 701 (kMaskNativeGoals), Enter and Continue: the NPC's natively tested goals are masked
/// (its plan ends); Exit: unmasked again.
void MaskNativeGoals(zyn::StateControl* ctx);
void UnmaskNativeGoals(zyn::StateControl* ctx);

/// Entry 209, Update: the NPC watches for a player aiming at it (UpdateAimEvade).
void RequestAimEvade_Update(zyn::StateControl* ctx);
/// Entries 227, 228 and 229, Exit: the target cooldown of an attack of kind 0, 1 and 2.
void TargetCooldown0_Exit(zyn::StateControl* ctx);
void TargetCooldown1_Exit(zyn::StateControl* ctx);
void TargetCooldown2_Exit(zyn::StateControl* ctx);
/// Entries 366 and 367, Enter, and 366 and 368, Exit: the instance joins and leaves the
/// time-scale list.
void JoinTimeScale_Enter(zyn::StateControl* ctx);
void LeaveTimeScale_Exit(zyn::StateControl* ctx);

/// Entry 72, on set: the watched key is the value's (a false truth value: none).
void WatchedKey_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
/// Entries 285 and 286, on set: the NPC's two entry bits follow the truth value.
void Entry285Bit_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
void Entry286Bit_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
/// Entry 289, on set: the first mode word takes the value (0 also clears the second); a true
/// truth value leaves both.
void ModeWords_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
/// Entry 299, on set: a number above 0 is the turn rate; true the stored override; anything
/// else the style's or the definition's.
void TurnRate_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
/// Entries 316 and 317, on set: the NPC's two threat tuning values.
void ThreatTuning0_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
void ThreatTuning1_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
/// Entry 318, on set: the threat record's head-tracking switch.
void HeadTracking_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
/// Entry 543, on set: the proxy's near state is the negated truth value (its mask bit 2 the
/// truth value).
void ProxyNear_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);

/// Entry 272, on set: a true value arms the NPC's data interval.
void ArmDataInterval_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);
/// Entry 278, on set: a true value aborts every running command ticket ("Forcibly aborted").
void AbortCommands_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);

/// Entry 300, on set: the NPC's strafe suppression follows the truth value.
void StrafeSuppressed_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);

}  // namespace npc_handlers
