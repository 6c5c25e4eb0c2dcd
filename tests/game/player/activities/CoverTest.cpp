// The cover activity: its binding; the crouch decision (cover-capable markups, forced crouch);
// the hand samples, edge reaches and cover point (odd frames only) and the 1000-unit distance
// without usable cover; the exploration cover's corner lean by side and link position and the
// step-into-lean probe; the multiplayer crouch permission and corner probe; a remote copy taking
// only the replicated flags; and the exit re-sending the multiplayer crouch unchanged.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/activities/markup/Cover.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/world/PlayerCoverWorld.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/SessionNetwork.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FacingMarkupManager.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace cover_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;

constexpr int8_t kCrouchCover = 12, kStandingCover = 13;

float AsFloat(int32_t v) { return std::bit_cast<float>(v); }

// Hands by call order (left, then right), replicated flags and corner answers as set.
class FakeCoverWorld final : public zyn::PlayerCoverWorld {
 public:
  bool HandPosition(zyn::Instance&, int32_t, Vector3* out) override {
    *out = hands[calls++ % 2];
    return true;
  }
  void SendCoverFlags(zyn::Instance&, const zyn::CoverFlags& flags) override { sent.push_back(flags); }
  bool ReplicatedCoverFlags(zyn::Instance&, zyn::CoverFlags* out) override {
    if (replicated) *out = remote;
    return replicated;
  }
  bool CrouchMpBlocked(zyn::Instance&) override { return blocked; }
  bool CornerBlocked(zyn::Instance&, int32_t, float) override { return cornerBlocked; }
  bool CornerProbe(zyn::Instance&, int32_t, const Vector3& point, const Vector3&) override {
    probes.push_back(point);
    return cornerFound;
  }
  Vector3 hands[2] = {{-20, -40, 0, 0}, {20, -40, 0, 0}};
  uint32_t calls = 0;
  bool replicated = false;
  zyn::CoverFlags remote;
  std::vector<zyn::CoverFlags> sent;
  bool blocked = false, cornerBlocked = false, cornerFound = false;
  std::vector<Vector3> probes;
};

// Offsets (5, 6, 7), behind-limits 5, lean angle 30, lean facings 60, corner probe 100 up.
const test_activities::Tuning kTuning = {
    {3940, 5.0f},  {3944, 5.0f},  {3948, AsFloat(5)}, {3952, AsFloat(6)}, {3956, AsFloat(7)},
    {4080, 30.0f}, {4092, AsFloat(100)}, {4096, 60.0f}, {4100, 60.0f},
};

// Her at the origin facing -y; the cover line at y = -50 from x = -100 to 100 (two segments),
// its frame's z axis pointing back at her (+y): facing it is facing in.
struct CoverRig {
  explicit CoverRig(int8_t type) : block({{-100, -50, 0}, {0, -50, 0}, {100, -50, 0}}, static_cast<uint8_t>(type)) {
    markup = test::MarkupOver(block, 0);
    zyn::MarkupLink& link = rig.player->locomotion.coverLink;
    link.markup = &markup;
    link.position = 0.5f;
    link.point = {50, -50, 10, 0};
    // Controller 3 is her first: entry 439 (the lean side) is read from it.
    rig.player->stateControl->controllers[3] = rig.sc;
  }
  ~CoverRig() {
    rig.player->locomotion.coverLink.markup = nullptr;
    rig.player->stateControl->controllers[3] = nullptr;
    rig.hero->netHandle = 0;
  }
  float F(const char* name) const { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).GetFloat(); }
  bool B(const char* name) const { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).GetBool(); }
  Vector3 V(const char* name) const {
    const zyn::Vector4 v = zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).GetVector();
    return {v.x, v.y, v.z, 0.0f};
  }
  void Set(const char* name, bool on) { zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).SetBool(on ? 1 : 0); }
  void InCover() { zyn::VariableRef::MakeInstanceVariable(*rig.hero, "player_cover_forced").SetInt(1); }
  void ProbeBit() { rig.player->combat->flags |= 1u << 11; }

  ActivityRig rig{kTuning};
  // Every segment of a cover markup faces +y (back at her).
  test_activities::FacingMarkupManager markups{{0.0f, 1.0f, 0.0f, 0.0f}};
  FakeCoverWorld world;
  zyn::ScopedService<zyn::PlayerCoverWorld> useWorld{zyn::PlayerCoverWorldSlot(), world};
  test::MarkupDataBlock block;
  zyn::Markup markup;
};

TEST(Cover, EntryOneSeventyNineIsBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 179, Role::kEnter), &zyn::Cover_Enter);
  EXPECT_EQ(BoundHandler(0, 179, Role::kContinue), &zyn::Cover_Continue);
  EXPECT_EQ(BoundHandler(0, 179, Role::kUpdate), &zyn::Cover_Update);
  EXPECT_EQ(BoundHandler(0, 179, Role::kExit), &zyn::Cover_Exit);
}

TEST(Cover, CrouchFollowsACoverCapableMarkupWhileInCover) {
  CoverRig c(kCrouchCover);
  ASSERT_NE(c.rig.player->combat, nullptr);
  c.InCover();
  zyn::Cover_Enter(c.rig.sc);
  EXPECT_TRUE(c.B("cover_crouch"));
  // A markup that is not cover-capable: the crouch drops and the distance reads 1000.
  c.block.Data().type = 0;
  c.rig.clock.frameCounter = 7;
  zyn::Cover_Update(c.rig.sc);
  EXPECT_FALSE(c.B("cover_crouch"));
  EXPECT_EQ(c.rig.player->coverTrack.crouchChangeFrame, 7u);
  EXPECT_FLOAT_EQ(c.F("coverdistance"), 1000.0f);
  EXPECT_EQ(c.rig.player->coverTrack.left.count, 0u);
  // Forced crouch switches it on even without cover.
  c.Set("force_cover_crouch", true);
  zyn::Cover_Update(c.rig.sc);
  EXPECT_TRUE(c.B("cover_crouch"));
}

TEST(Cover, OutOfCoverTheCrouchDrops) {
  CoverRig c(kCrouchCover);
  c.rig.player->cover.SetCrouchCover(true);
  zyn::Cover_Update(c.rig.sc);
  EXPECT_FALSE(c.B("cover_crouch"));
}

TEST(Cover, HandSamplesAndTheCoverPointOnOddFrames) {
  CoverRig c(kCrouchCover);
  c.InCover();
  c.rig.clock.frameCounter = 2;  // even: the samples only
  zyn::Cover_Enter(c.rig.sc);
  // The left hand's closest cover point (-20, -50, 0) plus the offset; the right mirrors it.
  EXPECT_TRUE(Near(c.V("coverpositionleft"), {-15, -44, 7, 0}));
  EXPECT_TRUE(Near(c.V("coverpositionright"), {15, -44, 7, 0}));
  EXPECT_FLOAT_EQ(c.F("coverdistance"), 0.0f);
  c.rig.clock.frameCounter = 3;
  zyn::Cover_Update(c.rig.sc);
  EXPECT_FLOAT_EQ(c.F("coverheight"), 10.0f);
  EXPECT_NEAR(c.F("coverdistance"), std::sqrt(5000.0f), 1e-3f);
  EXPECT_NEAR(std::fabs(c.F("coverangle")), 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(c.F("coverdistanceleft"), 10.0f);
  EXPECT_FLOAT_EQ(c.F("coverdistanceright"), 10.0f);
  // The left hand reaches 20 past the line (along her facing): beyond the 5-unit limit.
  c.world.hands[0] = {-20, -70, 0, 0};
  c.rig.clock.frameCounter = 5;
  zyn::Cover_Update(c.rig.sc);
  EXPECT_FLOAT_EQ(c.F("coverdistanceleft"), 0.0f);
  EXPECT_FLOAT_EQ(c.F("coverdistanceright"), 10.0f);
  // The histories average the three frames: the left x stays -15, its y moved by none.
  EXPECT_EQ(c.rig.player->coverTrack.left.count, 3u);
}

TEST(Cover, CornerLeanBySideAndLinkPosition) {
  struct Case {
    float position;
    bool side;
    bool lean;
  };
  const Case cases[] = {{0.5f, false, true},  {1.0f, false, false}, {0.004f, false, false},
                        {1.0f, true, true},   {0.5f, true, false},  {1.995f, true, false}};
  for (const Case& k : cases) {
    CoverRig c(kStandingCover);
    c.ProbeBit();
    c.rig.SetBool(439, k.side);
    c.rig.player->locomotion.coverLink.position = k.position;
    zyn::Cover_Enter(c.rig.sc);
    EXPECT_TRUE(c.rig.player->cover.IsStandingExplorationCover()) << k.position;
    EXPECT_EQ(c.B("cover_corner_lean"), k.lean) << k.position << " side " << k.side;
  }
  // Without the probe bit there is no lean, and forced crouch leaves exploration cover.
  CoverRig c(kStandingCover);
  zyn::Cover_Enter(c.rig.sc);
  EXPECT_TRUE(c.rig.player->cover.IsStandingExplorationCover());
  EXPECT_FALSE(c.B("cover_corner_lean"));
  c.Set("force_cover_crouch", true);
  c.rig.clock.frameCounter = 9;
  zyn::Cover_Update(c.rig.sc);
  EXPECT_FALSE(c.rig.player->cover.IsStandingExplorationCover());
  EXPECT_EQ(c.rig.player->coverTrack.explorationChangeFrame, 9u);
}

TEST(Cover, TheStepIntoLeanProbeFindsTheFloorBelowTheCorner) {
  test::RayWorld rays;
  rays.Settle();
  CoverRig c(kStandingCover);
  c.rig.camera.present = true;
  c.rig.camera.state.viewDirection = {0.0f, -1.0f, 0.0f, 0.0f};  // looking into the cover
  zyn::Cover_Enter(c.rig.sc);
  EXPECT_TRUE(c.B("player_step_into_corner_lean"));
  EXPECT_TRUE(Near(c.V("player_step_into_corner_lean_pos"), {0, -50, 0, 0}, 1e-2f));
  // Looking away from the cover: no probe, and the flag is cleared every frame.
  c.rig.camera.state.viewDirection = {0.0f, 1.0f, 0.0f, 0.0f};
  zyn::Cover_Update(c.rig.sc);
  EXPECT_FALSE(c.B("player_step_into_corner_lean"));
}

TEST(Cover, MultiplayerCrouchPermission) {
  struct Case {
    bool online, variable, allowed, stance, down, blocked, result;
  };
  const Case cases[] = {
      {false, true, true, false, false, false, false},  // offline
      {true, true, true, false, false, false, true},
      {true, false, true, false, true, false, true},    // the crouch button inverts it
      {true, true, true, false, true, false, false},
      {true, true, false, false, false, false, false},  // entry 681 false
      {true, true, true, true, false, false, false},    // entry 400 true
      {true, true, true, false, false, true, false},    // a grab target, ground class or weapon flag
  };
  for (const Case& k : cases) {
    CoverRig c(kCrouchCover);
    test::SessionNetwork online;
    zyn::LeastPlayerNetwork offline;
    zyn::ScopedService<zyn::PlayerNetwork> useNetwork(zyn::PlayerNetworkSlot(),
                                                      k.online ? static_cast<zyn::PlayerNetwork&>(online) : offline);
    c.Set("cover_crouch_mp", k.variable);
    c.rig.SetBool(681, k.allowed);
    c.rig.SetBool(400, k.stance);
    zyn::PlayerControlRecord crouch;
    crouch.flags = k.down ? zyn::PlayerControlRecord::kDown : 0;
    c.rig.controls.records[112] = crouch;
    c.world.blocked = k.blocked;
    EXPECT_EQ(zyn::Cover_CanCrouchMP(c.rig.sc), k.result)
        << k.online << k.variable << k.allowed << k.stance << k.down << k.blocked;
  }
}

TEST(Cover, MultiplayerCornerProbeSetsExplorationAndLean) {
  for (bool blocked : {false, true}) {
    CoverRig c(kCrouchCover);
    test::SessionNetwork online;
    zyn::ScopedService<zyn::PlayerNetwork> useNetwork(zyn::PlayerNetworkSlot(), online);
    c.InCover();
    c.ProbeBit();
    c.block.Data().type = 0;  // a plain markup keeps her crouch off
    c.world.cornerBlocked = blocked;
    c.world.cornerFound = true;
    zyn::Cover_Update(c.rig.sc);
    EXPECT_EQ(c.rig.player->cover.IsStandingExplorationCover(), !blocked);
    EXPECT_EQ(c.B("cover_corner_lean"), !blocked);
    EXPECT_EQ(c.world.probes.size(), blocked ? 0u : 1u);
  }
}

TEST(Cover, ARemoteCopyTakesOnlyTheReplicatedFlags) {
  CoverRig c(kCrouchCover);
  c.InCover();
  c.Set("force_cover_crouch", true);
  c.rig.hero->netHandle = 77;  // a copy: its replicated object is not the master here
  test::NetworkRole withNetPlayer;
  withNetPlayer.netPlayers = true;
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork(zyn::PlayerNetworkSlot(), withNetPlayer);
  c.world.replicated = true;
  c.world.remote = {true, false, true, false};
  zyn::Cover_Update(c.rig.sc);
  EXPECT_FALSE(c.B("cover_crouch"));  // no local decision despite the forced crouch
  EXPECT_TRUE(c.B("cover_crouch_mp"));
  EXPECT_TRUE(c.rig.player->cover.IsStandingExplorationCover());
  EXPECT_TRUE(c.B("cover_corner_lean"));
  EXPECT_TRUE(c.world.sent.empty());
}

TEST(Cover, ExitDropsTheCrouchAndResendsTheMultiplayerCrouchUnchanged) {
  CoverRig c(kCrouchCover);
  test::NetworkRole withNetPlayer;  // the master with a replicated player
  withNetPlayer.netPlayers = true;
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork(zyn::PlayerNetworkSlot(), withNetPlayer);
  c.world.replicated = true;
  c.rig.player->cover.SetCrouchMP(true);
  c.rig.player->cover.SetCrouchCover(true);
  c.Set("cameraleftshoulder", true);
  c.rig.clock.frameCounter = 11;
  zyn::Cover_Exit(c.rig.sc);
  EXPECT_FALSE(c.B("cover_crouch"));
  EXPECT_TRUE(c.B("cover_crouch_mp"));
  EXPECT_EQ(c.rig.player->coverTrack.crouchChangeFrame, 11u);
  ASSERT_EQ(c.world.sent.size(), 1u);
  EXPECT_FALSE(c.world.sent[0].standingExploration);
  EXPECT_FALSE(c.world.sent[0].crouch);
  EXPECT_TRUE(c.world.sent[0].crouchMp);
  EXPECT_TRUE(c.world.sent[0].leftShoulder);
}

}  // namespace cover_test
