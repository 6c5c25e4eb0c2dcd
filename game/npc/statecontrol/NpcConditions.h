#pragma once
// The condition handlers of the NPC set that read the NPC itself. Each resolves the owner
// instance's NpcComponent first and is false without one.

#include "game/player/statecontrol/StateControlEntry.h"

namespace npc_conditions {

using Cache = zyn::StateControlConditionCache*;
using Cond = const zyn::StateControlCondition*;

/// Entry 31: the condition's value equals the NPC's requested transition id.
bool RequestedTransitionIs(zyn::StateControl* ctx, Cache cache, Cond cond);
/// Entry 25: the horizontal distance to the attack target (else the target) is at least the
/// value; false without either.
bool TargetDistanceAtLeast(zyn::StateControl* ctx, Cache cache, Cond cond);
/// Entry 600: the direction to the attack target (else the target) lies within the value in
/// degrees of the NPC's forward; false without either or when the target stands on the NPC.
bool TargetWithinAngle(zyn::StateControl* ctx, Cache cache, Cond cond);
/// Entry 398: the NPC cannot reach its target over the navigation (true without a target).
bool TargetUnreachable(zyn::StateControl* ctx, Cache cache, Cond cond);
/// Entry 486: the NPC's mode bit 4.
bool ModeBit4(zyn::StateControl* ctx, Cache cache, Cond cond);
/// Entry 487: always true; the NPC's two-valued mode becomes the first value when the
/// operand is 0 (inverted by the negate bit), else the second.
bool SetTwoValuedMode(zyn::StateControl* ctx, Cache cache, Cond cond);
/// The truth value of the property the condition's entry names (false without a value): the
/// entry itself, except that 372, 375, 489, 490 and 491 read 458, 459, 267, 268 and 269. A
/// compare mode (the condition's selector) of 0 asks for it to be false, 1 for it to be true,
/// and any other mode takes it as it is; the negate bit inverts the answer.
bool NpcPropertyCondition(zyn::StateControl* ctx, Cache cache, Cond cond);

}  // namespace npc_conditions
