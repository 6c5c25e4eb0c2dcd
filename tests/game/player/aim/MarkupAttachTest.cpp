// Attaching to a segment or a curve and leaving the markup: the parameter's limits, the
// attach frame, a gone owner, and the left markup.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/world/markup/Markup.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"
#include "game/player/aim/MarkupAttach.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace markup_attach_test {

// Answers the geometry questions of the attach functions with fixed vectors and records whom they
// tell about attaching and leaving. The tests pass one attachment frame through AttachToSegment,
// AttachToCurve, AttachToTraversalTarget and LeaveMarkup, then compare it with these answers,
// which differ enough to show which question filled which field. The frame keeps its state between
// calls, so a leave acts on the attach before it. A second fake, for the network, decides whether
// a leave is handled remotely.
class RecordingHost final : public zyn::MarkupAttachHost {
 public:
  zyn::Vector3 SegmentDirection(const zyn::Markup&, float) override { return {1.0f, 0.0f, 0.0f, 0.0f}; }
  zyn::Vector3 CurveDirection(const zyn::Markup&, float) override { return {0.0f, 1.0f, 0.0f, 0.0f}; }
  zyn::Vector3 CurveFacing(const zyn::Markup&, float) override { return curveFacing; }
  zyn::Vector3 MarkupFacing(zyn::Instance&, const zyn::Markup&) override { return {0.0f, -1.0f, 0.0f, 0.0f}; }
  zyn::Vector3 TraversalPoint(zyn::Instance&) override { return {5.0f, 6.0f, 7.0f, 1.0f}; }
  // Returns the parameter as x, so a test can see in the attached point whether the limited value
  // or the raw one was used.
  zyn::Vector3 AttachOrigin(zyn::Instance&, const zyn::Markup&, float t) override { return {t, 0.0f, 0.0f, 1.0f}; }
  void Attached(zyn::Instance&, zyn::Markup& markup) override { attached.push_back(&markup); }
  void Left(zyn::Instance&, zyn::Markup& markup) override { left.push_back(&markup); }
  bool IsCurve(const zyn::Markup& markup) override { return markup.segmentCount > 1; }
  // Can answer true with a null markup, which means a replica that has nothing to attach to. The
  // function under test must handle that apart from a false answer.
  bool ReplicatedMarkup(zyn::Instance&, zyn::Markup** markup, float* parameter) override {
    if (!replica) return false;
    *markup = replicaMarkup;
    *parameter = 0.75f;
    return true;
  }
  void AttachedToTarget(zyn::Instance&) override { ++told; }

  bool replica = false;
  zyn::Markup* replicaMarkup = nullptr;
  int told = 0;

  // Has length 2 on purpose, so a facing of 1 in the frame proves it was normalised.
  zyn::Vector3 curveFacing = {0.0f, 0.0f, 2.0f, 0.0f};
  std::vector<zyn::Markup*> attached;
  std::vector<zyn::Markup*> left;
};

class MarkupAttachTest : public testing::Test {
 protected:
  // Three segments make the rope a curve for this host. Only the boom has an owner, so killing the
  // crane affects the boom alone.
  MarkupAttachTest() {
    world.Live(hero, 1);
    world.Live(crane, 2);
    rope.segmentCount = 3;
    boom.owner = &crane;
  }
  AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> useWorld{zyn::AimWorldSlot(), world};
  RecordingHost host;
  zyn::ScopedService<zyn::MarkupAttachHost> useHost{zyn::MarkupAttachHostSlot(), host};
  zyn::Instance hero;
  zyn::Instance crane;
  zyn::Markup pole;
  zyn::Markup rope;
  zyn::Markup boom;
  zyn::MarkupAttachment frame;
};

TEST_F(MarkupAttachTest, ASegmentAttachHoldsItsParameterInside) {
  // The parameter is held from 0 up to just below 1: 1.0 becomes 0.9999, -0.5 becomes 0, and 0.25
  // passes unchanged.
  for (const auto& [t, kept] : {std::pair{1.0f, 0.9999f}, std::pair{-0.5f, 0.0f}, std::pair{0.25f, 0.25f}}) {
    zyn::AttachToSegment(frame, hero, &pole, t, {0.0f, 0.0f, 3.0f, 0.0f});
    EXPECT_EQ(frame.parameter, kept) << t;
  }
  EXPECT_EQ(frame.current, &pole);
  EXPECT_EQ(frame.segment, 0);
  // A segment takes its point from TraversalPoint. AttachOrigin would have given 0 here.
  EXPECT_EQ(frame.point.y, 6.0f);
  EXPECT_EQ(frame.direction.x, 1.0f);
  EXPECT_EQ(frame.facing.y, -1.0f);
  EXPECT_EQ(frame.offset.z, 3.0f);
  EXPECT_EQ(host.attached.size(), 3u);
}

TEST_F(MarkupAttachTest, ACurveEndStaysBelowItsCountAndAZeroFacingPointsUp) {
  // The rope has 3 segments, so 3.0 is pulled down to 2.9999. The segment comes from the last
  // argument and is cut, not rounded: 2.7 gives 2, where rounding would give an index past the
  // end.
  zyn::AttachToCurve(frame, hero, &rope, 3.0f, {}, 2.7f);
  EXPECT_FLOAT_EQ(frame.parameter, 2.9999f);
  EXPECT_EQ(frame.segment, 2);
  EXPECT_FLOAT_EQ(frame.point.x, 2.9999f);
  EXPECT_EQ(frame.facing.z, 1.0f) << "the curve's facing, normalised";
  EXPECT_EQ(frame.direction.y, 1.0f);
  // Too short to normalise, so it counts as zero: the facing falls back to up and the direction
  // stays empty.
  host.curveFacing = {0.00001f, 0.0f, 0.0f, 0.0f};
  zyn::AttachToCurve(frame, hero, &rope, 1.5f, {}, 1.5f);
  EXPECT_EQ(frame.facing.z, 1.0f);
  EXPECT_TRUE(frame.direction.IsZero()) << "a zero facing leaves no direction";
}

TEST_F(MarkupAttachTest, AMarkupWhoseOwnerIsGoneIsCurrentButNotAttached) {
  world.Kill(crane);
  // Cleared first so that the check below shows the attach never wrote a point.
  frame.point = {};
  zyn::AttachToSegment(frame, hero, &boom, 0.5f, {});
  EXPECT_EQ(frame.current, &boom);
  EXPECT_EQ(frame.point.y, 0.0f);
  EXPECT_TRUE(host.attached.empty());
  // Still returns true because a markup was current, although the host is not told and nothing is
  // kept as left.
  EXPECT_TRUE(zyn::LeaveMarkup(frame, hero));
  EXPECT_EQ(frame.left, nullptr) << "a markup of a gone owner is not kept as the left one";
  EXPECT_TRUE(host.left.empty());
}

TEST_F(MarkupAttachTest, LeavingKeepsTheLeftMarkupAndItsParameter) {
  zyn::AttachToSegment(frame, hero, &boom, 0.5f, {});
  EXPECT_TRUE(zyn::LeaveMarkup(frame, hero));
  EXPECT_EQ(frame.left, &boom);
  EXPECT_EQ(frame.leftParameter, 0.5f);
  EXPECT_EQ(frame.current, nullptr);
  EXPECT_EQ(host.left, std::vector<zyn::Markup*>{&boom});
  // With nothing current, leaving returns false and also forgets the markup left before.
  EXPECT_FALSE(zyn::LeaveMarkup(frame, hero));
  EXPECT_EQ(frame.left, nullptr);
}

TEST_F(MarkupAttachTest, TheTraversalTargetAttachesBySegmentOrCurveOrNotAtAll) {
  zyn::TraversalTargetRecord target;
  target.markup = &rope;
  target.parameter = 1.5f;
  // Parameter and blend differ, so the segment of 2 can only come from the blend; cutting 1.5
  // would give 1.
  EXPECT_TRUE(zyn::AttachToTraversalTarget(frame, hero, target, {}, 2.0f));
  EXPECT_EQ(frame.current, &rope);
  EXPECT_EQ(frame.segment, 2) << "a curve takes the blend as its segment";
  EXPECT_EQ(host.told, 1);

  target.markup = &boom;
  // The record carries its own owner handle beside the markup. Once that is stale the attach fails
  // and the host is not told.
  target.markupOwner = crane.handle;
  world.Kill(crane);
  EXPECT_FALSE(zyn::AttachToTraversalTarget(frame, hero, target, {}, 0.0f)) << "its owner is gone";
  EXPECT_EQ(host.told, 1);

  // From here the host's replicated markup replaces the one in the record, which still names the
  // boom of the dead crane. A null one fails; the pole then attaches at the replicated 0.75 and
  // not at the record's 1.5.
  host.replica = true;
  EXPECT_FALSE(zyn::AttachToTraversalTarget(frame, hero, target, {}, 0.0f)) << "the replica has none";
  host.replicaMarkup = &pole;
  EXPECT_TRUE(zyn::AttachToTraversalTarget(frame, hero, target, {}, 0.0f));
  EXPECT_EQ(frame.current, &pole);
  EXPECT_EQ(frame.parameter, 0.75f);
}

// Only LeaveMarkupRemotely matters to the test. It counts the requests and answers with a switch
// the test can flip; the other overrides give neutral answers to satisfy the interface.
class ReplicaNetwork final : public zyn::PlayerNetwork {
 public:
  bool IsOffline() override { return false; }
  bool IsHost() override { return false; }
  bool HasNetPlayer(zyn::Instance&) override { return false; }
  uint32_t PlayerInfoIndex(zyn::Instance&) override { return 0; }
  bool ReplicatedTruths(zyn::Instance&, bool[2]) override { return false; }
  bool LeaveMarkupRemotely(zyn::Instance&) override {
    ++asked;
    return replica;
  }
  bool ReplicatedGait(zyn::Instance&, uint8_t*) override { return false; }
  void SetReplicatedGait(zyn::Instance&, uint8_t) override {}
  void SendInputAction(zyn::Instance&) override {}
  void SendYawOffset(zyn::Instance&, int16_t) override {}
  bool TakeChangedYawOffset(zyn::Instance&, int16_t*) override { return false; }
  zyn::NetInstance* FindNetPlayer(zyn::Instance&) override { return nullptr; }
  bool StepReplica(zyn::Instance&, float, zyn::Vector3*) override { return false; }
  void StepMaster(zyn::Instance&, float) override {}
  bool NamesNetPlayer(uint32_t) override { return false; }
  zyn::NetPlayerInfoFields* CreateNetPlayerInfo(zyn::PlayerInfo&, const uint32_t[2]) override { return nullptr; }
  void AddPlayerInfoListener(zyn::PlayerInfoEventListener*) override {}
  void RemovePlayerInfoListener(zyn::PlayerInfoEventListener*) override {}
  bool replica = true;
  int asked = 0;
};

// LeaveMarkupNetworked asks the network first. If that accepts, the local frame stays untouched
// and the pole remains current; if it declines, the ordinary leave runs. Both ways return true, so
// a caller cannot take true to mean that the frame has changed.
TEST_F(MarkupAttachTest, AReplicaLeavesThroughItsNetworkPlayer) {
  ReplicaNetwork network;
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork{zyn::PlayerNetworkSlot(), network};
  zyn::AttachToSegment(frame, hero, &pole, 0.5f, {});
  EXPECT_TRUE(zyn::LeaveMarkupNetworked(frame, hero));
  EXPECT_EQ(frame.current, &pole) << "the network player leaves for her";
  network.replica = false;
  EXPECT_TRUE(zyn::LeaveMarkupNetworked(frame, hero));
  EXPECT_EQ(frame.left, &pole);
  // Two calls, two requests: the earlier acceptance is not remembered.
  EXPECT_EQ(network.asked, 2);
}

}  // namespace markup_attach_test
}  // namespace test_player
