// The game's answer to a script's animation wait: layer 0 of the instance's layered player
// has played its clip to the end; an instance without a player has nothing to wait for.
#include "game/shell/scripts/GameScriptSequenceWorld.h"

#include <gtest/gtest.h>

#include "engine/anim/layered/LayeredInstances.h"
#include "engine/script/values/ScriptSequenceWorld.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

constexpr uint16_t kGraze = 7311;
constexpr uint32_t kBones = 3;

packer::AnimSetSource PlayedOnce() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kGraze;
  source.animations = {{kGraze, -1}};
  source.requests = {packer::AnimRequestSource::Row({kGraze}, zyn::kAnimPlayOnce)};
  return source;
}

TEST(GameScriptSequenceWorldTest, AnAnimationEndsWhenLayerZeroHasPlayedItsClip) {
  LoadedClip graze(RampClip(kGraze, kBones, 4, 1.0f));
  PlacedSet set(PlayedOnce());
  ChainSkeleton chain(kBones);
  InstanceWorld world;
  zyn::Instance& deer = world.Add(1);
  zyn::Instance& stone = world.Add(2);
  ASSERT_NE(zyn::CreateLayeredInstance(deer, *set.Set(), chain.segments.data(), kBones), nullptr);
  zyn::ScriptSequenceWorld& answers = zyn::GameSequenceWorld();

  EXPECT_FALSE(answers.AnimationLayerEnded(deer)) << "the clip has just started";
  EXPECT_TRUE(answers.AnimationLayerEnded(stone)) << "no player: nothing plays";
  for (int frame = 0; frame < 8 && !answers.AnimationLayerEnded(deer); ++frame) zyn::StepLayeredInstances(1.0f);
  EXPECT_TRUE(answers.AnimationLayerEnded(deer)) << "four keys, played once, end within eight frames";
  EXPECT_FALSE(answers.CurrentCinematic(nullptr).exists);
  zyn::ClearLayeredInstances();
}

}  // namespace
}  // namespace test
