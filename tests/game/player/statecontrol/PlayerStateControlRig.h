#pragma once
// A player born from a readable object source, on the state-control rig: her record is
// written by the packer and placed as loading leaves it; her PlayerStateControl is built with
// her and started at birth. The rig's clock, neighbours and owner side are in force.
//
//   test::PlayerStateControlRig rig(kSource);
//   zyn::PlayerStateControl& owner = rig.Owner();
//   rig.player->holdBytes[0] = 1; owner.Update(*rig.player);

#include <memory>

#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "tests/game/player/statecontrol/StateControlRig.h"
#include "tests/support/LowPlacedLayout.h"

namespace zyn {
class PlayerStateControl;
}

namespace test {

/// A player of two controllers, each in one still state: what tests of her state values and
/// of the merged entries read build on.
inline constexpr const char* kTwoStillControllers = R"(id 12
record player
control definition default=0 layer=0
control state
control   entries 3
control   transitions 0
control definition default=0 layer=1
control state
control   entries 3
control   transitions 0
)";

/// The packer's layout of an object source's record (a failed parse fails the test).
packer::ByteLayout PlayerRecordOf(const char* source);

class PlayerStateControlRig {
 public:
  /// `source` is an object source with a player record; a net handle makes her a replica.
  /// With `animated` her instance has an animated component before she is born.
  explicit PlayerStateControlRig(const char* source, uint32_t netHandle = 0, bool animated = false);
  /// A record already laid out (a test may have changed its bytes).
  explicit PlayerStateControlRig(const packer::ByteLayout& record, uint32_t netHandle = 0, bool animated = false);
  ~PlayerStateControlRig();
  PlayerStateControlRig(const PlayerStateControlRig&) = delete;
  PlayerStateControlRig& operator=(const PlayerStateControlRig&) = delete;

  zyn::PlayerStateControl& Owner() const;
  zyn::StateControl& Controller(uint32_t n) const;

  StateControlRig rig;
  std::unique_ptr<LowPlacedLayout> placed;
  zyn::ObjectData object;
  zyn::Instance* hero = nullptr;
  zyn::Player* player = nullptr;
  alignas(16) zyn::SkeletonSegment bones[2] = {};
};

}  // namespace test
