// The turning machinery and the turning activities: the gate with its one-time bypass and
// its window, the delayed rate, the replicated permissions of a remote copy, the heading
// filter's reversal damping, the snaps and faces, the camera-yaw tracking and the dispatch of
// entry 123; and the handlers bound in controller 0's set.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/activities/movement/PlayerTurn.h"
#include "game/player/activities/movement/QuickTurn.h"
#include "game/player/activities/movement/TurningActivities.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/motion/FacingSteer.h"
#include "game/player/motion/TurnDriver.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace turning_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::StateHandler;
using zyn::Vector3;
namespace turn = zyn::PlayerTurn;

// Each test starts with the process-wide bypass closed.
class Turning : public ::testing::Test {
 protected:
  // Several tests call turn::SetUp, which opens the bypass for the whole process. Without the
  // reset on both sides, a test that ends before a gate call would hand an open gate to the next
  // one.
  void SetUp() override { turn::GateBypass() = 0; }
  void TearDown() override { turn::GateBypass() = 0; }
};

// Stands in for the network service through ScopedService. The replicated permissions and the yaw
// offset are scripted by the public fields below; the other overrides return fixed answers or do
// nothing.
class ScriptedNetwork final : public zyn::PlayerNetwork {
 public:
  bool IsOffline() override { return false; }
  bool IsHost() override { return false; }
  bool HasNetPlayer(zyn::Instance&) override { return false; }
  uint32_t PlayerInfoIndex(zyn::Instance&) override { return 0; }
  // Returning true says that replicated values exist, so the caller has to weigh both flags even
  // when they are false.
  bool ReplicatedTruths(zyn::Instance&, bool out[2]) override {
    out[0] = truth654;
    out[1] = truth655;
    return true;
  }
  bool ReplicatedGait(zyn::Instance&, uint8_t*) override { return false; }
  void SetReplicatedGait(zyn::Instance&, uint8_t) override {}
  void SendInputAction(zyn::Instance&) override {}
  bool LeaveMarkupRemotely(zyn::Instance&) override { return false; }
  void SendYawOffset(zyn::Instance&, int16_t offset) override { sent.push_back(offset); }
  // Hands a change over once: the first call after changed is set clears it and writes the offset.
  // Later calls return false and leave the caller's variable untouched, as the yaw offset test
  // relies on.
  bool TakeChangedYawOffset(zyn::Instance&, int16_t* offset) override {
    if (!changed) return false;
    changed = false;
    *offset = stored;
    return true;
  }
  zyn::NetInstance* FindNetPlayer(zyn::Instance&) override { return nullptr; }
  bool StepReplica(zyn::Instance&, float, zyn::Vector3*) override { return false; }
  void StepMaster(zyn::Instance&, float) override {}
  bool NamesNetPlayer(uint32_t) override { return false; }
  zyn::NetPlayerInfoFields* CreateNetPlayerInfo(zyn::PlayerInfo&, const uint32_t[2]) override { return nullptr; }
  void AddPlayerInfoListener(zyn::PlayerInfoEventListener*) override {}
  void RemovePlayerInfoListener(zyn::PlayerInfoEventListener*) override {}
  bool truth654 = false;
  bool truth655 = false;
  std::vector<int16_t> sent;
  bool changed = false;
  int16_t stored = 0;
};

TEST_F(Turning, TheActivitiesAreBoundInControllerZero) {
  // One entry's expected handlers; a null pointer means that the role must be unbound, which is
  // checked just as strictly as a bound one.
  struct Row {
    int32_t entry;
    StateHandler enter, resume, exit, update;
  };
  // Rows 112 and 113 share one exit although their enters and updates differ. Row 122 has an enter
  // alone, because the half turn is decided once and needs no update.
  const Row rows[] = {
      {107, &zyn::Turn_Relative_Enter, nullptr, nullptr, &zyn::Turn_Relative_Update},
      {108, &zyn::Turn_DesiredDir_Enter, &zyn::Turn_DesiredDir_Continue, nullptr, &zyn::Turn_DesiredDir_Update},
      {109, &zyn::Turn_DesiredDirOrNone_Enter, &zyn::Turn_DesiredDirOrNone_Continue, nullptr,
       &zyn::Turn_DesiredDirOrNone_Update},
      {110, &zyn::Turn_MoveDir_Enter, nullptr, nullptr, &zyn::Turn_MoveDir_Update},
      {111, &zyn::Turn_JumpDir_Enter, nullptr, &zyn::Turn_JumpDir_Exit, &zyn::Turn_JumpDir_Update},
      {112, &zyn::Turn_TargetDir_Enter, nullptr, &zyn::Turn_TargetDir_Exit, &zyn::Turn_TargetDir_Update},
      {113, &zyn::Turn_MeleeTargetDir_Enter, nullptr, &zyn::Turn_TargetDir_Exit, &zyn::Turn_MeleeTargetDir_Update},
      {114, &zyn::Turn_CameraDir_Enter, nullptr, nullptr, &zyn::Turn_CameraDir_Update},
      {115, &zyn::Turn_TargetMarkup_Enter, nullptr, nullptr, &zyn::Turn_TargetMarkup_Update},
      {119, &zyn::Turn_Downhill_Enter, nullptr, nullptr, &zyn::Turn_Downhill_Update},
      {120, &zyn::Turn_FaceWall_Enter, nullptr, nullptr, &zyn::Turn_FaceWall_Update},
      {121, &zyn::Turn_TargetDirIfTarget_Enter, nullptr, &zyn::Turn_TargetDirIfTarget_Exit,
       &zyn::Turn_TargetDirIfTarget_Update},
      {122, &zyn::Turn_180_Enter, nullptr, nullptr, nullptr},
      {123, &zyn::Turn_ByMode_Enter, &zyn::Turn_ByMode_Continue, &zyn::Turn_ByMode_Exit, &zyn::Turn_ByMode_Update},
      {172, &zyn::QuickTurn_Enter, nullptr, &zyn::QuickTurn_Exit, &zyn::QuickTurn_Update},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(BoundHandler(0, r.entry, Role::kEnter), r.enter) << r.entry;
    EXPECT_EQ(BoundHandler(0, r.entry, Role::kContinue), r.resume) << r.entry;
    EXPECT_EQ(BoundHandler(0, r.entry, Role::kExit), r.exit) << r.entry;
    EXPECT_EQ(BoundHandler(0, r.entry, Role::kUpdate), r.update) << r.entry;
    // The other three sets must leave these entries without an enter handler; their remaining
    // roles are not checked here.
    for (uint32_t set = 1; set < 4; ++set) EXPECT_EQ(BoundHandler(set, r.entry, Role::kEnter), nullptr) << r.entry;
  }
}

TEST_F(Turning, TheGateOpensOnceAfterASetUpAndKeepsItsWindow) {
  ActivityRig rig;
  // Entry 334 opens the window and entry 333 closes it. The start is inclusive and the end
  // exclusive: 4.0 turns and 10.0 does not.
  rig.SetFloat(333, 10.0f);
  rig.SetFloat(334, 4.0f);
  rig.sc->timeInState = 12.0f;  // past the window
  turn::SetUp(rig.sc, "Turn_Test");
  EXPECT_TRUE(turn::CanTurn(rig.sc));   // the bypass, once
  // Same state and time as the line above; the result differs because the first call used up the
  // bypass.
  EXPECT_FALSE(turn::CanTurn(rig.sc));
  struct Case {
    float t;
    bool open;
  };
  // The bypass is already spent here, so these results come from the window alone.
  for (const Case c : {Case{3.9f, false}, Case{4.0f, true}, Case{9.9f, true}, Case{10.0f, false}}) {
    rig.sc->timeInState = c.t;
    EXPECT_EQ(turn::CanTurn(rig.sc), c.open) << c.t;
  }
  // The bypass is one process-wide byte: opened by any set-up, closed by the next gate call.
  rig.sc->timeInState = 12.0f;
  turn::SetUp(rig.sc, "Turn_Test");
  EXPECT_EQ(turn::GateBypass(), 1);
  EXPECT_TRUE(turn::CanTurn(rig.sc));
  EXPECT_EQ(turn::GateBypass(), 0);
}

TEST_F(Turning, EntryThreeThirtyTwoAndTheAngleLimitCloseTheGate) {
  ActivityRig rig;
  // No set-up runs in this test and the fixture closed the bypass, so the gate's answer rests on
  // the entries alone.
  rig.SetBool(332, false);
  EXPECT_FALSE(turn::CanTurn(rig.sc));
  rig.SetBool(332, true);
  EXPECT_TRUE(turn::CanTurn(rig.sc));
  rig.SetFloat(335, 45.0f);
  // Entry 335 is in degrees while turnedAngle is in radians. The limit itself already closes the
  // gate: 44 of 45 degrees still turns, 45 does not.
  rig.sc->work.activity.turn.turnedAngle = 44.0f * zyn::kRadiansPerDegree;
  EXPECT_TRUE(turn::CanTurn(rig.sc));
  rig.sc->work.activity.turn.turnedAngle = 45.0f * zyn::kRadiansPerDegree;
  EXPECT_FALSE(turn::CanTurn(rig.sc));
}

TEST_F(Turning, TheRateIsGivenOnlyWithADelay) {
  {
    ActivityRig rig;
    rig.SetFloat(325, 90.0f);
    // A marker value that neither the set-up nor ApplyTurnRate would produce. Finding it unchanged
    // afterwards proves that without entry 327 neither of them wrote the rate, although entry 325
    // holds one.
    rig.player->facing.SetTurnRate(-1.0f);
    turn::SetUp(rig.sc, "Turn_Test");
    turn::ApplyTurnRate(rig.sc);
    EXPECT_EQ(rig.player->facing.GetTurnRates().x, -1.0f);
  }
  ActivityRig rig;
  rig.SetFloat(325, 90.0f);
  rig.SetFloat(327, 5.0f);
  turn::SetUp(rig.sc, "Turn_Test");
  // With a delay, the set-up itself freezes the turn, before any ApplyTurnRate call.
  EXPECT_EQ(rig.player->facing.GetTurnRates().x, turn::kFrozenRate);
  rig.sc->timeInState = 4.9f;
  turn::ApplyTurnRate(rig.sc);
  EXPECT_EQ(rig.player->facing.GetTurnRates().x, turn::kFrozenRate);
  // The delay's end is inclusive: at 4.9 the rate is still frozen, at 5.0 the 90 degrees of entry
  // 325 arrive, converted to radians.
  rig.sc->timeInState = 5.0f;
  turn::ApplyTurnRate(rig.sc);
  EXPECT_NEAR(rig.player->facing.GetTurnRates().x, 90.0f * zyn::kRadiansPerDegree, 1e-6f);
}

TEST_F(Turning, ARemoteCopyObeysItsReplicatedPermissions) {
  struct Case {
    uint32_t kind;
    bool b654, b655;
    bool turns;
  };
  // For a remote copy either flag alone forbids the turn. The local row sets both and still turns,
  // which shows that the flags are not consulted for her own player.
  const Case cases[] = {
      {zyn::Player::kControlRemote, false, false, true}, {zyn::Player::kControlRemote, true, false, false},
      {zyn::Player::kControlRemote, false, true, false}, {zyn::Player::kControlLocal, true, true, true},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    ScriptedNetwork net;
    net.truth654 = c.b654;
    net.truth655 = c.b655;
    // Declared after net, so it is destroyed first, while the object it refers to still exists.
    zyn::ScopedService<zyn::PlayerNetwork> use(zyn::PlayerNetworkSlot(), net);
    rig.player->controlKind = c.kind;
    EXPECT_EQ(turn::CanTurn(rig.sc), c.turns) << c.kind << c.b654 << c.b655;
    // Opens the bypass and asks again: it can override the window, but a remote copy that lacks
    // permission must stay refused.
    turn::SetUp(rig.sc, "Turn_Test");
    EXPECT_EQ(turn::CanTurn(rig.sc), c.turns) << "with the bypass";
  }
}

// Desired headings +0.3, -0.3, +0.3 a frame apart: the third is a reversal inside the window
// with a swing of at least the minimum; the damping decides what gets through.
TEST_F(Turning, TheFilterDampsRapidReversals) {
  struct Case {
    const char* what;
    int32_t countLimit;
    float damping;
    float heading;  // the filtered result of the third call
    float again;    // a second call in that frame
  };
  // The raw swing is from -0.3 to 0.3, that is 0.6. Damping 1 holds the previous -0.3, damping
  // 0.25 lets half the swing through and ends at 0, and a limit of 1 is not exceeded by this
  // reversal, so the heading passes whole.
  const Case cases[] = {
      {"count above the limit, damped to nothing", 0, 1.0f, -0.3f, -0.3f},
      {"count above the limit, damped by a quarter", 0, 0.25f, 0.0f, 0.0f},
      {"count not above the limit", 1, 1.0f, 0.3f, 0.3f},
  };
  for (const Case& c : cases) {
    ActivityRig rig({{zyn::PlayerRecordField::kTurnFilterWindow, 10.0f}});  // the reset's window
    rig.SetFloat(348, 10.0f);
    rig.SetFloat(349, 5.0f);
    rig.SetInt(350, c.countLimit);
    rig.SetFloat(351, c.damping);
    rig.clock.playMs = 10000;
    // The filter keeps its history in the state's turn record, so it has to be reset after the
    // clock is set and before the first heading.
    turn::ResetHeadingFilter(rig.sc);
    Vector3 result;
    for (float h : {0.3f, -0.3f, 0.3f}) {
      // 33 ms is about one frame at 30 frames a second, which keeps the three headings close
      // enough to count as rapid.
      rig.clock.playMs += 33;
      result = turn::FilterDesiredDirection(rig.sc, zyn::DirectionFromHeading(h), 1.0f, false);
    }
    // Wrapping makes -0.3 and its equivalent 2 pi - 0.3 compare alike, whichever form HeadingOf
    // returns.
    EXPECT_NEAR(zyn::WrapAnglePi(zyn::HeadingOf(result)), c.heading, 1e-5f) << c.what;
    // The damping may rotate the direction but must not shorten it.
    EXPECT_NEAR(result.Length(), 1.0f, 1e-5f) << c.what;
    // The clock has not moved. Asking again with the same heading must repeat the answer, so a
    // second caller in the frame neither counts another reversal nor moves the result further.
    const Vector3 again = turn::FilterDesiredDirection(rig.sc, zyn::DirectionFromHeading(0.3f), 1.0f, false);
    EXPECT_NEAR(zyn::WrapAnglePi(zyn::HeadingOf(again)), c.again, 1e-5f) << c.what;
  }
  // A light stick does not count a reversal (without the force flag).
  ActivityRig rig({{zyn::PlayerRecordField::kTurnFilterWindow, 10.0f}});
  rig.SetFloat(348, 10.0f);
  rig.SetFloat(349, 5.0f);
  // Limit 0 with damping 1 is the setting that held the heading at -0.3 above. With the stick at
  // 0.5 instead of 1 the same sequence now passes through to 0.3, and the reversal count stays at
  // zero.
  rig.SetInt(350, 0);
  rig.SetFloat(351, 1.0f);
  rig.clock.playMs = 10000;
  turn::ResetHeadingFilter(rig.sc);
  Vector3 result;
  for (float h : {0.3f, -0.3f, 0.3f}) {
    rig.clock.playMs += 33;
    result = turn::FilterDesiredDirection(rig.sc, zyn::DirectionFromHeading(h), 0.5f, false);
  }
  EXPECT_NEAR(zyn::WrapAnglePi(zyn::HeadingOf(result)), 0.3f, 1e-5f);
  EXPECT_EQ(rig.sc->work.activity.turn.reversalCount, 0u);
}

TEST_F(Turning, Turn180FacesExactlyAwayOnAPitchedInstance) {
  ActivityRig rig;
  // Pitch and roll are set as well as yaw, so the facing gets a vertical part. Adding half a turn
  // to the yaw alone would not give the exact opposite.
  rig.hero->rotation.x = 0.4f;
  rig.hero->rotation.y = -0.2f;
  rig.hero->rotation.z = 0.7f;
  zyn::Turn_180_Enter(rig.sc);
  // The model's forward is -y, so the instance's facing is that axis turned by its rotation. The
  // activity must deliver the negated vector in all three components, z included.
  const Vector3 forward = zyn::QuaternionRotate(rig.hero->GetRotationQuaternion(), {0.0f, -1.0f, 0.0f, 0.0f});
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kDirection);
  EXPECT_TRUE(Near(rig.player->facing.direction, {-forward.x, -forward.y, -forward.z, 0.0f}, 1e-6f));
  EXPECT_EQ(turn::GateBypass(), 0);  // the enter consumed it
}

TEST_F(Turning, TheJumpTurnsExitSnapsOnlyWhenTheHeadingDiffers) {
  ActivityRig rig;
  // One full turn more than 0.5. The exit must wrap the heading before comparing, or it would see
  // a difference of 2 pi and snap for nothing.
  rig.player->locomotion.grabLink.heading = 0.5f + 6.2831855f;
  // Taken from the wrap function rather than written as 0.5: adding and removing 2 pi in float may
  // lose the last bits, and the check below asks for exact equality.
  const float wrapped = zyn::WrapAnglePi(rig.player->locomotion.grabLink.heading);
  rig.hero->rotation.z = wrapped;
  zyn::Turn_JumpDir_Exit(rig.sc);
  EXPECT_EQ(rig.hero->rotation.z, wrapped);
  // Source vector 1 still being zero shows that the exit left no trace of a snap, which the
  // unchanged rotation alone could not tell.
  EXPECT_TRUE(rig.player->GetSourceVector(1).IsZero());
  rig.player->locomotion.grabLink.heading = 1.0f;
  zyn::Turn_JumpDir_Exit(rig.sc);
  EXPECT_NEAR(rig.hero->rotation.z, 1.0f, 1e-6f);
}

TEST_F(Turning, FacesOfTheLinkTheWallAndTheCamera) {
  ActivityRig rig;
  zyn::PlayerFacing& f = rig.player->facing;
  // The link point while the link is live; cleared once its owner is gone.
  ::test::MarkupDataBlock block({{0, 0, 0}, {4, 0, 0}}, 0);
  zyn::Markup markup = ::test::MarkupOver(block, 0x1);
  rig.player->locomotion.grabLink.markup = &markup;
  rig.player->locomotion.grabLink.point = {3.0f, 4.0f, 0.0f, 0.0f};
  zyn::Turn_TargetMarkup_Enter(rig.sc);
  EXPECT_EQ(f.mode, zyn::PlayerFacing::kPoint);
  EXPECT_TRUE(Near(f.point, {3.0f, 4.0f, 0.0f, 0.0f}));
  // An owner that resolves to no instance makes the link dead. The update checks this again on its
  // own, so the point set by the enter is dropped instead of being faced further.
  rig.player->locomotion.grabLink.owner = {77, 12345};
  zyn::Turn_TargetMarkup_Update(rig.sc);
  EXPECT_EQ(f.mode, zyn::PlayerFacing::kNone);
  // Away from the wall normal.
  rig.player->locomotion.wallNormal = {1.0f, 0.0f, 0.0f, 0.0f};
  zyn::Turn_FaceWall_Enter(rig.sc);
  EXPECT_EQ(f.mode, zyn::PlayerFacing::kHeading);
  // Compared as a direction, so it does not matter which of several equivalent angles was stored.
  EXPECT_TRUE(Near(zyn::DirectionFromHeading(f.heading), {-1.0f, 0.0f, 0.0f, 0.0f}));
  // The camera's view, flattened by entry 319.
  rig.camera.present = true;
  // Flattening drops z and leaves (0, 0.6, 0). The result must then be normalised to length 1,
  // hence (0, 1, 0) below.
  rig.camera.state.viewDirection = {0.0f, 0.6f, -0.8f, 0.0f};
  rig.SetInt(319, 1);
  zyn::Turn_CameraDir_Enter(rig.sc);
  EXPECT_TRUE(Near(f.direction, {0.0f, 1.0f, 0.0f, 0.0f}));
}

TEST_F(Turning, MoveDirFacesTheBodysMotion) {
  ActivityRig rig;
  // A speed of 2 along x must come out as a unit direction; the length of the velocity carries no
  // meaning for the facing.
  rig.SetBodyVelocity({2.0f, 0.0f, 0.0f, 0.0f});
  zyn::Turn_MoveDir_Enter(rig.sc);
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kDirection);
  EXPECT_TRUE(Near(rig.player->facing.direction, {1.0f, 0.0f, 0.0f, 0.0f}));
  // Only vertical motion: her own facing.
  rig.SetBodyVelocity({0.0f, 0.0f, -3.0f, 0.0f});
  // The displacement since the previous position is made vertical too, so neither the velocity nor
  // the movement offers a horizontal direction. The fallback is her own forward, (0, -1, 0) at
  // zero rotation.
  rig.hero->previousPosition = {rig.hero->position.x, rig.hero->position.y, rig.hero->position.z + 1.0f, 0.0f};
  zyn::Turn_MoveDir_Update(rig.sc);
  EXPECT_TRUE(Near(rig.player->facing.direction, {0.0f, -1.0f, 0.0f, 0.0f}));
}

TEST_F(Turning, DesiredDirectionFollowsTheStickOrHoldsWhenIdle) {
  ActivityRig rig;
  const Vector3 right = {1.0f, 0.0f, 0.0f, 0.0f};
  rig.Stick(1.0f, right);
  zyn::Turn_DesiredDir_Enter(rig.sc);
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kDirection);
  EXPECT_TRUE(Near(rig.player->facing.direction, right));
  // The direction is still passed, but at zero strength it must be ignored. The result is kHold,
  // not kNone: the facing is actively held.
  rig.Stick(0.0f, right);
  zyn::Turn_DesiredDirOrNone_Update(rig.sc);
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kHold);
}

// While she moves, the desired-direction turn faces her along the stick and her turn driver
// turns her the shorter way toward it at the state's rate (entry 325, degrees a frame): never
// more than the rate in a frame and never past the stick's heading.
TEST_F(Turning, TheDesiredDirectionTurnsHerTowardTheStickAtTheStatesRate) {
  constexpr float kRate = 12.0f;
  constexpr float kDegree = 0.017453292f;
  struct Case {
    const char* what;
    float facing, stick;  // degrees
    int frames;
    float expected;  // her heading after the frames, degrees
  };
  // The counts multiply out at 12 degrees a frame: 3 * 12 = 36, while 10 * 12 = 120 is stopped at
  // 90. From 170 to -170 the short way is 20 degrees across the back, so one frame gives 182,
  // which is -178. From -20 to 130 there are 150 degrees: 12 frames cover 144 and reach 124, and
  // the thirteenth turns just the last 6.
  const Case cases[] = {
      {"a quarter turn right, under way", 0.0f, 90.0f, 3, 36.0f},
      {"a quarter turn right, done and held", 0.0f, 90.0f, 10, 90.0f},
      {"a quarter turn left, under way", 0.0f, -90.0f, 4, -48.0f},
      {"less than a frame's turn", 0.0f, 5.0f, 1, 5.0f},
      {"already facing the stick", 30.0f, 30.0f, 2, 30.0f},
      {"the shorter way across the back", 170.0f, -170.0f, 1, -178.0f},
      {"most of a half turn", -20.0f, 130.0f, 12, 124.0f},
      {"most of a half turn, done", -20.0f, 130.0f, 13, 130.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActivityRig rig;
    rig.hero->rotation = {0.0f, 0.0f, c.facing * kDegree, 0};
    // Brings the player's own rotation state into line with the instance, so that the first frame
    // starts from the case's facing.
    rig.player->ResetRotation(rig.hero->rotation);
    rig.SetFloat(325, kRate);
    // The activity gives a rate only with a delay in entry 327, which is absent here. The rate
    // therefore has to be applied through the property handler, or the driver would not run at
    // entry 325's value.
    zyn::player_properties::FacingRates(rig.sc, rig.sc->Entry(325).value);
    rig.Stick(1.0f, zyn::DirectionFromHeading(c.stick * kDegree));
    for (int frame = 0; frame < c.frames; ++frame) {
      // Enter on the first frame and update on the later ones, so a case of one frame tests the
      // enter alone.
      if (frame == 0) {
        zyn::Turn_DesiredDir_Enter(rig.sc);
      } else {
        zyn::Turn_DesiredDir_Update(rig.sc);
      }
      const float before = rig.hero->rotation.z;
      // The order matters: the activity has just set the facing, this call passes it to the
      // driver, and Update then turns the instance by one frame. Steering before the activity
      // would follow the previous frame's facing.
      zyn::SteerTurnDriver(rig.player->facing, rig.player->turnDriver, *rig.hero);
      rig.player->turnDriver.Update(1.0f);
      // Checked on each frame, because a final heading alone would not reveal one step that was
      // too large followed by a smaller one. The wrap keeps a crossing of the back from reading as
      // nearly a full turn.
      EXPECT_LE(std::fabs(zyn::WrapAnglePi(rig.hero->rotation.z - before)), kRate * kDegree + 1e-4f) << frame;
    }
    EXPECT_NEAR(zyn::WrapAnglePi(rig.hero->rotation.z - c.expected * kDegree), 0.0f, 1e-3f)
        << rig.hero->rotation.z / kDegree;
  }
}

TEST_F(Turning, CameraYawTrackingByLimit) {
  struct Case {
    const char* what;
    float startRotation, cameraYaw;  // radians
    float limit;                     // radians
    bool clamp;
    int32_t result;
    float published;  // degrees
  };
  const float d = zyn::kRadiansPerDegree;
  // The published offset is the camera yaw minus the start rotation, turned into degrees: 0 - 40 =
  // -40. Results 0 and 1 name the side that passed the limit, 2 means within it and 4 that a limit
  // of zero sets none. Clamping cuts the published value to -30 but still reports 0.
  const Case cases[] = {
      {"no limit", 0.2f, 0.0f, 0.0f, false, 4, -0.2f * 57.2957763671875f},
      {"within", 10.0f * d, 0.0f, 30.0f * d, false, 2, -10.0f},
      {"left beyond", 40.0f * d, 0.0f, 30.0f * d, false, 0, -40.0f},
      {"right beyond", -40.0f * d, 0.0f, 30.0f * d, false, 1, 40.0f},
      {"left clamped", 40.0f * d, 0.0f, 30.0f * d, true, 0, -30.0f},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.SetBool(337, true);
    rig.sc->framesInState = 5;
    zyn::TurnRecord& t = rig.sc->work.activity.turn;
    // Written straight into the turn record, since no activity's enter runs here to capture the
    // starting angles.
    t.startRotation = c.startRotation;
    t.startCameraYaw = c.cameraYaw;
    EXPECT_EQ(turn::TrackCameraYawOffset(rig.sc, c.limit, c.clamp), c.result) << c.what;
    EXPECT_NEAR(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "player_camera_yawoffset_fromfirstaim").GetFloat(),
                c.published, 1e-3f)
        << c.what;
  }
  ActivityRig rig;
  // A fresh rig at frame 1, without entry 337, yields 3, a result distinct from the four in the
  // table.
  rig.sc->framesInState = 1;
  EXPECT_EQ(turn::TrackCameraYawOffset(rig.sc, 1.0f, false), 3);
}

TEST_F(Turning, EntryOneTwentyThreeDispatchesByTurnMode) {
  ActivityRig rig;
  zyn::Turn_ByMode_Enter(rig.sc);  // no mode: nothing
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kNone);
  // Entry 353 selects the activity. The rig starts out facing -y, so the half turn must give +y.
  rig.SetInt(353, 14);  // Turn_180
  zyn::Turn_ByMode_Enter(rig.sc);
  EXPECT_TRUE(Near(rig.player->facing.direction, {0.0f, 1.0f, 0.0f, 0.0f}));
  rig.SetInt(353, 3);  // the jump turn's exit snaps
  rig.player->locomotion.grabLink.heading = 0.25f;
  zyn::Turn_ByMode_Exit(rig.sc);
  EXPECT_NEAR(rig.hero->rotation.z, 0.25f, 1e-6f);
  rig.SetInt(353, 19);  // past the table: nothing
  // The half turn's direction is still set from above; without clearing it, the check for kNone
  // could not show that the two calls did nothing.
  rig.player->facing.Clear();
  zyn::Turn_ByMode_Enter(rig.sc);
  zyn::Turn_ByMode_Update(rig.sc);
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kNone);
}

// Her aim point lies 300 along the camera's view; a remote copy leaves the turn to its master.
TEST_F(Turning, TheTargetTurnFacesTheAimPointWithinItsAngle) {
  ActivityRig rig;
  rig.camera.present = true;
  rig.camera.state.viewDirection = {1.0f, 0.0f, 0.0f, 0.0f};
  rig.sc->framesInState = 5;
  zyn::Turn_TargetDir_Update(rig.sc);
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kPoint);
  EXPECT_TRUE(Near(rig.player->facing.point, {300.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(rig.player->combat->activityFlags & 1u, 1u);
  // Beyond entry 335's angle from her forward (0, -1, 0): the bit clears.
  rig.SetFloat(335, 60.0f);
  zyn::Turn_TargetDir_Update(rig.sc);
  EXPECT_EQ(rig.player->combat->activityFlags & 1u, 0u);
  zyn::Turn_TargetDir_Exit(rig.sc);
  // A remote copy.
  rig.ClearValue(335);
  rig.player->facing.Clear();
  rig.player->controlKind = zyn::Player::kControlRemote;
  zyn::Turn_TargetDir_Update(rig.sc);
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kNone);
}

TEST_F(Turning, TheRelativeTurnSpinsByItsDirection) {
  ActivityRig rig;
  rig.player->facing.SetSpinRecord({0.0f, 0.0f, 0.3f, 0.0f}, false);
  // Direction 1 turns the stored spin negative, 0.3 to -0.3, and leaves the flag at 0.
  rig.SetInt(323, 1);
  zyn::Turn_Relative_Enter(rig.sc);
  EXPECT_EQ(rig.player->facing.spin.z, -0.3f);
  EXPECT_EQ(rig.player->facing.spinFlag, 0);
  rig.ClearValue(323);
  zyn::Turn_Relative_Update(rig.sc);
  // The record was stored with the flag false, so the 1 was written by this update, which found no
  // direction in entry 323.
  EXPECT_EQ(rig.player->facing.spinFlag, 1);
}

// Where her turn is decided she sends her yaw offset while entry 656 asks; a remote copy
// takes a changed offset from its replicated player into the variable.
TEST_F(Turning, TheTargetTurnReplicatesHerYawOffset) {
  const auto yawOffset = [](ActivityRig& rig) {
    return zyn::VariableRef::MakeInstanceVariable(*rig.hero, "player_camera_yawoffset_fromfirstaim").GetFloat();
  };
  ActivityRig rig;
  ScriptedNetwork net;
  zyn::ScopedService<zyn::PlayerNetwork> use(zyn::PlayerNetworkSlot(), net);
  rig.camera.present = true;
  rig.sc->framesInState = 5;
  rig.sc->work.activity.turn.startRotation = 0.0f;
  rig.sc->work.activity.turn.startCameraYaw = -0.5f;  // her offset from the first aim: -28.6 degrees
  zyn::Turn_TargetDir_Update(rig.sc);
  EXPECT_TRUE(net.sent.empty()) << "entry 656 absent";
  rig.SetBool(656, true);
  zyn::Turn_TargetDir_Update(rig.sc);
  ASSERT_EQ(net.sent.size(), 1u);
  // The cast drops the fraction toward zero: -0.5 radians is -28.65 degrees, which is sent as -28,
  // not -29. The variable itself keeps the full value.
  EXPECT_EQ(net.sent[0], static_cast<int16_t>(yawOffset(rig)));
  EXPECT_EQ(net.sent[0], -28);
  // A remote copy neither turns nor sends; it takes the stored offset once it changed.
  rig.player->controlKind = zyn::Player::kControlRemote;
  rig.player->facing.Clear();
  zyn::Turn_TargetDir_Update(rig.sc);
  EXPECT_FLOAT_EQ(yawOffset(rig), -28.647888f) << "nothing changed yet";
  net.changed = true;
  net.stored = 12;
  zyn::Turn_TargetDir_Update(rig.sc);
  EXPECT_FLOAT_EQ(yawOffset(rig), 12.0f);
  // Still the one send from before: entry 656 remains set, yet a remote copy must not echo the
  // offset back.
  EXPECT_EQ(net.sent.size(), 1u);
  EXPECT_EQ(rig.player->facing.mode, zyn::PlayerFacing::kNone);
}

// Mode 3 signs the spin by where her last damage came from: the heading to its source against
// the hit angle the record kept (degrees); without a source, or without health, as stored.
TEST_F(Turning, TheRelativeTurnSpinsAwayFromHerLastDamage) {
  struct Case {
    const char* what;
    bool health;
    bool source;
    zyn::Vector3 sourceAt;  // she faces -y
    float hitAngle;
    float spin;
    uint8_t flag;
  };
  // The sign follows the source's heading minus the kept angle. Right is 90 - 0, positive, so 0.3;
  // left is -90 - 0, so -0.3; ahead is 0 - 30, so -0.3. Without a source the heading counts as 0,
  // and 0 - (-45) is positive again.
  const Case cases[] = {
      {"source to her right, hit kept at 0", true, true, {50, 0, 0, 0}, 0.0f, 0.3f, 0},
      {"source to her left, hit kept at 0", true, true, {-50, 0, 0, 0}, 0.0f, -0.3f, 0},
      {"source ahead, hit kept at 30", true, true, {0, -50, 0, 0}, 30.0f, -0.3f, 0},
      {"no source: the kept angle itself", true, false, {}, -45.0f, 0.3f, 0},
      {"no health component: unchanged", false, false, {}, 0.0f, -0.3f, 1},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    packer::ByteLayout layout;
    // Held outside the if block because the health component is created over this data, which must
    // stay alive until the component is removed at the end of the pass.
    std::unique_ptr<::test::PlacedLayout> placed;
    if (c.health) {
      zyn::HealthComponentArray().Construct("HealthComponentArray");
      packer::AppendHealthData(layout, {});
      placed = std::make_unique<::test::PlacedLayout>(layout);
      zyn::HealthComponent* health = zyn::CreateHealthComponent(*rig.hero, placed->As<zyn::HealthData>(0));
      ASSERT_NE(health, nullptr);
      health->lastDamage.hitAngles[0] = c.hitAngle;
      if (c.source) {
        zyn::Instance& source = rig.p.rig.world.Add(901);
        source.position = c.sourceAt;
        health->lastDamage.SetSourceInstance(&source);
      }
    }
    // At the origin with zero rotation, the source positions in the table can be read directly as
    // directions from her.
    rig.hero->position = {};
    rig.hero->rotation.z = 0.0f;
    // Stored as -0.3 with the flag set. A row that expects -0.3 would pass on the spin alone even
    // if nothing had run; the flag, 0 when the sign was decided and 1 when not, tells the two
    // apart.
    rig.player->facing.SetSpinRecord({0.0f, 0.0f, -0.3f, 0.0f}, true);
    rig.SetInt(323, 3);
    zyn::Turn_Relative_Enter(rig.sc);
    EXPECT_FLOAT_EQ(rig.player->facing.spin.z, c.spin) << c.what;
    EXPECT_EQ(rig.player->facing.spinFlag, c.flag) << c.what;
    // Components are removed before the data, the layout and the rig go out of scope, and the next
    // row constructs the array anew.
    if (c.health) zyn::HealthComponentArray().RemoveAll();
  }
}

}  // namespace turning_test
