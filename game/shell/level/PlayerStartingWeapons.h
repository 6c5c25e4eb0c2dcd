#pragma once
// At level start the local player picks up the weapons that lie at her feet: each is taken
// into her inventory and equipped in her hands, and a log line gives what she now carries.
//
//   zyn::TakeWeaponsAtPlayersFeet();   // the level load, after the level start

#include <cstdint>

namespace zyn {

/// How near (units, on the ground plane) a loose weapon must lie to be picked up.
inline constexpr float kPlayerPickUpReach = 2.0f;

/// Takes every loose carriable weapon within reach of player 0 (with an inventory) into her
/// inventory and hands; answers how many were taken.
uint32_t TakeWeaponsAtPlayersFeet();

}  // namespace zyn
