#pragma once
// What the player's senses may notice of an instance: hidden instances, disabled objects and
// the portable she carries herself are never sensed; any other instance is when its game
// flags mark it sensible. The centre of a sensed instance is where its transform stands. Her
// senses' sensible-instance set-up registers these callbacks.
//
//   if (zyn::PlayerSenseFilter(player, *other)) ... other may be sensed
//   zyn::Vector3 centre;
//   if (zyn::PlayerSenseCentre(*other, &centre) != 0) ...

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;

/// Bit of the game flag word that marks an instance the player's senses notice.
inline constexpr unsigned kSensibleGameFlag = 1u << 3;

/// False for a hidden drawable, a disabled object or the portable the player carries; else
/// whether the instance's game flags mark it sensible.
bool PlayerSenseFilter(const Player& player, const Instance& instance);

/// 1 with `out` the translation of the instance's current transform matrix, for a sensible
/// instance whose transform is not frozen and whose object is not disabled; else 0 and `out`
/// untouched.
unsigned PlayerSenseCentre(Instance& instance, Vector3* out);

}  // namespace zyn
