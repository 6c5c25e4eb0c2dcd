#pragma once
// The level's kill height where an instance stands: the one its current stream unit carries.
// Loose pieces that fall below it are lost to the level.
//
//   float floor;
//   if (zyn::LevelKillHeight(object, &floor) && piece.position.z < floor) ...

namespace zyn {

class Instance;

/// The kill height of the unit the instance is in now; false (height untouched) for an
/// instance without a stream component, in a unit not loaded or one that gives no kill height.
bool LevelKillHeight(const Instance& instance, float* height);

}  // namespace zyn
