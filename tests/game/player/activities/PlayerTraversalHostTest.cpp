// The player's traversal host answers the search from her record: her controllers' entries
// and time in state, her target with her attachment, her pending markup, her velocities and
// stick, her crouch cover, and her authority by her network object and control; her
// prediction requests come from her object data by id.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "engine/world/markup/MarkupTraversal.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/network/PlayerLinkNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeLinkNetwork.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"
#include "tools/packer/objects/ObjectSources.h"

namespace player_traversal_host_test {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Vector3;

TEST(PlayerTraversalHost, AnswersFromHerRecord) {
  ActivityRig rig;
  zyn::TraversalHost& host = zyn::GetTraversalHost();
  zyn::Instance& her = *rig.hero;

  // Her first controller's entries and time in state.
  rig.SetFloat(119, 2.5f);
  rig.SetInt(155, 4);
  rig.SetBool(126, true);
  float f = 0.0f;
  int32_t i = 0;
  bool b = false;
  EXPECT_TRUE(host.EntryFloat(her, 0, 119, &f));
  EXPECT_TRUE(host.EntryInt(her, 0, 155, &i));
  EXPECT_TRUE(host.EntryBool(her, 0, 126, &b));
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(i, 4);
  EXPECT_TRUE(b);
  EXPECT_FALSE(host.EntryFloat(her, 0, 120, &f));  // no value
  rig.sc->timeInState = 7.0f;
  EXPECT_EQ(host.TimeInState(her), 7.0f);
  // Frames since her timing stamp leave out the time that ran slowed; the clock wraps.
  rig.sc->work.slowMotionStart = rig.clock.playMs - 2000;
  rig.sc->work.slowMotionAccumulator = 1000;
  EXPECT_EQ(host.FramesSinceTimingStamp(her), 30u);
  const uint32_t playMs = rig.clock.playMs;
  rig.clock.playMs = 50;
  rig.sc->work.slowMotionStart = 0xFFFFFFFFu - 49;  // 100 ms before, across the wrap
  rig.sc->work.slowMotionAccumulator = 0;
  EXPECT_EQ(host.FramesSinceTimingStamp(her), 3u);
  rig.clock.playMs = playMs;

  // Her target and attachment; the normal comes back even without a target.
  zyn::TraversalTarget target;
  rig.player->locomotion.attachNormal = {0.0f, 1.0f, 0.0f, 0.0f};
  EXPECT_FALSE(host.Target(her, &target));
  EXPECT_TRUE(Near(target.attachNormal, {0.0f, 1.0f, 0.0f, 0.0f}));
  zyn::Markup held, pending;
  rig.player->markup = &held;
  rig.player->attachParameter = 1.5f;
  rig.player->attachPoint = {1.0f, 2.0f, 3.0f, 0.0f};
  ASSERT_TRUE(host.Target(her, &target));
  EXPECT_EQ(target.markup, &held);
  EXPECT_EQ(target.position, 1.5f);
  EXPECT_TRUE(Near(target.attachPoint, {1.0f, 2.0f, 3.0f, 0.0f}));
  EXPECT_FALSE(host.HasPendingMarkup(her));
  rig.player->pendingLedgeMarkup = &pending;
  EXPECT_TRUE(host.HasPendingMarkup(her));

  // Her body velocity and stick.
  rig.SetBodyVelocity({3.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_TRUE(Near(host.BodyVelocity(her), {3.0f, 0.0f, -1.0f, 0.0f}));
  rig.player->stickHeading = -1.0f;
  rig.player->stickMagnitude = 0.5f;
  const zyn::TraversalSticks sticks = host.Sticks(her);
  EXPECT_NEAR(sticks.stickHeading, zyn::kTwoPi - 1.0f, 1e-5f);
  EXPECT_EQ(sticks.magnitude, 0.5f);

  // Authority: always without a network object; with one, only where she is controlled here.
  test_activities::FakeNetwork network;
  zyn::ScopedService<zyn::PlayerLinkNetwork> useNetwork(zyn::PlayerLinkNetworkSlot(), network);
  rig.player->controlKind = zyn::Player::kControlRemote;
  EXPECT_FALSE(host.HasNetworkObject(her));
  EXPECT_TRUE(host.HasAuthority(her));
  network.role.netPlayers = true;
  EXPECT_TRUE(host.HasNetworkObject(her));
  EXPECT_FALSE(host.HasAuthority(her));
  rig.player->controlKind = zyn::Player::kControlLocal;
  EXPECT_TRUE(host.HasAuthority(her));
}

// A unit markup's own traversal data answers the search (each read counted for the run's log);
// a markup without any, or with no unit record, answers the defaults.
TEST(PlayerTraversalHost, AMarkupsOwnTraversalDataAnswersTheSearch) {
  ActivityRig rig;
  zyn::TraversalHost& host = zyn::GetTraversalHost();
  static zyn::TraversalData own = {};  // static data: its address fits the record's 32-bit word
  own.scoreBias = 0.25f;
  own.flags = zyn::TraversalData::kContactAngleFree;
  zyn::UnitMarkupRecord record = {};
  zyn::Markup markup;
  EXPECT_EQ(host.GetTraversalData(*rig.hero, &markup).scoreBias, 0.0f) << "no unit record";
  EXPECT_EQ(host.GetTraversalData(*rig.hero, nullptr).flags, 0u);
  markup.unitRecord = &record;
  EXPECT_EQ(host.GetTraversalData(*rig.hero, &markup).scoreBias, 0.0f) << "a record without traversal data";
  zyn::StateControlRunCounters& counters = zyn::GetStateControlRunCounters();
  const uint32_t before = counters.markupTraversalReads;
  record.traversal = &own;
  const zyn::TraversalData& data = host.GetTraversalData(*rig.hero, &markup);
  EXPECT_EQ(&data, &own);
  EXPECT_EQ(data.scoreBias, 0.25f);
  EXPECT_EQ(counters.markupTraversalReads, before + 1);
}

TEST(PlayerTraversalHost, SheIsInCoverOrForcedToCrouchByHerCoverVariables) {
  ActivityRig rig;
  zyn::TraversalHost& host = zyn::GetTraversalHost();
  zyn::Instance& her = *rig.hero;
  const auto set = [&](const char* name, bool on) {
    zyn::VariableRef::MakeInstanceVariable(her, name).SetBool(on ? 1 : 0);
  };
  EXPECT_FALSE(host.InCoverOrForcedCrouch(her));
  set("cover_crouch", true);
  EXPECT_TRUE(host.InCoverOrForcedCrouch(her));
  set("cover_crouch", false);
  set("force_cover_crouch", true);
  EXPECT_TRUE(host.InCoverOrForcedCrouch(her));
  set("force_cover_crouch", false);
  EXPECT_FALSE(host.InCoverOrForcedCrouch(her));
  zyn::Instance stranger;  // not a player
  EXPECT_FALSE(host.InCoverOrForcedCrouch(stranger));
}

TEST(PlayerTraversalHost, AContactAngleWithinTheLimitOfTheSearchHeadingPasses) {
  ActivityRig rig;
  zyn::TraversalHost& host = zyn::GetTraversalHost();
  zyn::TraversalSearchContext ctx;
  ctx.character = rig.hero;
  ctx.trajectory.velocity = {2.0f, 1.0f, 0.0f, 0.0f};
  zyn::Candidate cand;
  cand.point = {-20.0f, 1.0f, 0.0f, 0.0f};  // behind her to the side: its heading lies near pi
  const float contact = zyn::TraversalSearch::CandidateContactHeading(ctx, cand);
  struct Case {
    float offset;  // search heading minus contact heading
    float limit;
    bool within;
  };
  for (const Case& c : {Case{0.3f, 0.35f, true}, Case{0.3f, 0.25f, false}, Case{-0.3f, 0.35f, true},
                        Case{-0.3f, 0.25f, false}, Case{zyn::kTwoPi + 0.1f, 0.15f, true}}) {
    SCOPED_TRACE(c.offset);
    // The difference is taken the short way round, across the wrap at pi.
    ctx.heading = zyn::WrapAngleTwoPi(contact + c.offset);
    EXPECT_EQ(host.ContactAngleWithin(ctx, cand, c.limit), c.within);
  }
}

TEST(PlayerTraversalHost, APathCrossesASegmentsVerticalPlaneAtItsDroppedHeight) {
  zyn::TraversalHost& host = zyn::GetTraversalHost();
  zyn::SearchTrajectory path;
  path.start = {0.0f, 0.0f, 100.0f, 0.0f};
  path.velocity = {10.0f, 0.0f, 0.0f, 0.0f};
  path.gravity = -2.0f;
  const Vector3 a = {50.0f, -10.0f, 0.0f, 0.0f}, b = {50.0f, 10.0f, 30.0f, 0.0f};
  float height = 0.0f;
  ASSERT_TRUE(host.CrossPlane(path, a, b, &height));
  EXPECT_FLOAT_EQ(height, 75.0f);  // at t = 5: 100 - 2 x 25 / 2
  // The plane is vertical: the segment's slope does not move it.
  ASSERT_TRUE(host.CrossPlane(path, b, a, &height));
  EXPECT_FLOAT_EQ(height, 75.0f);

  height = -1.0f;
  path.velocity = {0.0f, 5.0f, 3.0f, 0.0f};  // along the plane
  EXPECT_FALSE(host.CrossPlane(path, a, b, &height));
  path.velocity = {10.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(host.CrossPlane(path, a, {50.0f, -10.0f, 40.0f, 0.0f}, &height));  // an upright segment
  EXPECT_EQ(height, -1.0f);
}

// The game's collision world with a crate, a water volume and a moving cart along +x at
// heights 0-10, over the floor at z = 0.
class HostRaysTest : public testing::Test {
 protected:
  HostRaysTest() {
    zyn::InitWaterVolumeArray();
    zyn::ConstructRigidbodyComponentArray();
    zyn::AddWaterVolume(pool, 0.0f)->level = 7.0f;
    body.linearVelocity = {0.5f, 0.0f, 0.0f, 0.0f};
    body.angularVelocity = {0.0f, 0.0f, 0.25f, 0.0f};
    zyn::CreateRigidbodyComponent(cart, nullptr)->body = &body;
    rays.AddBox({10, 0, 5, 0}, {2, 2, 5, 0}, &crate);
    rays.AddBox({30, 0, 5, 0}, {2, 2, 5, 0}, &pool);
    rays.AddBox({50, 0, 5, 0}, {2, 2, 5, 0}, &cart);
    rays.Settle();
  }
  ~HostRaysTest() override {
    zyn::RigidbodyComponent* rigid = zyn::FindRigidbodyComponent(&cart);
    if (rigid != nullptr) rigid->body = nullptr;
    zyn::RemoveRigidbodyComponent(cart);
    zyn::RemoveWaterVolume(pool);
    zyn::InitWaterVolumeArray();
  }

  zyn::PlayerTraversalHost host;
  test::InstanceWorld world;
  zyn::Instance& crate = world.Add(701);
  zyn::Instance& pool = world.Add(702);
  zyn::Instance& cart = world.Add(703);
  zyn::PhysicsBody body{};
  test::RayWorld rays;
};

TEST_F(HostRaysTest, ARayTellsWhereItHitAndWhetherWhatItHitMovesOrIsWater) {
  struct Case {
    const char* what;
    Vector3 from, to;
    zyn::Instance* ignore;
    bool hits;
    float x;  // of the hit
    bool water;
    bool moving;
  };
  const Case cases[] = {
      {"down onto the floor", {0, 0, 10, 0}, {0, 0, -10, 0}, nullptr, true, 0.0f, false, false},
      {"into the crate", {0, 0, 5, 0}, {20, 0, 5, 0}, nullptr, true, 8.0f, false, false},
      {"past the crate it ignores", {0, 0, 5, 0}, {20, 0, 5, 0}, &crate, false, 0.0f, false, false},
      {"into the water volume", {20, 0, 5, 0}, {40, 0, 5, 0}, nullptr, true, 28.0f, true, false},
      {"into the moving cart", {40, 0, 5, 0}, {60, 0, 5, 0}, nullptr, true, 48.0f, false, true},
      {"through the air", {0, 20, 5, 0}, {60, 20, 5, 0}, nullptr, false, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::TraversalHit hit;
    ASSERT_EQ(host.CastRay(0x2418C7, c.from, c.to, c.ignore, &hit), c.hits);
    if (!c.hits) continue;
    EXPECT_NEAR(hit.position.x, c.x, 1e-3f);
    EXPECT_EQ(hit.water, c.water);
    if (c.water) {
      EXPECT_EQ(hit.waterLevel, 7.0f);
    }
    EXPECT_EQ(hit.linearVelocity.x, c.moving ? 0.5f : 0.0f);
    EXPECT_EQ(hit.angularVelocity.z, c.moving ? 0.25f : 0.0f);
  }
}

TEST_F(HostRaysTest, AWallAcrossHerPathBlocksTheClearanceSweep) {
  zyn::ScopedService<zyn::TraversalHost> use(zyn::TraversalHostSlot(), host);
  zyn::Instance& her = world.Add(704);
  her.position = {0, 20, 5, 0};
  // 20 frames at 2 a frame along y = 20: clear; a wall at x = 20 blocks it where it stands.
  const zyn::SearchTrajectory path = {{0, 20, 5, 0}, {2, 0, 0, 0}, 0.0f, 20.0f};
  Vector3 hit;
  EXPECT_FALSE(zyn::TraversalSearch::SweepTrajectory(path, hit, &her, {}));
  EXPECT_EQ(hit.z, -1000000.0f);
  zyn::Instance& wall = world.Add(705);
  rays.AddBox({20, 20, 5, 0}, {1, 4, 10, 0}, &wall);
  rays.Settle();
  EXPECT_TRUE(zyn::TraversalSearch::SweepTrajectory(path, hit, &her, {}));
  EXPECT_NEAR(hit.x, 19.0f, 1e-3f);
}

TEST_F(HostRaysTest, AMarkupMovesOnlyWhenItsOwnerCarriesIt) {
  zyn::Markup markup;
  markup.velocity = {0, 3, 0, 0};  // its bone's motion per frame
  const Vector3 point = {1, 0, 0, 0};
  EXPECT_TRUE(test_activities::Near(host.MarkupPointVelocity(markup, point), {}));  // a world markup
  markup.attached = 1;
  EXPECT_TRUE(test_activities::Near(host.MarkupPointVelocity(markup, point), {0, 3, 0, 0}));  // no body
  markup.owner = &cart;
  body.angularVelocity = {};
  EXPECT_TRUE(test_activities::Near(host.MarkupPointVelocity(markup, point), {0.5f, 0, 0, 0}));  // its body's
}

TEST(PlayerTraversalHost, TheSearchFollowsHerPathForItsLimits) {
  ActivityRig rig;
  zyn::PlayerTraversalHost host;
  host.limits.timeLimit = 12.0f;
  host.limits.distanceLimit = 40.0f;
  host.limits.angleLimit = 0.75f;
  rig.hero->position = {1, 2, 3, 1};
  rig.hero->rotation.z = 0.5f;
  rig.SetBodyVelocity({3, 0, 1, 0});
  zyn::TraversalSearchContext ctx;
  const zyn::PredictionRequest request{};
  host.SetupMotion(*rig.hero, request, 0.5f);
  host.SetupContext(ctx, request, *rig.hero);
  EXPECT_TRUE(Near(ctx.origin, {1, 2, 3, 0}));
  EXPECT_TRUE(Near(ctx.velocity, {3, 0, 1, 0}));
  EXPECT_EQ(ctx.heading, 0.5f);
  EXPECT_EQ(ctx.timeLimit, 12.0f);
  EXPECT_EQ(ctx.distanceLimit, 40.0f);
  EXPECT_EQ(ctx.angleLimit, 0.75f);
  EXPECT_TRUE(Near(ctx.trajectory.start, {1, 2, 3, 0}));
  EXPECT_TRUE(Near(ctx.trajectory.velocity, {3, 0, 1, 0}));
  EXPECT_EQ(ctx.trajectory.duration, 12.0f);
  EXPECT_LT(ctx.trajectory.gravity, 0.0f);
}

TEST(PlayerTraversalHost, AGravityContactSettlesAfterTwoFramesUnlessALockHoldsHer) {
  ActivityRig rig;
  zyn::PlayerTraversalHost host;
  zyn::Instance& her = *rig.hero;
  rig.clock.realMs = 1000;  // 30 frames
  rig.sc->transitionTimes.PushBack({zyn::MakeEventId("evPhysicsCollideGravity"), 27.0f});
  EXPECT_TRUE(host.GravityContactSettled(her));
  rig.sc->transitionTimes[0].time = 28.5f;  // 1.5 frames ago
  EXPECT_FALSE(host.GravityContactSettled(her));
  rig.sc->transitionTimes[0].time = 27.0f;
  rig.player->traversalLock = 1;
  rig.player->traversalLockInstance = her.handle;  // a live instance holds her
  EXPECT_FALSE(host.GravityContactSettled(her));
  rig.player->traversalLockInstance = {0, 0};  // the lock's instance is gone
  EXPECT_TRUE(host.GravityContactSettled(her));
  zyn::Instance stranger;  // not a player
  EXPECT_FALSE(host.GravityContactSettled(stranger));
}

// Her camera: a view matrix that moves points 10 along +z, and a field of view.
class ViewCamera final : public zyn::PlayerCameraService {
 public:
  void SetFreeMode(zyn::Instance&, bool) override {}
  void BindView(zyn::Instance&, int32_t, int32_t) override {}
  void RemoveCamera(zyn::Instance&) override {}
  bool GetView(zyn::Instance&, zyn::PlayerCameraView* out) override {
    if (!present) return false;
    out->view.BuildTranslation({0.0f, 0.0f, 10.0f, 0.0f});
    out->fieldOfView = 0.6f;
    return true;
  }
  bool present = true;
};

TEST(PlayerTraversalHost, TheCameraViewIsHerCamerasAndNoneWithoutOne) {
  ActivityRig rig;
  zyn::PlayerTraversalHost host;
  ViewCamera camera;
  zyn::ScopedService<zyn::PlayerCameraService> use(zyn::PlayerCameraServiceSlot(), camera);
  zyn::Matrix view;
  float fieldOfView = 0.0f;
  ASSERT_TRUE(host.CameraView(*rig.hero, &view, &fieldOfView));
  EXPECT_EQ(fieldOfView, 0.6f);
  EXPECT_TRUE(Near(zyn::TransformPoint({1.0f, 2.0f, 3.0f, 0.0f}, view), {1.0f, 2.0f, 13.0f, 0.0f}));
  camera.present = false;
  EXPECT_FALSE(host.CameraView(*rig.hero, &view, &fieldOfView));
}

// Two requests; her grab link takes request 9, her cover link request 4, her secondary none.
constexpr const char* kRequests = R"(id 12
record player
control definition default=0
control state
prediction-request 4 5 0x4010 3 2 6 1.5
prediction-request 9 0 0 2 1 1 0
player grab-request 9
player cover-request 4
)";

// Where the record's table of requests was laid out.
uint32_t RequestTableAt(const packer::ByteLayout& record) {
  for (const packer::RecordPointer& pointer : record.pointers)
    if (pointer.offset == zyn::PlayerRecordField::kPredictionRequests) return pointer.target;
  ADD_FAILURE() << "no request table";
  return 0;
}

TEST(PlayerTraversalHost, FindsHerPredictionRequestsByIdInHerObjectData) {
  test::PlayerStateControlRig rig(kRequests);
  const zyn::Player& her = *rig.player;
  const zyn::PredictionRequest* four = her.FindPredictionRequest(4);
  const zyn::PredictionRequest* nine = her.FindPredictionRequest(9);
  ASSERT_NE(four, nullptr);
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(four->id, 4);
  EXPECT_EQ(four->kind, 5);
  EXPECT_EQ(four->flags, 0x4010u);
  EXPECT_EQ(four->clearanceMode, 3);
  EXPECT_EQ(four->headingKind, 2);
  EXPECT_EQ(four->timeDivisor, 6);
  EXPECT_EQ(four->landing, 1.5f);
  EXPECT_EQ(four->ruleSet.Get(), nullptr);
  EXPECT_EQ(four->termCount, 0u);
  EXPECT_EQ(nine->id, 9);
  EXPECT_EQ(her.FindPredictionRequest(7), nullptr);
  EXPECT_EQ(her.FindPredictionRequest(0), nullptr);

  EXPECT_EQ(her.locomotion.grabRequest, nine);
  EXPECT_EQ(her.locomotion.secondaryRequest, nullptr);
  EXPECT_EQ(her.locomotion.coverRequest, four);
  EXPECT_EQ(zyn::GetTraversalHost().FindPredictionRequest(*rig.hero, 4), four);
}

TEST(PlayerTraversalHost, RequestsThatLeaveHerObjectDataAreNotUsed) {
  // A word of the record's head, or of request 4 (the table's first), and the word after it
  // (the terms' count, then their list).
  struct Case {
    const char* what;
    bool inHead;
    uint32_t offset;
    uint32_t word;
    uint32_t nextWord;
  };
  constexpr uint32_t kOutside = 16;  // a low address no object data holds
  const Case cases[] = {
      {"a count past her object data", true, zyn::PlayerRecordField::kPredictionRequestCount, 100000, 9},
      {"a table address outside it", true, zyn::PlayerRecordField::kPredictionRequests, kOutside, 2},
      {"request 4's rule set outside it", false, offsetof(zyn::PredictionRequest, ruleSet), kOutside, 0},
      {"request 4's terms outside it", false, offsetof(zyn::PredictionRequest, termCount), 1, kOutside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    packer::ByteLayout record = test::PlayerRecordOf(kRequests);
    const uint32_t at = c.inHead ? c.offset : RequestTableAt(record) + c.offset;
    std::erase_if(record.pointers, [at](const packer::RecordPointer& p) { return p.offset == at; });
    record.Put<uint32_t>(at, c.word);
    record.Put<uint32_t>(at + sizeof(uint32_t), c.nextWord);
    test::PlayerStateControlRig rig(record);
    EXPECT_EQ(rig.player->FindPredictionRequest(4), nullptr);
    EXPECT_EQ(rig.player->locomotion.coverRequest, nullptr);
    // Request 9, whose links stay inside, is still found unless the whole table is refused.
    EXPECT_EQ(rig.player->FindPredictionRequest(9) != nullptr, !c.inHead);
  }
}

TEST(PlayerTraversalHost, PredictionRequestLinesWithMistakesAreRefused) {
  for (const char* bad : {"prediction-request 1 0 0 2 1 1\n",             // no landing float
                          "prediction-request 1 0 0x1x 2 1 1 0\n",        // flags not a number
                          "prediction-request 1 0 0 2 1 1 0 5\n",         // a word too many
                          "prediction-request 1 0 0 2 1 1 0\nprediction-request 1 0 0 2 1 1 0\n"}) {
    packer::ObjectContents object;
    std::string error;
    const std::string source = std::string("id 12\nrecord player\n") + bad;
    EXPECT_FALSE(packer::ParseObjectSource(source, "player", &object, &error)) << bad;
    EXPECT_NE(error.find("prediction"), std::string::npos) << error;
  }
}

}  // namespace player_traversal_host_test
