// The player's swim world as the game installs it: the water volume whose box holds her below
// its surface, with its flags, level, reference height and her depth below it; her bone matrices; the air meter in
// the game values with notification; and a sound that plays on her and follows her.
#include "game/shell/objectmodel/GamePlayerSwimWorld.h"

#include <gtest/gtest.h>

#include "engine/core/variables/GameValues.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/sound/SoundComponent.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace game_player_swim_world {

constexpr uint32_t kSplash = 5310;  // plays 10 s
constexpr float kLevel = 200.0f;
constexpr uint32_t kFastWater = PlayerSwimWorld::kFastWaterFlag;

// The callback is a plain function pointer and can carry no test state, so the value it receives
// is kept here. The air meter is never set to -1, so finding -1 means the callback did not run.
float g_notified = -1.0f;
void RecordAirMeter(float value) { g_notified = value; }

// One instance, pool, carries the water volume and the other, hero, is the swimmer. The volume
// array, the sound component array, the game value and its callback outlive a test, so the
// constructor sets up what it needs and the destructor puts them back to empty.
class GamePlayerSwimWorldTest : public SoundPlayTest {
 protected:
  GamePlayerSwimWorldTest() {
    SoundComponentArray().Construct("SoundComponentArray");
    packer::SoundResourceWriter splash(kSplash);
    Place(kSplash, splash.Finish(splash.Silence(10.0f)));
    InitWaterVolumeArray();
    volume = AddWaterVolume(pool, 0.0f);
    volume->level = kLevel;
    // The box runs from -500 to 500 across and from 0 to 200 in height (100 - 100 to 100 + 100),
    // so its top lies exactly at kLevel. A point above the surface is therefore also above the
    // box.
    volume->boxCentre = {0, 0, 100, 0};
    volume->boxHalfExtents = {500, 500, 100, 0};
    volume->data.flags66 = kFastWater;
  }
  ~GamePlayerSwimWorldTest() override {
    RemoveWaterVolume(pool);
    InitWaterVolumeArray();
    // The callback goes before the value is reset, so the reset to 0 cannot reach RecordAirMeter.
    SetGameValueCallback(PlayerSwimWorld::kAirMeterSlot, nullptr);
    SetGameValue(PlayerSwimWorld::kAirMeterSlot, 0.0f, false);
    // This body runs before the members are destroyed, so hero still exists, but a test body's
    // local matrices are already gone. The component is left with no matrices and a count of 0.
    if (TransformComponent* transform = TransformComponent::Of(&hero)) {
      transform->current = nullptr;
      transform->matrixCount = 0;
    }
    SoundComponentArray().Construct("SoundComponentArray");
  }

  // The world is declared before pool and hero because both refer to instances it adds.
  PlayerSwimWorld& water = GamePlayerSwimWorld();
  ::test::InstanceWorld world;
  Instance& pool = world.Add(600);
  Instance& hero = world.Add(601);
  WaterVolume* volume = nullptr;
};

TEST_F(GamePlayerSwimWorldTest, SheIsInTheVolumeWhoseBoxHoldsHerBelowItsSurface) {
  struct Case {
    Vector3 at;
    bool inside;
    const char* why;
  };
  // At height 150 she is 200 - 150 = 50 deep. At 200 the depth is 0 yet she still counts as
  // inside, so a depth of 0 alone does not tell her from someone out of the water.
  const Case cases[] = {
      {{10, -20, 150, 0}, true, "in the box, below the level"},
      {{10, -20, kLevel, 0}, true, "at the surface"},
      {{10, -20, 250, 0}, false, "above the surface"},
      {{600, 0, 150, 0}, false, "beside the box"},
      {{0, 0, -10, 0}, false, "below the box"},
  };
  for (const Case& c : cases) {
    hero.position = c.at;
    EXPECT_EQ(water.WaterVolumeOf(hero), c.inside ? &pool : nullptr) << c.why;
    // Out of the water the reference height is her own height: 250 for the case above the surface,
    // not the level of 200.
    EXPECT_EQ(water.ReferenceHeight(hero), c.inside ? kLevel : c.at.z) << c.why;
    const PlayerImmersion immersion = water.Immersion(hero);
    const float depth = c.inside ? kLevel - c.at.z : 0.0f;
    EXPECT_EQ(immersion.depthA, depth) << c.why;
    EXPECT_EQ(immersion.depthB, depth) << c.why;
    EXPECT_EQ(immersion.flags, 0u) << c.why;
  }
  EXPECT_EQ(water.WaterFlags(pool), kFastWater);
  WaterSurfaceSample sample;
  ASSERT_TRUE(water.SurfaceAt(pool, {0, 0, 0, 0}, &sample));
  EXPECT_EQ(sample.baseHeight, kLevel);
  EXPECT_EQ(sample.waveHeight, 0.0f) << "the volume holds no waves";
  EXPECT_FALSE(water.SurfaceAt(hero, {0, 0, 0, 0}, &sample)) << "not a water volume";
  EXPECT_EQ(water.WaterFlags(hero), 0u);

  // The point at height 150 lay inside the old box, so only the emptied half extents can make the
  // answer null.
  volume->boxHalfExtents = {};
  hero.position = {0, 0, 150, 0};
  EXPECT_EQ(water.WaterVolumeOf(hero), nullptr) << "a volume without a box holds nobody";
}

TEST_F(GamePlayerSwimWorldTest, HerBonesAreHerTransformsMatrices) {
  Matrix bone;
  EXPECT_FALSE(water.BoneMatrix(hero, 0, &bone)) << "no transform";
  TransformComponent* transform = TransformComponent::Create(hero);
  ASSERT_NE(transform, nullptr);
  Matrix bones[2] = {};
  // Both entries are zero in the first matrix, so reading them back proves that index 1 was used
  // and not index 0.
  bones[1].m[3][2] = 140.0f;
  bones[1].m[2][0] = 1.0f;
  transform->SetMatrices(bones, 2);
  ASSERT_TRUE(water.BoneMatrix(hero, 1, &bone));
  EXPECT_EQ(bone.m[3][2], 140.0f);
  EXPECT_EQ(bone.m[2][0], 1.0f);
  EXPECT_FALSE(water.BoneMatrix(hero, 2, &bone)) << "beyond her bones";
  EXPECT_FALSE(water.BoneMatrix(hero, -1, &bone)) << "a negative bone names none";
}

TEST_F(GamePlayerSwimWorldTest, TheAirMeterIsAGameValueWrittenWithNotification) {
  // The variable keeps its value from one test to the next, so it is reset before the callback is
  // installed.
  g_notified = -1.0f;
  ASSERT_TRUE(SetGameValueCallback(PlayerSwimWorld::kAirMeterSlot, &RecordAirMeter));
  water.SetGlobalValue(PlayerSwimWorld::kAirMeterSlot, 40.0f);
  EXPECT_EQ(GetGameValue(PlayerSwimWorld::kAirMeterSlot), 40.0f);
  EXPECT_EQ(g_notified, 40.0f);
}

TEST_F(GamePlayerSwimWorldTest, ASoundPlaysOnHerAndFollowsHer) {
  // The sound without data has to come first. Once kSplash has played she has a sound component,
  // and a null check could no longer show that the failed sound made none.
  water.PlaySound(hero, kSplash + 1);
  EXPECT_EQ(GetSoundComponent(&hero), nullptr) << "a sound without data plays nothing";
  water.PlaySound(hero, kSplash);
  SoundComponent* sounds = GetSoundComponent(&hero);
  ASSERT_NE(sounds, nullptr) << "her sound component is made for it";
  ASSERT_NE(sounds->FirstTracked(), nullptr);
  EXPECT_NE(sounds->FirstTracked()->handle.Get(), nullptr);
}

}  // namespace game_player_swim_world
}  // namespace zyn::test
