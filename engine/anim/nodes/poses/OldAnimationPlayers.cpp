/*
 * Holds the service slot and its default, whose Evaluate answers false so the calling node adds no
 * pose; both are function-local statics, built on the first call.
 */
#include "engine/anim/nodes/poses/OldAnimationPlayers.h"

namespace zyn {

namespace {

class NoOldAnimationPlayers final : public OldAnimationPlayers {
 public:
  bool Attach(Instance*) override { return false; }
  void Advance(Instance*, float) override {}
  bool Evaluate(Instance*, AnimBoneTransform*, uint32_t, Vector4*, Vector4*) override { return false; }
};

}  // namespace

ServiceSlot<OldAnimationPlayers>& OldAnimationPlayersSlot() {
  static NoOldAnimationPlayers none;
  static ServiceSlot<OldAnimationPlayers> slot(none);
  return slot;
}

}  // namespace zyn
