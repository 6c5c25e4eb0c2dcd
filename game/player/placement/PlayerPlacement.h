#pragma once
// The player's post-physics placement (the player family's slot 4): after the physics step
// the ground tracker and the foot probe run, the player's move of the frame is carried into
// her segment matrices and her vertical offset, and her state control hears that the frame's
// physics is over ("evControlEOTProcess").
//
//   handlers.lateUpdate = &zyn::PlayerPostPhysics;   // PlayerFamily.cpp
//   zyn::RunFootProbe(player);                       // each foot: key 4 on touching, key 5 on leaving

#include <cstdint>

namespace zyn {

class Instance;
class Player;

/// The foot rays' query mask and length (downward from each foot bone).
inline constexpr uint32_t kFootRayMask = 0x20000041;
inline constexpr float kFootRayLength = 32.0f;
/// Foot effect keys: a foot touches the ground, a foot leaves it.
inline constexpr uint8_t kFootDownKey = 4;
inline constexpr uint8_t kFootUpKey = 5;
/// Placement moves of this squared length or less leave the segment matrices alone.
inline constexpr float kPlacementMoveEpsilonSquared = 0.01f;

/// Slot 4: the placement of an instance's player; nothing for an instance without one.
void PlayerPostPhysics(Instance* instance, void* frameTiming);
/// The placement of one player.
void RunPlayerPlacement(Player& player);
/// Each foot's ray down from its bone: a new touch plays the key-4 foot effects and sets the
/// foot's ground bit, a lost one plays key 5 and clears it. Off the ground (ground collision
/// off, or the skew-gravity cheat) she is detached and her posture bytes clear instead.
void RunFootProbe(Player& player);

}  // namespace zyn
