#pragma once
// The reaches a grab's animation target maps her offset to the grab point by, and the
// vertical blend's midpoint, as her ledge settings keep them per markup kind (the floats at
// bytes 24, 28, 32 and 36 of the block). The player record holds no ledge settings block yet,
// so the least source answers the same reaches for every markup; tests put in their own.
//
//   const zyn::GrabReaches r = zyn::GetPlayerGrabReaches().Reaches(*player, *ledge);

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;
struct Markup;

struct GrabReaches {
  float up;        ///< the offset z at the top of the vertical blend
  float down;      ///< the negative offset z at its bottom
  float side;      ///< the lateral offset of a full lateral blend
  float midpoint;  ///< the vertical blend of a zero offset
};

class PlayerGrabReaches {
 public:
  virtual ~PlayerGrabReaches() = default;
  /// The grab reaches of the markup's kind for the player.
  virtual GrabReaches Reaches(const Player& player, const Markup& markup) = 0;
};

/// Every grab reaches kDefaultReach units each way, its vertical blend centred.
class LeastPlayerGrabReaches final : public PlayerGrabReaches {
 public:
  static constexpr float kDefaultReach = 30.0f;
  static constexpr float kDefaultMidpoint = 0.5f;
  GrabReaches Reaches(const Player&, const Markup&) override {
    return {kDefaultReach, kDefaultReach, kDefaultReach, kDefaultMidpoint};
  }
};

ServiceSlot<PlayerGrabReaches>& PlayerGrabReachesSlot();
/// The source in force; never null.
inline PlayerGrabReaches& GetPlayerGrabReaches() { return PlayerGrabReachesSlot().Get(); }

}  // namespace zyn
