// The player at the end of a cinematic: moved to the explicit end placement as her own motion,
// or put back where she stood through her own placement, so her motion starts there too.
#include <gtest/gtest.h>

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/player/services/world/PlayerGroundQuery.h"
#include "tests/engine/cinematic/CinematicFixture.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace cinematic_placement_test {

using zyn::cinematic_test::CinematicFixture;

class CinematicPlayerPlacementTest : public CinematicFixture {
 protected:
  // A scene of one camera with the player's instance as its one actor.
  packer::CinematicSource PlayerScene() const {
    packer::CinematicSource source = zyn::cinematic_test::OneCamera({0.0f, 1.0f, 2.0f});
    packer::CinematicActorSource actor;
    actor.id = static_cast<int32_t>(rig.hero->uniqueId);
    actor.firstChannel = 16;
    source.actors.push_back(actor);
    const auto channels = static_cast<size_t>(packer::CinematicChannelCount(source));
    for (auto& frame : source.frames) frame.values.resize(channels, 0.0f);
    return source;
  }

  MotionRig rig;
};

TEST_F(CinematicPlayerPlacementTest, SheEndsAtTheEndPlacementOrWhereSheStood) {
  struct Case {
    const char* name;
    bool endPlacement;
    zyn::Vector3 want;
    float wantTurn;
  };
  const Case cases[] = {
      {"the end placement: moved and turned there", true, {10.0f, 20.0f, 0.5f, 0.0f}, 1.0f},
      {"restored: back where she stood", false, {1.0f, 2.0f, 3.0f, 0.0f}, 0.25f},
  };
  for (const Case& c : cases) {
    rig.player->ResetPosition({1.0f, 2.0f, 3.0f, 0.0f});
    rig.player->ResetRotation({0.0f, 0.0f, 0.25f, 0});
    zyn::CinematicSettings settings;
    settings.takeCamera = 0;
    zyn::CinematicHandlerImpl handler;
    handler.Attach(&stream, settings, 30);
    if (c.endPlacement) {
      const float offset[4] = {10.0f, 20.0f, 0.5f, 0.0f};
      const float rotation[4] = {0.0f, 0.0f, 1.0f, 0.0f};
      handler.SetEndPlacement(offset, rotation);
    }
    const std::vector<uint8_t> bytes = packer::WriteCinematic(PlayerScene());
    handler.TakeData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    handler.OnPlay();
    stream.position = 0.5f;
    handler.Update();
    ASSERT_EQ(handler.FindActor(*rig.hero), &handler.Scene().actors[0]) << c.name;
    rig.hero->position = {7.0f, 8.0f, 9.0f, 0.0f};  // where the scene leaves her
    handler.OnStop();
    EXPECT_FLOAT_EQ(rig.hero->position.x, c.want.x) << c.name;
    EXPECT_FLOAT_EQ(rig.hero->position.y, c.want.y) << c.name;
    EXPECT_FLOAT_EQ(rig.hero->position.z, c.want.z) << c.name;
    EXPECT_FLOAT_EQ(rig.hero->rotation.z, c.wantTurn) << c.name;
    if (!c.endPlacement) {
      EXPECT_FLOAT_EQ(rig.player->motion.positionAtFrameStart.x, 1.0f) << c.name << ": her motion starts there";
    }
  }
}

// Taken over, she lets go of what she was linked to, and her ground query starts afresh when
// the scene asks for it.
TEST_F(CinematicPlayerPlacementTest, SheLetsGoOfHerLinkAndHerTargetIsRefreshedWhenAsked) {
  struct Case {
    const char* name;
    uint8_t resetPlayerTarget;
    uint32_t wantAnswer;
  };
  const Case cases[] = {
      {"refreshed: her ground query asked again", 1, zyn::kNoGroundAnswer},
      {"not asked: her answer kept", 0, 5u},
  };
  zyn::ObjectData character;
  character.flagWord = zyn::ObjectData::kPlayerObject;
  rig.hero->objectData = &character;
  zyn::HierarchyComponent::Create(*rig.hero);
  uint32_t id = 90;
  for (const Case& c : cases) {
    zyn::Instance& platform = rig.world.Add(++id);
    zyn::HierarchyComponent::Create(platform);
    rig.player->LinkTo(&platform, 3, 1);
    ASSERT_EQ(rig.player->GetLinkedInstance(), &platform) << c.name;
    rig.player->groundAnswer = 5u;
    zyn::CinematicSettings settings;
    settings.takeCamera = 0;
    settings.resetPlayerTarget = c.resetPlayerTarget;
    const auto handler = PlayTo(PlayerScene(), settings, 0.5f);
    ASSERT_EQ(handler->FindActor(*rig.hero), &handler->Scene().actors[0]) << c.name;
    EXPECT_EQ(rig.player->GetLinkedInstance(), nullptr) << c.name;
    EXPECT_EQ(zyn::HierarchyComponent::Of(rig.hero)->parent, nullptr) << c.name;
    EXPECT_EQ(rig.player->groundAnswer, c.wantAnswer) << c.name;
    handler->OnStop();
  }
  rig.hero->objectData = nullptr;
  // The platforms' and her hierarchy records would otherwise outlive the test's instances.
  zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
}

}  // namespace cinematic_placement_test
}  // namespace test_player
