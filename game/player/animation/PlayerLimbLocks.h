#pragma once
// The player's limb-lock definitions and the locks her animation set-up makes from them. The
// store owns the locks; Player::limbLocks lists them.
//
//   player.limbLockDefinitions = {definitions, count, extent};   // her object data's
//   player.SetupAnimation();                                     // makes the locks once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/ik/LimbLockController.h"
#include "game/player/animation/PlayerLimbLockDefinition.h"
#include "game/player/climb/LimbTargets.h"

namespace zyn {

/// Limb-lock kinds and callback kinds the set-up reads.
inline constexpr uint32_t kLimbLockKindFirstFoot = 6;
inline constexpr uint32_t kLimbLockKindSecondFoot = 7;
inline constexpr uint16_t kLimbLockIdFirstHand = 42;
inline constexpr uint16_t kLimbLockIdSecondHand = 43;
/// A lock of this callback kind locks without asking the player.
inline constexpr uint32_t kLimbLockCallbackUnchecked = 10;

/// Her definitions: the array, its count and the loaded data it lies in (her object data's,
/// Player::LoadLimbLockDefinitions; none without them).
struct PlayerLimbLockDefinitions {
  const PlayerLimbLockDefinition* items = nullptr;
  uint16_t count = 0;
  AnimDataExtent extent = {0, 0};
};

/// The locks her set-up made, with the pointer list Player::limbLocks shows.
struct PlayerLimbLockStore {
  std::vector<std::unique_ptr<GenericLimbLockController>> locks;
  std::vector<GenericLimbLockController*> list;
  /// The traversal target callbacks bound to locks of callback kinds 5-7 and 10.
  std::vector<std::unique_ptr<LimbTarget::Binding>> targets;
};

}  // namespace zyn
