#pragma once
// The NPC state handlers that serve the states' data with the NPC's own services: items
// released once a state has run long enough, states that tell the NPCs around of them, and the
// side test of an NPC on its way. Each resolves the owner instance's NpcComponent first and
// does nothing without one.

#include <cstdint>

#include "game/player/statecontrol/StateControlEntry.h"

namespace npc_handlers {

/// Releases the item of item row `row` with the value of entry 296 (-1: where it is) as its
/// first speed; nothing when the row holds no item.
void DropItemByProperty(zyn::StateControl* ctx, uint32_t row);
/// Entries 204, 205 and 206, Update: once the state has run for entry 297's ticks (at once
/// without a value), the item of row 0, of row 1, or of every row whose item definition marks
/// it as dropped by NPCs, is released (DropItemByProperty).
void DropWeaponBelowThreshold(zyn::StateControl* ctx);
void DropSecondBelowThreshold(zyn::StateControl* ctx);
void DropFlaggedItemsBelowThreshold(zyn::StateControl* ctx);

/// Sends the event of state entry `state` (StateBroadcastEvent) to every other NPC within
/// entry 645's radius; with entry 646 set, NPCs whose target is already this NPC's attack
/// target (else target) are left out. Nothing for an entry without an event or no radius.
void BroadcastStateEvent(zyn::StateControl* ctx, int16_t state);
/// The event name state entry `state` broadcasts; null for an entry that broadcasts nothing.
const char* StateBroadcastEvent(int16_t state);
/// Entries 639 and 640, Enter: their broadcast, when entry 642 (643) is set.
void OnStateEnter639(zyn::StateControl* ctx);
void OnStateEnter640(zyn::StateControl* ctx);
/// Entry 641, Enter: its broadcast may go again; Update: when entry 644 is set, the broadcast
/// goes once the state has run past entry 647's ticks (a value above 0).
void OnStateEnter641(zyn::StateControl* ctx);
void OnStateUpdate641(zyn::StateControl* ctx);

/// Entry 648, Enter and Update: entry 649 := for an NPC following a markup segment, whether it
/// has moved against the segment's direction from where it took the segment up; otherwise
/// whether it stands nearer its stored point A than its stored point C.
void SideTest(zyn::StateControl* ctx);

}  // namespace npc_handlers
