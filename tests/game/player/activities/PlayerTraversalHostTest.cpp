// The player's traversal host answers the search from her record: her controllers' entries
// and time in state, her target with her attachment, her pending markup, her velocities and
// stick, her crouch cover, and her authority by her network object and control; her
// prediction requests come from her object data by id.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/core/math/Angles.h"
#include "engine/core/statics/Service.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/PlayerRecord.h"
#include "game/player/services/PlayerLinkNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/TraversalSearch.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeLinkNetwork.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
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
  network.networked = true;
  EXPECT_TRUE(host.HasNetworkObject(her));
  EXPECT_FALSE(host.HasAuthority(her));
  rig.player->controlKind = zyn::Player::kControlLocal;
  EXPECT_TRUE(host.HasAuthority(her));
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
  // A word of the record's head, or of request 4 (the table's first), and the word after it.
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
      {"request 4's terms outside it", false, offsetof(zyn::PredictionRequest, terms), kOutside, 1},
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
