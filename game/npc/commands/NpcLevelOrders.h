#pragma once
// What level logic switches on an NPC beyond its own steps: settings the action-graph NPC
// nodes write and the NPC's steps read. The NPC keeps one record (NpcComponent::levelOrders).
//
//   npc->levelOrders.holdFire = true;            // a turret stops firing
//   SetNpcPaused(*npc, true);                    // its native goals are masked, its plan ends

#include <cstdint>

#include "game/npc/InstanceHandleList.h"

class NpcComponent;
namespace zyn {
class Instance;
}

/// The distances level logic keeps an NPC at from its target, with three settings and a flag
/// that the movement code reads. Both distances 0: no offset.
struct NpcTargetOffset {
  float minimum = 0.0f;
  float maximum = 0.0f;
  float settings[3] = {0.0f, 0.0f, 0.0f};
  bool flag = false;
};

/// The NPC mover's neighbour repulsion as level logic set it: three values and two masks.
struct NpcRepulsion {
  float values[3] = {0.0f, 0.0f, 0.0f};
  uint16_t masks[2] = {0, 0};
  bool set = false;  ///< level logic gave values; false: the mover keeps its own
};

struct NpcLevelOrders {
  /// Values of `altRangedMode`.
  static constexpr int32_t kAltRangedDefault = -1;
  static constexpr int32_t kAltRangedOff = 0;
  static constexpr int32_t kAltRangedOn = 1;
  /// Values of `forcedMovementStyle`.
  static constexpr int32_t kNoForcedStyle = 0;

  bool altCoverSearches = false;
  int32_t altRangedMode = kAltRangedDefault;
  bool holdFire = false;
  bool paused = false;
  int32_t forcedMovementStyle = kNoForcedStyle;
  float forcedMovementSpeed = 1.0f;
  bool forcedMovementLock = false;
  bool movementMaskFlags[2] = {false, false};
  uint16_t movementMask = 0;
  float senseSetting = 0.0f;
  NpcRepulsion repulsion;
  NpcTargetOffset targetOffset;
  /// The forced combat target's interaction of the forcing kind tells the NPC to use it.
  bool forcedTargetInteraction = false;
  bool nextAttackFlag = false;
  /// Instances level logic makes this NPC aware of, beside the game-wide list.
  InstanceHandleList forcedAwareness;
  /// The flag level logic gives the use of an object it orders.
  bool useObjectFlag = false;
  /// Scripted puppet mode: on, and ended since it was last started.
  bool puppet = false;
  bool puppetEnded = false;
  /// Game milliseconds before which the NPC does not call for help again.
  uint32_t nextCallForHelpMs = 0;
  /// The instance level logic told the NPC to suppress, and when (game milliseconds).
  zyn::InstanceHandle suppressionTarget = {0, 0};
  uint32_t suppressionTargetTime = 0;
};

/// Pauses (resumes) the NPC: on a change its natively tested goals are masked (unmasked),
/// which ends its plan.
void SetNpcPaused(NpcComponent& npc, bool paused);
/// Level logic tells the NPC to suppress the target: it is kept with the time of the order.
void SetSuppressionTarget(NpcComponent& npc, const zyn::Instance& target);
