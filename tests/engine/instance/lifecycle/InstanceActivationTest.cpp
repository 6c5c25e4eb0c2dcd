// Enabling, disabling and cinematic control, with the collide switch kept across a sleep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Drives one instance's activation, cinematic, animation, ancestry and position methods against a
// fake that appends to one shared log and keeps a real collide word in memory. Calls go from the
// test through the instance into the fake, and the checks then read the log, the collide word or
// the instance's flags. The log lives at namespace scope and outlasts a test, so the fixture
// empties it before each one. Object data made inside a test is on the stack while the instance
// belongs to the fixture, so several tests clear that pointer before they return.
std::vector<std::string> g_activationLog;

class FakeActivationParts final : public InstanceActivationParts {
 public:
  void StopAnimationGraph(Instance&) override { g_activationLog.push_back("stop graph"); }
  void TellAnimation(Instance&, const char* notice) override { g_activationLog.push_back(notice); }
  void SetFlammableActive(Instance&, bool active) override {
    g_activationLog.push_back(active ? "flammable on" : "flammable off");
  }
  bool FindCollideFlags(Instance&, uint32_t& flags) override {
    flags = collide;
    return true;
  }
  // Writes the word without a log line, so a remembered collision state shows up only in collide,
  // never in the log.
  void SetCollideFlags(Instance&, uint32_t flags) override { collide = flags; }
  void SwitchCollision(Instance&, bool on) override {
    // Touches just the kCollideOff bit. With both bits set, switching on leaves kCollideWasOff
    // behind, so the caller has to clear that memory itself.
    collide = on ? (collide & ~kCollideOff) : (collide | kCollideOff);
    g_activationLog.push_back(on ? "collision on" : "collision off");
  }
  void ResetCollideState(Instance&) override { g_activationLog.push_back("reset collide"); }
  void PlayLayeredAnimation(Instance&, const AnimPlayRequest& request) override {
    g_activationLog.push_back("play " + std::to_string(request.animation) + " on " + std::to_string(request.channel) +
                              " mode " + std::to_string(request.channelMode));
  }
  void HideDrawable(Instance&) override { g_activationLog.push_back("hide drawable"); }
  bool IsDrawableHidden(Instance&) override { return drawableHidden; }
  uint32_t collide = 0;
  bool drawableHidden = false;
};

class InstanceActivationTest : public testing::Test {
 protected:
  void SetUp() override { g_activationLog.clear(); }
  ::test::InstanceWorld world_;
  FakeActivationParts parts_;
  // Members are built top down and destroyed bottom up, so parts_ must stay above use_: the fake
  // then outlives the registration that refers to it.
  ScopedService<InstanceActivationParts> use_{InstanceActivationPartsSlot(), parts_};
  Instance& door_ = world_.Add(1);
};

TEST_F(InstanceActivationTest, HiddenNeedsAHiddenDrawableCollisionOffAndAShownObjectOrEarlierCollisionOff) {
  using P = InstanceActivationParts;
  ObjectData shown;
  shown.flagWord = ObjectData::kInstanceObjectFlag;
  // The third row has the drawable hidden and collision off, yet is not hidden, because there is
  // neither a shown object nor the earlier-off bit. The fourth has the earlier-off bit without
  // kCollideOff, which is not enough either.
  const struct {
    bool drawableHidden;
    uint32_t collide;
    bool shownObject;
    bool hidden;
  } cases[] = {{true, P::kCollideOff, true, true},
               {true, P::kCollideOff | P::kCollideWasOff, false, true},
               {true, P::kCollideOff, false, false},
               {true, P::kCollideWasOff, true, false},
               {false, P::kCollideOff | P::kCollideWasOff, true, false}};
  for (const auto& c : cases) {
    parts_.drawableHidden = c.drawableHidden;
    parts_.collide = c.collide;
    door_.objectData = c.shownObject ? &shown : nullptr;
    EXPECT_EQ(door_.IsHidden(), c.hidden) << c.drawableHidden << " " << c.collide << " " << c.shownObject;
  }
  // The door outlives this body, so it must not keep pointing at the local object data.
  door_.objectData = nullptr;
}

TEST_F(InstanceActivationTest, PresentInTheWorldNeedsTheDrawableShownAndCollisionOn) {
  using P = InstanceActivationParts;
  // The second row shows that kCollideWasOff is only a memory: without kCollideOff the instance
  // still counts as present.
  const struct {
    bool drawableHidden;
    uint32_t collide;
    bool present;
  } cases[] = {{false, 0, true}, {false, P::kCollideWasOff, true}, {false, P::kCollideOff, false}, {true, 0, false}};
  for (const auto& c : cases) {
    parts_.drawableHidden = c.drawableHidden;
    parts_.collide = c.collide;
    EXPECT_EQ(door_.IsPhysicallyActive(), c.present) << c.drawableHidden << " " << c.collide;
  }
}

TEST_F(InstanceActivationTest, DisableAndEnableSwitchCollisionOffAndBackOn) {
  door_.Disable(false);
  door_.Disable(false);  // already disabled: nothing
  EXPECT_NE(door_.flags & Instance::kDisabled, 0);
  door_.Enable(false);
  door_.Enable(false);
  // Four calls give one set of lines for each direction, so the repeated call of each pair adds
  // nothing.
  EXPECT_EQ(g_activationLog, (std::vector<std::string>{"stop graph", "flammable off", "collision off", "reset collide",
                                                       "flammable on", "collision on"}));
  EXPECT_EQ(parts_.collide, 0u);
}

TEST_F(InstanceActivationTest, CollisionThatWasOffBeforeTheSleepStaysOff) {
  // Collision is already off before the sleep. Disable has to record that, because afterwards
  // kCollideOff alone cannot tell an earlier switch-off from its own.
  parts_.collide = InstanceActivationParts::kCollideOff;
  door_.Disable(false);
  EXPECT_EQ(parts_.collide, InstanceActivationParts::kCollideOff | InstanceActivationParts::kCollideWasOff);
  door_.Enable(false);
  EXPECT_EQ(parts_.collide, InstanceActivationParts::kCollideOff) << "still off, the memory cleared";
}

TEST_F(InstanceActivationTest, CinematicsAreEnteredAndLeftOnce) {
  door_.BeginCinematic(true);
  // The repeated call passes the opposite argument and still adds no line, so the first call alone
  // picks the notice: true gives the blend one.
  door_.BeginCinematic(false);
  EXPECT_NE(door_.flags & Instance::kInCinematic, 0);
  door_.EndCinematic(false);
  door_.EndCinematic(true);
  EXPECT_EQ(g_activationLog, (std::vector<std::string>{"Instance_OnCinematicStarted_Blend", "Instance_OnCinematicEnded"}));
  EXPECT_EQ(door_.flags & Instance::kInCinematic, 0);
}

TEST_F(InstanceActivationTest, AnimationRequestsPlayUnlessTheObjectIgnoresThem) {
  AnimPlayRequest request;
  request.instance = &door_;
  request.animation = 12;
  request.channel = 2;
  request.channelMode = 1;
  Instance::PlayAnimRequest(request);
  ObjectData ignoring;
  ignoring.headerFlags = Instance::kHeaderNoAnimRequests;
  door_.objectData = &ignoring;
  Instance::PlayAnimRequest(request);
  door_.objectData = nullptr;
  // The object data no longer blocks the request here, so the null instance is the only reason
  // left for the third request to log nothing.
  request.instance = nullptr;
  Instance::PlayAnimRequest(request);
  EXPECT_EQ(g_activationLog, std::vector<std::string>{"play 12 on 2 mode 1"});
}

TEST_F(InstanceActivationTest, CarriedByPlayerLooksAtEveryAncestor) {
  ObjectData playerObject;
  playerObject.flagWord = ObjectData::kPlayerObject;
  Instance& player = world_.Add(2);
  Instance& hand = world_.Add(3);
  player.objectData = &playerObject;
  // The chain is door, hand, player. The hand has no player object, so looking at the direct
  // parent alone would answer false.
  hand.parent = &player;
  door_.parent = &hand;
  EXPECT_TRUE(door_.IsCarriedByPlayer());
  // The player has no parent, so an instance's own object does not count as a carrier.
  EXPECT_FALSE(player.IsCarriedByPlayer());
  hand.parent = nullptr;
  EXPECT_FALSE(door_.IsCarriedByPlayer());
}

TEST_F(InstanceActivationTest, TheWorldMatrixTakesPositionAndKeepsTheFourthTranslationElement) {
  door_.position = {1, 2, 3, 0};
  door_.rotation = {0, 0, 0, kEulerOrderDefault};
  Matrix m = {};
  // Seven is neither 0 nor 1, so writing a whole identity or zero row over this element would be
  // noticed.
  m.m[3][3] = 7.0f;
  door_.GetWorldMatrix(m);
  EXPECT_EQ(m.m[0][0], 1.0f);
  EXPECT_EQ(m.m[3][0], 1.0f);
  EXPECT_EQ(m.m[3][2], 3.0f);
  EXPECT_EQ(m.m[3][3], 7.0f);
}

TEST_F(InstanceActivationTest, TheFocusIsTheWorldMatrixAnswerElseThePosition) {
  door_.position = {4, 5, 6, 0};
  Vector3 focus;
  door_.GetFocusPosition(focus);
  EXPECT_EQ(focus.y, 5.0f) << "no answer: the position";
  // Static because the query handler is a lambda without captures and can reach only objects with
  // static storage.
  static Matrix world = {};
  world.m[3][0] = 10.0f;
  world.m[3][1] = 20.0f;
  GetObjectComponent(&door_)->handlers.query = [](Instance*, uint32_t id) -> uintptr_t {
    // The answer is an address carried in an integer, and 0 means no answer, which leads back to
    // the position.
    return id == 11 ? reinterpret_cast<uintptr_t>(&world) : 0;
  };
  door_.GetFocusPosition(focus);
  EXPECT_EQ(focus.x, 10.0f);
  EXPECT_EQ(focus.y, 20.0f);
}

}  // namespace
}  // namespace zyn
