#pragma once
// What the game notifier hands to the NPC layer: its fragment-command handlers (sensing
// 1024 and 1031, actions 1032, hunting 1047) and its unit hooks. The squad record (1032) goes
// to the squad object's squad, 1031 to a spawn manager's and 1047 to a hunting ground's;
// sensing applies nothing yet. The hooks count the units
// and register, move and unregister their AI markers.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct StreamUnit;

void NpcSensingFragment(Instance& instance, const void* fragment);
void NpcSightFragment(Instance& instance, const void* fragment);
void NpcActionFragment(Instance& instance, const void* fragment);
void NpcHuntingFragment(Instance& instance, const void* fragment);

/// A unit loaded, unloaded or moved.
void NpcOnUnitLoaded(StreamUnit& unit);
void NpcOnUnitUnloaded(StreamUnit& unit);
void NpcOnUnitMoved(StreamUnit& unit, const Vector3& offset);
/// Units loaded minus units unloaded so far.
int32_t NpcKnownUnitCount();
/// Registers the game-flow data's sense table with the sense layer, once.
void NpcRegisterGameFlowSenseTable(uint32_t count, const void* entries);
/// Whether the sense table has been registered.
bool NpcGameFlowSenseTableRegistered();

}  // namespace zyn
