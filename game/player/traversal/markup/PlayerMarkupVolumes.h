#pragma once
// The three box markups that move with the player (the grab, interaction and surround
// volumes, null until first made) and the nearby object she could interact with, ranked by
// its interaction record.
//
//   if (player.nearbyObject.markup != nullptr) ... player.nearbyObject.rank ...

namespace zyn {

class Instance;
struct Markup;

struct PlayerMarkupVolumes {
  Markup* grab = nullptr;
  Markup* interaction = nullptr;
  Markup* surround = nullptr;
};

struct PlayerNearbyObject {
  /// The rank value of no nearby object.
  static constexpr float kNoRank = -16384000.0f;

  Markup* markup = nullptr;
  Instance* owner = nullptr;
  float rank = kNoRank;  ///< the interaction record's first value
};

/// Stands in for the flag of her nearby object's data while set.
struct PlayerNearbyFlagOverride {
  bool set = false;
  bool value = false;
};

/// Gives the volumes back to the markup manager in force (those that are its pool records).
void ReleasePlayerMarkupVolumes(PlayerMarkupVolumes& volumes);

}  // namespace zyn
