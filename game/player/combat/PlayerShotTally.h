#pragma once
// What the players fired over the run, for the main job's closing lines: the shot requests
// they made of a weapon in hand (each one a use of the weapon) and the shots the weapons
// counted for them (a shot that uses up the last of an ammunition announces the depletion
// instead and is not counted).
//
//   ++zyn::PlayerShotsCounted();   // the weapon's statistics step for a player holder

#include <cstdint>

namespace zyn {

/// Shot requests a player made since the start (`Player::BuildShotRequest` that filled one).
uint64_t& PlayerShotRequests();
/// Shots the weapons counted for a player holder since the start.
uint64_t& PlayerShotsCounted();

}  // namespace zyn
