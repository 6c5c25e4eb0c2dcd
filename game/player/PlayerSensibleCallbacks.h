#pragma once
// What the player's senses may notice of an instance: hidden instances, disabled objects and
// the portable she carries herself are never sensed; any other instance is when its game
// flags mark it sensible. Her senses' sensible-instance set-up registers this filter.
//
//   if (zyn::PlayerSenseFilter(player, *other)) ... other may be sensed

namespace zyn {

class Instance;
class Player;

/// Bit of the game flag word that marks an instance the player's senses notice.
inline constexpr unsigned kSensibleGameFlag = 1u << 3;

/// False for a hidden drawable, a disabled object or the portable the player carries; else
/// whether the instance's game flags mark it sensible.
bool PlayerSenseFilter(const Player& player, const Instance& instance);

}  // namespace zyn
