// The game's birth set-up of an instance: the keyframe player an object without graph gets
// (its layer count, its standard layers, its default animation), the following of the mesh's
// model changes, the ballistic record's third vector, and the skin overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "game/components/SkinOverlay.h"
#include "game/components/families/GameInstanceAnimSetup.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace game_instance_setup_test {

using Log = std::vector<std::string>;

// Makes the overlays it is asked for (one at a time) and logs the asks.
class OverlayMaker final : public RenderNeighbour {
 public:
  // Hands out the address of the one overlay member, which is what SetSkinOverlayChannel later
  // compares against.
  SkinOverlay* CreateSkinOverlay(Instance&, uint32_t type, const uint8_t colours[4]) override {
    log.push_back("create type " + std::to_string(type) + " colours " + std::to_string(colours[0]) + " " +
                  std::to_string(colours[1]) + " " + std::to_string(colours[2]) + " " + std::to_string(colours[3]));
    return &overlay;
  }
  void DestroySkinOverlay(SkinOverlay*) override {}
  // Compares addresses, not contents, to tell the overlay made here from another. The value is cut
  // to an int for the text, so 9.0f logs as 9 and a fraction would be lost.
  void SetSkinOverlayChannel(SkinOverlay& made, uint32_t channel, int32_t slot, float value) override {
    log.push_back(std::string(&made == &overlay ? "ours" : "other") + " channel " + std::to_string(channel) + " slot " +
                  std::to_string(slot) + " value " + std::to_string(static_cast<int>(value)));
  }
  void StopEffects(Instance&, int32_t) override {}
  bool FindEffectFade(Instance&, float&) override { return false; }
  void SetEffectFade(Instance&, float) override {}

  SkinOverlay overlay;
  Log log;
};

class GameInstanceSetupTest : public testing::Test {
 protected:
  // A mesh table of the test's own, empty before and after, so the test runs alone or in any order.
  GameInstanceSetupTest() { MeshComponentTable().Construct("MeshComponentArray"); }
  ~GameInstanceSetupTest() override { MeshComponentTable().Construct("MeshComponentArray"); }
  // Numbers run upwards from 100, so the cases of one test each get an instance of their own. Only
  // the address of data is kept, so later changes to data are seen by the instance.
  Instance& Born(const ObjectData& data) {
    Instance& instance = scene_.world.Add(next_++);
    instance.objectData = &data;
    return instance;
  }

  ::test::FamilyScene scene_;
  OverlayMaker render_;
  // Declared after render_, so it is destroyed first and the slot lets go of the neighbour while
  // that still exists.
  ScopedService<RenderNeighbour> useRender_{RenderNeighbourSlot(), render_};
  uint32_t next_ = 100;
};

TEST(KeyframeLayerCountTest, TheAnimationFlagsChooseOneToFiveLayers) {
  struct Case {
    uint32_t flags;
    uint32_t layers;
  };
  // The combined rows show which flag wins. 0x1000 or 0x8 gives 5 even with 0x400 beside it; 0x400
  // and 0x800 together give 4. 0x10 alone gives 3 but yields to 0x400, so 0x400 | 0x10 gives 2.
  // 0x20 does not count and leaves the single layer.
  const Case cases[] = {
      {0x0, 1},           {0x10, 3},          {0x400, 2},   {0x800, 3},   {0x400 | 0x800, 4},
      {0x1000, 5},        {0x1000 | 0x400, 5}, {0x8, 5},     {0x8 | 0x400, 5}, {0x400 | 0x10, 2},
      {0x800 | 0x10, 3},  {0x20, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyframeLayerCount(c.flags), c.layers) << std::hex << c.flags;
  EXPECT_TRUE(WantsKeyframePlayer(false, 0));
  EXPECT_FALSE(WantsKeyframePlayer(true, 0x1000)) << "a graph without flag 0x8 gets no player";
  EXPECT_TRUE(WantsKeyframePlayer(true, 0x8));
}

TEST_F(GameInstanceSetupTest, AnObjectWithoutGraphGetsItsLayersSetUpAndPlaysItsDefaultRow) {
  struct Case {
    const char* name;
    bool graph;
    uint32_t animationFlags;
    uint32_t headerFlags;
    uint16_t defaultAnimation;
    bool hasPlayer;
    Log expected;
  };
  // Each expected log is the whole exchange in order: the creation with the layer count, the layer
  // set-up with the raw animation flags, then the play of the default row. The flags are logged in
  // decimal, so 0x400 | 0x800 shows as 1024 + 2048 = 3072 and 0x1000 as 4096. An empty log means
  // that the hook asked the player for nothing it logs.
  const Case cases[] = {
      {"no graph", false, 0x400 | 0x800, 0, 3, false, {"create 4", "set up 3072", "play 3 on 0"}},
      {"0xffff plays row 0", false, 0x1000, 0, kNoDefaultAnimation, false, {"create 5", "set up 4096", "play 0 on 0"}},
      {"graph", true, 0x1000, 0, 3, false, {}},
      {"graph and flag 0x8", true, 0x8, 0, 2, false, {"create 5", "set up 8", "play 2 on 0"}},
      {"layers not set up", false, 0x800, kObjectNoLayerSetUp, 1, false, {"create 3", "play 1 on 0"}},
      {"a player already", false, 0, 0, 1, true, {}},
  };
  for (const Case& c : cases) {
    ObjectData data;
    data.hasAnimationGraph = c.graph;
    data.animationFlags = c.animationFlags;
    data.headerFlags = c.headerFlags;
    data.defaultAnimation = c.defaultAnimation;
    // The cases share the scene's player, so its answer and its log are set afresh before each
    // birth.
    scene_.player.present = c.hasPlayer;
    scene_.player.log.clear();
    Instance& instance = Born(data);
    InstanceSetupHookEarly(instance);
    EXPECT_EQ(scene_.player.log, c.expected) << c.name;
    // The game flags are made in each case, also where no player is created.
    EXPECT_NE(instance.gameFlags, nullptr) << c.name;
  }
}

TEST_F(GameInstanceSetupTest, AModelChangeRetargetsTheFirstLayerOnlyWhenTheAnimationSetChanges) {
  ObjectData data;
  Instance& instance = Born(data);
  // The mesh has to exist before the early hook runs, since that is when the callback is put on
  // it.
  MeshComponent* mesh = MeshComponent::Create(instance);
  ASSERT_NE(mesh, nullptr);
  InstanceSetupHookEarly(instance);
  ASSERT_NE(mesh->modelChanged, nullptr) << "the early hook follows the mesh";
  EXPECT_EQ(mesh->modelChangedUserData, nullptr);
  ObjectModel first = {};
  ObjectModel sameSet = {};
  ObjectModel otherSet = {};
  // The flags value tells the animation sets apart here: 1 and 1 are one set, while 1 to 2 is a
  // change and logs "retarget 2".
  first.flags = sameSet.flags = 1;
  otherSet.flags = 2;
  // The early hook has already logged its own player set-up, which must not count as a reaction to
  // a model change.
  scene_.player.log.clear();
  mesh->modelChanged(&instance, &first, &sameSet, nullptr);
  EXPECT_EQ(scene_.player.log, Log{}) << "models sharing a set leave layer 0 as it is";
  mesh->modelChanged(&instance, &first, &otherSet, nullptr);
  EXPECT_EQ(scene_.player.log, Log{"retarget 2"});
  // The instance still points at data, so the new flag takes effect without another birth. The
  // call below goes from set 2 to set 1, which would be a change if the flag did not stop it.
  data.headerFlags = kObjectNoLayerSetUp;
  scene_.player.log.clear();
  OnMeshAnimDataChanged(instance, &otherSet, &first);
  EXPECT_EQ(scene_.player.log, Log{}) << "an object without layer set-up ignores model changes";
}

TEST_F(GameInstanceSetupTest, TheEndHookSetsTheBallisticVectorAndMakesTheOverlayTheObjectAsksFor) {
  ObjectData plain;
  Instance& without = Born(plain);
  BallisticComponent flight;
  without.ballistic = &flight;
  // Only the late hook runs on this instance, so the game data checked below does not depend on
  // the early one.
  InstanceSetupHookLate(without);
  EXPECT_EQ(flight.third.x, 640.0f);
  EXPECT_EQ(flight.third.y, 640.0f);
  EXPECT_EQ(flight.third.z, 640.0f);
  EXPECT_EQ(flight.third.w, 0.0f);
  ASSERT_NE(FindGameInstanceData(without), nullptr);
  EXPECT_EQ(FindGameInstanceData(without)->skinOverlay, nullptr);
  EXPECT_EQ(render_.log, Log{});
  SetSkinOverlayChannel(*FindGameInstanceData(without), 1, -1, 5.0f);
  EXPECT_EQ(render_.log, Log{}) << "no overlay: nothing to set";

  ObjectData tinted;
  tinted.skinOverlay = true;
  const uint8_t colours[4] = {10, 20, 30, 40};
  std::copy(std::begin(colours), std::end(colours), tinted.skinOverlayColour);
  Instance& with = Born(tinted);
  InstanceSetupHookLate(with);
  ASSERT_NE(FindGameInstanceData(with), nullptr);
  EXPECT_EQ(FindGameInstanceData(with)->skinOverlay, &render_.overlay);
  SetSkinOverlayChannel(*FindGameInstanceData(with), 2, 7, 9.0f);
  // The log was still empty before the second instance, so both entries belong to it. The channel,
  // slot and value arrive as they were passed in.
  EXPECT_EQ(render_.log, (Log{"create type 0 colours 10 20 30 40", "ours channel 2 slot 7 value 9"}));
  for (Instance* born : {&without, &with}) {
    // Detached before the removal because flight is a local of this test and not the instance's to
    // free.
    born->ballistic = nullptr;
    GetObjectComponent(born)->stateFlags |= ObjectComponent::kBeingRemoved;
    GameInstanceRemove(born, nullptr);
  }
}

}  // namespace game_instance_setup_test
}  // namespace zyn
