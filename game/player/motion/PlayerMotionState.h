#pragma once
// The player's per-frame motion bookkeeping: how much each numbered motion source turned and
// moved the player in the current game-clock frame, the source vectors of this frame and the
// last one, the single-player distance not yet counted, and the warp mark. The player's
// operations (Player::RotateBy, Player::MoveBy ...) keep it; nothing else writes it.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// Motion sources: 0 the turn driver, 1 integrated forces, 2 following a markup's owner,
/// 3 the ground snap; the others belong to the state control. Source vector 8 keeps the
/// velocity of the last vertical reset.
inline constexpr uint32_t kMotionSourceCount = 8;
inline constexpr uint32_t kSourceVectorCount = 9;
inline constexpr uint32_t kSourceTurnDriver = 0;
inline constexpr uint32_t kSourceForces = 1;
inline constexpr uint32_t kSourceMarkupOwner = 2;
inline constexpr uint32_t kSourceGroundSnap = 3;
/// Her animation: its root motion moves her; root-motion mode 2 gives it her turns.
inline constexpr uint32_t kSourceAnimation = 4;
inline constexpr uint32_t kSourceActionGraph = 6;  ///< moves and turns an action graph asks for
inline constexpr uint32_t kSourceVerticalReset = 8;

struct PlayerMotionState {
  // Rotations of the frame whose game clock is rotationStamp.
  uint32_t rotationStamp = 0;
  Euler rotationAtFrameStart = {};
  Euler rotationBySource[kMotionSourceCount] = {};
  Euler lastAppliedRotation = {};
  // Source vectors: this frame's (0-8) and the last frame's (0-7).
  Vector3 sourceVectors[kSourceVectorCount] = {};
  Vector3 previousSourceVectors[kMotionSourceCount] = {};
  // Translations of the frame whose game clock is translationStamp.
  uint32_t translationStamp = 0;
  Vector3 positionAtFrameStart = {};
  Vector3 translationBySource[kMotionSourceCount] = {};
  Vector3 lastWrittenPosition = {};
  float distanceRemainder = 0.0f;  ///< horizontal distance not yet counted in 100-unit steps
  bool skipSourceFilter = false;   ///< MoveBy applies no source filter
  bool moveToFilter = false;       ///< MoveTo applies its source filter
  // The warp mark of the warp-mark step.
  Vector3 warpPosition = {};
  Euler warpRotation = {};
};

}  // namespace zyn
