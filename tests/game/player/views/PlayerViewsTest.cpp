/*
 * Checks which render view each player draws in, where an indicator for a world point lands on her
 * screen, how network players fade near the camera's sight lines, and what happens as players
 * enter and leave the world. Recording services stand in the engine's slots and log their calls as
 * text or records, so the tests can compare both content and order. The player list is global and
 * is cleared around each fixture test. Logs are cleared just before the step under test, because
 * creating or listing a player may already have written to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/sensible/TargetComponentReads.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/senses/SenseTargetList.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/presentation/PlayerHudService.h"
#include "game/player/views/PlayerFading.h"
#include "game/player/views/PlayerViewRender.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace player_views_test {

using zyn::Player;
using zyn::Vector3;

// Records the view requests; projects every point to a scripted screen point.
class RecordingViewRender final : public zyn::PlayerViewRender {
 public:
  void ResetViews() override { calls.push_back("reset"); }
  void DropView(int32_t view) override { calls.push_back("drop " + std::to_string(view)); }
  void EnableView(int32_t view) override { calls.push_back("enable " + std::to_string(view)); }
  float GetNearPlane(int32_t) override { return nearPlane; }
  // The point is ignored and the scripted screen point returned, so a test chooses the projection
  // directly. The view asked for is kept to be checked afterwards.
  bool ProjectToView(Vector3* out, const Vector3&, int32_t view) override {
    projectedView = view;
    *out = screen;
    return true;
  }
  Vector3 ProjectToViewOffset(bool* visible, const Vector3&, int32_t, float) override {
    *visible = false;
    return {};
  }

  std::vector<std::string> calls;
  Vector3 screen = {256.0f, 224.0f, 100.0f, 0.0f};
  float nearPlane = 5.0f;
  int32_t projectedView = -1;
};

// Base of the view, indicator, fading and world-exit tests. The list is cleared at both ends so no
// player passes from one test to the next. Both clears run with the recorder in force, since the
// destructor's body runs before its members are destroyed.
class PlayerViewsTest : public testing::Test {
 protected:
  PlayerViewsTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
  }
  ~PlayerViewsTest() override { zyn::GetPlayerList().Clear(); }

  RecordingViewRender render;
  zyn::ScopedService<zyn::PlayerViewRender> useRender{zyn::PlayerViewRenderSlot(), render};
};

TEST_F(PlayerViewsTest, SetViewDropsTheOldViewAndEnablesTheNewOne) {
  Player player(nullptr);
  player.SetView(3);
  player.SetView(5);
  player.SetView(5);
  player.SetView(Player::kNoView);
  // From no view to 3 there is nothing to drop. Moving to 5 drops 3 first. Asking for 5 again
  // enables it again without a drop, and going to no view drops 5 and enables nothing.
  EXPECT_EQ(render.calls, (std::vector<std::string>{"enable 3", "drop 3", "enable 5", "enable 5", "drop 5"}));
  EXPECT_EQ(player.viewIndex, Player::kNoView);
}

TEST_F(PlayerViewsTest, AssigningViewsResetsTheRenderViewsOnlyWhenALocalPlayerCounts) {
  zyn::PlayerList& players = zyn::GetPlayerList();
  EXPECT_EQ(players.AssignViews(), -1);
  EXPECT_TRUE(render.calls.empty()) << "without a local player nothing changes";

  ::test::InstanceWorld world;
  zyn::Instance& dying = world.Add(7);
  // An instance on its way out makes its player not count, though she is still in the list.
  dying.flags |= zyn::Instance::kQueuedForRemoval;
  // No control kind is set: a new player already counts as local, which the last part of this test
  // relies on.
  Player* going = players.Append(new Player(nullptr));
  going->instance = &dying;
  render.calls.clear();
  EXPECT_EQ(players.AssignViews(), -1) << "a local player whose instance is being destroyed";
  EXPECT_TRUE(render.calls.empty());

  // Having no instance at all is not the same as having one queued for removal: this player
  // counts, and she gets view 0.
  going->instance = nullptr;
  render.calls.clear();
  EXPECT_EQ(players.AssignViews(), 1);
  EXPECT_EQ(render.calls, (std::vector<std::string>{"reset", "enable 0"}));
  EXPECT_EQ(going->viewIndex, 0);
}

TEST_F(PlayerViewsTest, ALocalPlayerLeavesHerViewWhenHerInstanceGoesAndARemoteOneChangesNoView) {
  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record;
  zyn::Instance& hero = world.Add(7);
  zyn::Instance& guest = world.Add(8);
  record.Attach(hero);
  record.Attach(guest);
  zyn::PlayerCreation(&hero);
  Player* visitor = zyn::PlayerCreation(&guest);
  ASSERT_NE(visitor, nullptr);
  // Creation made her an ordinary player. She is turned into a network player by hand, and her
  // view is taken away so that her removal has none to drop.
  visitor->controlKind = Player::kControlRemote;
  visitor->SetView(Player::kNoView);

  render.calls.clear();
  zyn::GetPlayerList().Remove(&guest);
  // The reset and enable come from the views being assigned again, with the hero keeping view 0.
  EXPECT_EQ(render.calls, (std::vector<std::string>{"reset", "enable 0"}))
      << "a network player drops no view; the views are only assigned again";

  render.calls.clear();

  zyn::GetPlayerList().Remove(&hero);
  // No reset follows the drop, because assigning views without a local player changes nothing.
  EXPECT_EQ(render.calls, (std::vector<std::string>{"drop 0"})) << "her view stops; no local player is left to take it";
}

// The indicator projection on the 512 x 448 screen, by the place the view puts the point.
class PlayerIndicatorTest : public PlayerViewsTest {
 protected:
  // The insets are set and the record attached before the test body constructs its player on this
  // instance.
  PlayerIndicatorTest() {
    record.Set<int16_t>(zyn::PlayerRecordField::kIndicatorInsetX, 16);
    record.Set<int16_t>(zyn::PlayerRecordField::kIndicatorInsetY, 32);
    record.Attach(hero);
  }

  ::test::InstanceWorld world;
  zyn::Instance& hero = world.Add(7);
  test_player::PlayerRecordBytes record;
};

TEST_F(PlayerIndicatorTest, OffsetsAndFlagsByWhereThePointProjects) {
  struct Case {
    const char* what;
    Vector3 screen;  // the view's projection: x, y on 512 x 448, z depth
    bool clamp;
    float x, y;
    bool inFront, onScreen;
  };
  // Right of the screen, nearer the side edge: x to 256, y scaled by 256 / |x| and the inset.
  const float sideY = 50.0f / 300.0f * 256.0f * (224.0f - 32.0f) / 224.0f;
  // Below the screen, nearer the bottom edge: y to 224, x scaled by 224 / |y| and the inset.
  const float bottomX = -100.0f / 400.0f * 224.0f * (256.0f - 16.0f) / 256.0f;
  // Offsets are taken from the centre (256, 224), so (556, 274) becomes (300, 50). Clamped, x goes
  // to 256 and y to 50 / 300 x 256 x 192 / 224, about 36.6. For the bottom edge, (-100, 400)
  // becomes (-52.5, 224). The inset scales the coordinate that runs along the edge, not the one
  // pinned to it. The corner itself counts as on screen. A depth equal to the near plane's 5 is
  // not in front, and a point behind has both offsets negated before it is pushed to the edge.
  const Case cases[] = {
      {"the centre", {256.0f, 224.0f, 100.0f, 0.0f}, true, 0.0f, 0.0f, true, true},
      {"the corner", {512.0f, 448.0f, 100.0f, 0.0f}, true, 256.0f, 224.0f, true, true},
      {"off screen, unclamped", {556.0f, 274.0f, 100.0f, 0.0f}, false, 300.0f, 50.0f, true, false},
      {"off to the right", {556.0f, 274.0f, 100.0f, 0.0f}, true, 256.0f, sideY, true, false},
      {"off the bottom", {156.0f, 624.0f, 100.0f, 0.0f}, true, bottomX, 224.0f, true, false},
      {"at the near plane", {256.0f, 224.0f, 5.0f, 0.0f}, false, 0.0f, 0.0f, false, false},
      {"behind, mirrored", {556.0f, 274.0f, -100.0f, 0.0f}, true, -256.0f, -sideY, false, false},
  };
  Player player(&hero);
  // Set directly and not through SetView, so no view is requested; the number just has to come
  // back in projectedView.
  player.viewIndex = 4;
  for (const Case& c : cases) {
    render.screen = c.screen;
    // Both flags start as the opposite of what is expected, so a call that failed to write them
    // would be caught.
    bool inFront = !c.inFront;
    bool onScreen = !c.onScreen;
    const Vector3 offset = player.ProjectToIndicator({1.0f, 2.0f, 3.0f, 0.0f}, &inFront, &onScreen, c.clamp);
    EXPECT_FLOAT_EQ(offset.x, c.x) << c.what;
    EXPECT_FLOAT_EQ(offset.y, c.y) << c.what;
    EXPECT_EQ(inFront, c.inFront) << c.what;
    EXPECT_EQ(onScreen, c.onScreen) << c.what;
  }
  EXPECT_EQ(render.projectedView, 4) << "her own view";
}

TEST_F(PlayerIndicatorTest, APointStraightBehindTheCentreStaysAtTheCentre) {
  // A zero offset has no direction to push along: it stays, rather than divide by zero.
  render.screen = {256.0f, 224.0f, -50.0f, 0.0f};
  Player player(&hero);
  bool inFront = true;
  // The on-screen flag is optional and may be null.
  const Vector3 offset = player.ProjectToIndicator({}, &inFront, nullptr, true);
  EXPECT_FALSE(inFront);
  // Mirroring a zero offset can give -0, which still compares equal to 0.
  EXPECT_EQ(offset.x, 0.0f);
  EXPECT_EQ(offset.y, 0.0f);
}

// Runs outside the fixture, so no recorder is installed, and the player has no instance. Both
// flags start true and must be written as false even though nothing was projected.
TEST(PlayerIndicatorLeastTest, WithoutAViewNothingProjects) {
  Player player(nullptr);
  bool inFront = true;
  bool onScreen = true;
  const Vector3 offset = player.ProjectToIndicator({0.0f, 500.0f, 0.0f, 0.0f}, &inFront, &onScreen, true);
  EXPECT_FALSE(inFront);
  EXPECT_FALSE(onScreen);
  EXPECT_EQ(offset.x, 0.0f);
  EXPECT_EQ(offset.y, 0.0f);
}

TEST(PlayerFadeRadiusTest, FrontAndBackTwentyFiveSideFifteen) {
  constexpr float kPi = 3.14159265f;
  struct Case {
    float camera, player, radius;
  };
  // The radius depends on how the two headings differ, modulo a half turn: facing the same way and
  // facing each other both give 25. At 45 degrees it is 20, midway between 15 and 25, where a
  // blend by the plain cosine would give about 22.1.
  const Case cases[] = {{0, 0, 25}, {kPi, 0, 25}, {0, kPi, 25}, {kPi / 2, 0, 15}, {0, kPi / 2, 15}, {kPi / 4, 0, 20}};
  for (const Case& c : cases) EXPECT_NEAR(zyn::FadeRadius(c.camera, c.player), c.radius, 1e-3f) << c.camera << " " << c.player;
}

// Records the opacities given; a cinematic plays when the test says.
class RecordingFade final : public zyn::PlayerFadeServices {
 public:
  bool IsCinematicActive() override { return cinematic; }
  // Keeps each call, so a test can tell an opacity that was sent from one that was merely
  // computed.
  void SetOpacity(zyn::Instance& instance, float opacity) override { given.push_back({&instance, opacity}); }
  struct Given {
    zyn::Instance* instance;
    float opacity;
  };
  std::vector<Given> given;
  bool cinematic = false;
};

// The local player stands 500 ahead of the camera, a network player 200 ahead, on the sight
// lines unless moved.
class PlayerFadingTest : public PlayerViewsTest {
 protected:
  // The camera is at y = -200, which gives the distances of 500 and 200. The fade works on the
  // player list, so both players have to be in it.
  PlayerFadingTest() {
    local.position = {0, 300, 0, 0};
    remote.position = {0, 0, 0, 0};
    zyn::GetPlayerList().Append(new Player(&local))->controlKind = Player::kControlLocal;
    other = zyn::GetPlayerList().Append(new Player(&remote));
    other->controlKind = Player::kControlRemote;
  }
  // Runs one fade pass with an empty log, so the log holds what this pass sent, and returns the
  // opacity the network player ended with.
  float Fade() {
    fade.given.clear();
    zyn::GetPlayerList().FadeRemotePlayers(camera);
    return other->fadeOpacity;
  }

  ::test::InstanceWorld world;
  zyn::Instance& local = world.Add(7);
  zyn::Instance& remote = world.Add(8);
  Player* other = nullptr;
  RecordingFade fade;
  zyn::ScopedService<zyn::PlayerFadeServices> useFade{zyn::PlayerFadeServicesSlot(), fade};
  // The two targets lie at the local player's place at heights 100 and 200, one sight line running
  // to each.
  zyn::PlayerFadeCamera camera{{0, -200, 100, 0}, {0, 1, 0, 0}, 0.0f, {{0, 300, 100, 0}, {0, 300, 200, 0}}};
};

TEST_F(PlayerFadingTest, OpacityByHowTheSightLineCrossesHerBody) {
  struct Case {
    const char* what;
    float lineX;          // the sight lines run this far to the side of her axis
    float heading;        // hers; the camera's is 0
    Vector3 cameraAt;
    float opacity;
  };
  // At 20 to the side, a body of radius 25 is still crossed: the chord is 2 x sqrt(625 - 400) = 30
  // out of 50, and 0.7 agrees with 1 - 0.5 x 30 / 50. With her side to the camera the radius is
  // 15, the line misses, and she stays solid. The camera inside her, 5 from her axis, agrees with
  // 0.5 + 0.5 x 5 / 25 = 0.6.
  const Case cases[] = {
      {"straight through, head on", 0, 0, {0, -200, 100, 0}, 0.5f},
      {"grazing at 20, seen from behind: radius 25", 20, 0, {20, -200, 100, 0}, 0.7f},
      {"grazing at 20, seen from the side: radius 15", 20, 1.5707964f, {20, -200, 100, 0}, 1.0f},
      {"the camera inside her", 0, 0, {5, 0, 100, 0}, 0.6f},
  };
  for (const Case& c : cases) {
    remote.rotation.z = c.heading;
    camera.position = c.cameraAt;
    // Camera and targets move sideways together in the grazing cases, which keeps the lines
    // parallel to y at that distance from her axis.
    camera.targets[0] = {c.lineX, 300, 100, 0};
    camera.targets[1] = {c.lineX, 300, 200, 0};
    EXPECT_NEAR(Fade(), c.opacity, 1e-5f) << c.what;
  }
}

TEST_F(PlayerFadingTest, OnlyChangesReachTheDrawableAndNearerPlayersAloneFade) {
  EXPECT_NEAR(Fade(), 0.5f, 1e-5f);
  // An assertion and not an expectation, because the next line indexes the entry.
  ASSERT_EQ(fade.given.size(), 1u) << "her drawable (she holds nothing)";
  EXPECT_EQ(fade.given[0].instance, &remote);
  Fade();
  EXPECT_TRUE(fade.given.empty()) << "unchanged: nothing given";

  fade.cinematic = true;
  EXPECT_EQ(Fade(), 1.0f) << "a cinematic: solid";
  fade.cinematic = false;
  // Faded again first, so that the return to 1 below is a change and has to reach the drawable.
  EXPECT_NEAR(Fade(), 0.5f, 1e-5f);
  // Now 600 from the camera against the local player's 500, although the sight line's direction
  // still points at her.
  remote.position = {0, 400, 0, 0};
  EXPECT_EQ(Fade(), 1.0f) << "farther from the camera than the local player";
  ASSERT_EQ(fade.given.size(), 1u);
  EXPECT_EQ(fade.given[0].opacity, 1.0f);
}

// Every instance is a target of all three senses, without target points.
class EveryoneATarget final : public zyn::TargetComponentReads {
 public:
  // Gives the same entry for whichever instance is asked about, so what the player senses is
  // decided by who has a sensible component.
  bool FindEntry(zyn::Instance&, int32_t, zyn::TargetEntry* out) override {
    *out = {1, {1, 1, 1}};
    return true;
  }
  float Priority(zyn::Instance&) override { return 0.0f; }
  bool AcceptsOwner(zyn::Instance&, zyn::Instance&) override { return true; }
  bool TestAlliance(zyn::Instance&, int32_t, uint32_t) override { return false; }
  uint32_t TargetPoints(zyn::Instance&, bool, zyn::TargetPointRecord*, uint32_t) override { return 0; }
};

TEST_F(PlayerViewsTest, ALocalPlayerEnteringTheWorldSensesTheSensibleInstancesThereAndTakesAView) {
  EveryoneATarget targets;
  zyn::ScopedService<zyn::TargetComponentReads> useTargets(zyn::TargetComponentReadsSlot(), targets);
  ::test::InstanceWorld world;
  static const uint32_t kSensibleBlock[16] = {};
  zyn::Instance& crate = world.Add(20);
  zyn::Instance& barrel = world.Add(21);
  world.Add(22);  // nothing to sense
  // The components exist before the player does, so her entry has to find what is already in the
  // world.
  zyn::CreateSensibleComponent(crate, kSensibleBlock);
  zyn::CreateSensibleComponent(barrel, kSensibleBlock);
  test_player::PlayerRecordBytes record;
  zyn::Instance& hero = world.Add(7);
  record.Attach(hero);
  Player* player = zyn::PlayerCreation(&hero);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->senses, nullptr);
  for (uint32_t sense = 0; sense < zyn::kSenseCount; ++sense) {
    std::vector<zyn::Instance*> sensed;
    // A sense keeps its targets in several bands, each a linked list, so all of them are gathered
    // before counting.
    player->senses->List(sense).ForEachList([&](zyn::SenseTargetBand& band) {
      for (zyn::SenseTargetNode* node = band.first; node != nullptr; node = node->next)
        sensed.push_back(zyn::GetInstance(node->entry.handle));
    });
    // Two entries, with both instances found below, means exactly these two and no duplicates:
    // neither the plain instance nor the hero herself is listed.
    EXPECT_EQ(sensed.size(), 2u) << sense;
    EXPECT_NE(std::find(sensed.begin(), sensed.end(), &crate), sensed.end()) << sense;
    EXPECT_NE(std::find(sensed.begin(), sensed.end(), &barrel), sensed.end()) << sense;
  }
  EXPECT_EQ(player->viewIndex, 0);
  // Cleared here and not left to the fixture, whose destructor runs after this test's local world
  // and target service are gone.
  zyn::GetPlayerList().Clear();
  zyn::RemoveSensibleComponent(crate);
  zyn::RemoveSensibleComponent(barrel);
}

// What the camera and the HUD are told of her, in order.
class WatchingCameraAndHud final : public zyn::PlayerCameraService, public zyn::PlayerHudService {
 public:
  // One object serves both slots, so camera and HUD calls share a single log and their order
  // relative to each other can be checked.
  void SetFreeMode(zyn::Instance&, bool) override {}
  bool GetView(zyn::Instance&, zyn::PlayerCameraView*) override { return false; }
  void BindView(zyn::Instance&, int32_t from, int32_t to) override {
    calls.push_back("bind " + std::to_string(from) + " " + std::to_string(to));
  }
  void RemoveCamera(zyn::Instance&) override { calls.push_back("remove camera"); }
  void SetPlayerMarkerState(zyn::Instance&, int32_t) override {}
  void SetWeaponSelectBlock(zyn::Instance&, bool) override {}
  void AddPlayer(zyn::Instance&) override { calls.push_back("hud add"); }
  void RemovePlayer(zyn::Instance&) override { calls.push_back("hud remove"); }

  std::vector<std::string> calls;
};

// The player info list is global as well, so it is released at both ends. On the way out that
// happens before the base fixture clears the player list.
class PlayerWorldExitTest : public PlayerViewsTest {
 protected:
  PlayerWorldExitTest() { zyn::GetPlayerInfoList().ReleaseAll(); }
  ~PlayerWorldExitTest() override { zyn::GetPlayerInfoList().ReleaseAll(); }

  WatchingCameraAndHud watcher;
  zyn::ScopedService<zyn::PlayerCameraService> useCamera{zyn::PlayerCameraServiceSlot(), watcher};
  zyn::ScopedService<zyn::PlayerHudService> useHud{zyn::PlayerHudServiceSlot(), watcher};
  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record;
};

TEST_F(PlayerWorldExitTest, ALocalPlayerLeavesHerRecordHerViewHerCameraAndTheHudAsSheIsRemoved) {
  zyn::PlayerInfo* info = nullptr;
  // Zero means the record was acquired. It is taken before the player is created, so that her
  // creation can attach her to it.
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
  zyn::Instance& hero = world.Add(7);
  record.Attach(hero);
  Player* player = zyn::PlayerCreation(&hero);
  ASSERT_NE(player, nullptr);
  // Searched for and not compared as a whole, since the entry may log other calls too.
  EXPECT_NE(std::find(watcher.calls.begin(), watcher.calls.end(), "hud add"), watcher.calls.end()) << "her entry";
  EXPECT_EQ(player->viewIndex, 0);
  EXPECT_EQ(info->player, player);

  watcher.calls.clear();
  render.calls.clear();
  zyn::GetPlayerList().Remove(&hero);
  // Her camera is bound away from view 0 before it is removed, and the HUD lets go of her last.
  EXPECT_EQ(watcher.calls, (std::vector<std::string>{"bind 0 10", "remove camera", "hud remove"}));
  ASSERT_FALSE(render.calls.empty());
  EXPECT_EQ(render.calls.front(), "drop 0") << "her view stops drawing";
  // The record outlives her and must not keep pointing at her. The checks after the removal go
  // through the logs and this record, not through the player pointer.
  EXPECT_EQ(info->player, nullptr);
}

TEST_F(PlayerWorldExitTest, ARemotePlayersRemovalLeavesTheCameraAndTheHudAlone) {
  zyn::Instance& rival = world.Add(8);
  Player* player = test_player::MakeListedPlayer(rival, record);
  // Made a network player before the log is cleared, so that the log covers her removal alone.
  player->controlKind = Player::kControlRemote;
  watcher.calls.clear();
  zyn::GetPlayerList().Remove(&rival);
  EXPECT_TRUE(watcher.calls.empty());
}

}  // namespace player_views_test
