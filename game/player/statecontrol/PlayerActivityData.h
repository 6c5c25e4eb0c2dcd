#pragma once
// The player's activity record: one per player, owned by her PlayerStateControl, in which
// her activities keep what they carry from frame to frame. It is made zero-filled; fields are
// added by the activities that use them, and the melee-seize records follow at its end.
//
//   zyn::PlayerActivityData* data = player.stateControl->activityData;
//   if (data->interaction.entryIndex == zyn::PlayerInteractionRecord::kNoEntryIndex) ...   // none

#include <cstdint>
#include <memory>

#include "engine/anim/layered/AnimTarget.h"

#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/InteractionRecord.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/locomotion/SprintStamina.h"
#include "game/player/melee/HeldItem.h"
#include "game/player/melee/MotionTargetSetUp.h"
#include "game/player/melee/seize/SeizeRecords.h"
#include "game/player/script/PlayerTimedValue.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/RopePull.h"
#include "game/player/traversal/air/AirSteering.h"
#include "game/player/traversal/targets/GrabAttachState.h"
#include "game/player/traversal/targets/LedgeClimbOut.h"
#include "game/player/traversal/search/ProcessRetarget.h"
#include "game/player/traversal/targets/LedgeMeasureState.h"

namespace zyn {

struct PlayerActivityData {
  /// The interaction with an object, forced or chosen, that entry 273 runs and its exit or
  /// entry 276 ends; its entry index starts as none (game/player/handlers).
  PlayerInteractionRecord interaction;

  // Ledge movement and the shared traversal operations (game/player/handlers).
  BalanceState balance;       ///< controller 0's balance sway
  LedgeActivityState ledge;   ///< the ledge, shimmy and attach fields

  // The held item the shared-set conditions and activities read (game/player/melee).
  HeldItemBlock heldItem;
  BlendToTargetMove blendToTarget;  ///< the blend-to-target move of entry 102

  // The grapple and rope handlers' fields (game/player/grapple).
  GrappleActivityState grapple;
  RopePullRecord ropePull;  ///< the rope pull of entry 285

  // The places entry 32's kinds 686 and 688 end a motion at (game/player/melee).
  MotionTargetPair motionTargetPairs[2];
  /// Controller 0's sprint budget (entry 86, condition 164, "player_cansprint").
  SprintStamina sprint;
  /// Controller 0's air steering (entry 101).
  AirSteerRecord airSteer;
  /// Controller 0's in-air retarget (entry 85).
  RetargetRecord retarget;

  // Controller 0's ledge measures and move look-ahead (game/player/traversal).
  LedgeMeasureState ledgeMeasures;
  /// Entry 25's grab set-ups (game/player/traversal).
  GrabAttachState grabAttach;
  /// Advertisement controller 1 plays (entry 277): set once Enter started it.
  uint8_t advertiseStarted;
  /// What her script sets and reads of her state control: controller 0's byte (native 91,
  /// the negation of its argument) and the flag word whose bit 1 it reads (native 97); no
  /// activity reads the byte or sets the word yet.
  uint8_t scriptByte;
  uint32_t scriptFlags;
  /// The value her script times (native 96).
  PlayerTimedValue timedValue;

  /// Controller 0's ledge climb-out classification.
  LedgeClimbOutRecord ledgeClimbOut;

  /// Her seize participant and session (game/player/melee); kept last.
  SeizeRecord seize;
};

}  // namespace zyn
