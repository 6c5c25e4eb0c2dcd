// The start-up gives the first two animation layers of the player's instance fifteen
// channels each, of which layer 0 uses eight.
#include <gtest/gtest.h>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace player_start_up_test {

constexpr uint16_t kIdle = 4101;
constexpr uint32_t kBones = 3;

// The one clip is both the default and the target of the only request row, so the set refers to no
// other animation.
packer::AnimSetSource Idle() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayOnce)};
  return source;
}

TEST(PlayerStartUpTest, TheFirstTwoLayersHoldFifteenChannelsAndLayerZeroUsesEight) {
  LoadedClip idle(RampClip(kIdle, kBones, 4, 1.0f));
  PlacedSet set(Idle());
  ChainSkeleton chain(kBones);
  InstanceWorld world;
  zyn::Instance& hero = world.Add(1);
  // Three layers are needed because the last check reads layer 2. The bone count must match the
  // chain's and the clip's.
  zyn::AnimComponent* animation = zyn::CreateLayeredInstance(hero, *set.Set(), chain.segments.data(), kBones, 3);
  ASSERT_NE(animation, nullptr);
  zyn::GetPlayerList().Clear();
  ASSERT_NE(zyn::PlayerCreation(&hero), nullptr);

  // The size is the number of channels held and ChannelCount the number in use, so layer 0 may
  // report 15 and 8 together.
  EXPECT_EQ(animation->GetLayer(0)->channels.size(), 15u);
  EXPECT_EQ(animation->GetLayer(0)->ChannelCount(), 8u);
  EXPECT_EQ(animation->GetLayer(1)->channels.size(), 15u);
  EXPECT_EQ(animation->GetLayer(1)->ChannelCount(), 15u);
  EXPECT_LT(animation->GetLayer(2)->channels.size(), 15u) << "the third layer is left as it was";

  // The list is shared between tests while hero belongs to the local world, so it is emptied
  // before that world goes.
  zyn::GetPlayerList().Clear();
  zyn::ClearLayeredInstances();
}

// An instance without a layered player starts up all the same.
TEST(PlayerStartUpTest, AnInstanceWithoutAnimationStartsUp) {
  // No layered instance is created for hero here, so the start-up must cope with finding no
  // animation component.
  InstanceWorld world;
  zyn::Instance& hero = world.Add(2);
  zyn::GetPlayerList().Clear();
  EXPECT_NE(zyn::PlayerCreation(&hero), nullptr);
  zyn::GetPlayerList().Clear();
}

}  // namespace player_start_up_test
}  // namespace test
