// The idle NPC's body: the dense probe of its layered player's probe layer (whether the body is
// blocked in its idle turn, and which way the turn goes) and its turns toward its target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/core/variables/VariableRef.h"
#include "game/npc/commands/NpcCommandSteps.h"
#include "game/npc/conduct/ActionIdle.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/npc/conduct/ConductFixture.h"

namespace test {
namespace {

// Drives two parts of the idle body from hand-set state. The probe tests give the NPC a layered
// player, put three tracks on its probe layer and call UpdateProbeBlocked directly, then read back
// the blocked flag, the time of the change and the turn variable. The facing tests run Action_Idle
// against a subject placed at a chosen angle, while a recording service takes the place of the
// turn steps. The case loops reuse one NPC, so they reset whatever a case must not inherit from
// the one before.
constexpr uint16_t kStand = 7411, kTurnLeft = 7412, kTurnRight = 7413;
constexpr uint32_t kBones = 3;
constexpr int16_t kProbeLayer = 1;
constexpr uint32_t kProbeFrames = 15;

packer::AnimSetSource Standing() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kStand;
  source.animations = {{kStand, -1}};
  source.requests = {packer::AnimRequestSource::Row({kStand}, zyn::kAnimPlayLoop)};
  return source;
}

class IdleProbeTest : public ConductTest {
 protected:
  enum Track { kNoTrack, kStopped, kPlaying };

  // The player gets two layers, which makes the probe layer, index 1, its last one; a later test
  // uses index 2 as a layer that does not exist. The three-bone clip, set and skeleton must agree
  // on kBones.
  IdleProbeTest() : stand(RampClip(kStand, kBones, 4, 1.0f)), set(Standing()), chain(kBones) {
    Data().probeLayer = kProbeLayer;
    Data().probeNodes[0] = kTurnLeft;
    Data().probeNodes[1] = kTurnRight;
    Data().probeFrames = kProbeFrames;
    Data().probeTurnRateLimit = 90;
    Data().locomotion.turnInPlaceThreshold = 30.0f;
    zyn::AnimComponent* player = zyn::CreateLayeredInstance(*npc->instance, *set.Set(), chain.segments.data(), kBones, 2);
    // A constructor cannot use the ASSERT macros, since they return from the function. A missing
    // player therefore leaves layer null, and the probe tests check it before they touch a track.
    EXPECT_NE(player, nullptr);
    layer = player != nullptr ? player->GetLayer(kProbeLayer) : nullptr;
    if (layer != nullptr) {
      layer->SetChannelCount(3);
      // Channel 0 is the layer's current track; channels 1 and 2 carry the left and right turn.
      // SetTrack fills them in that order.
      layer->currentChannel = 0;
    }
  }
  // The destructor body runs before the members are destroyed, so the layered players go while the
  // clip, set and skeleton they were built from still exist.
  ~IdleProbeTest() override { zyn::ClearLayeredInstances(); }

  /// Track `i` of the probe layer: none, a stopped one or a playing one of animation `row`.
  void SetTrack(uint32_t i, uint16_t row, Track track, float weight = 1.0f) {
    // All tracks share the one standing clip, so the row number tells a turn track from the
    // current one. A track without a clip counts as absent, even though its row is still written.
    zyn::AnimChannel& channel = layer->channels[i];
    channel.clip = track == kNoTrack ? nullptr : stand.Clip();
    channel.row = static_cast<int16_t>(row);
    channel.status = track == kStopped ? zyn::kChannelStopped : 0u;
    layer->weights[i] = weight;
  }
  float TurnDirection() {
    return zyn::VariableRef(npc->instance->handle, "npc_denseprobe_turndirection").GetFloat();
  }

  LoadedClip stand;
  PlacedSet set;
  ChainSkeleton chain;
  zyn::AnimLayer* layer = nullptr;
};

// With the current track playing, a playing turn blocks the body and no playing turn leaves its
// state alone. With the current track stopped, one playing turn frees it and two leave it as it
// was. A turn angle of 45 against the threshold of 30 frees it whatever the tracks say.
TEST_F(IdleProbeTest, TheProbeLayersTracksDecideWhetherTheBodyIsBlockedAndWhichWayItTurns) {
  ASSERT_NE(layer, nullptr);
  struct Case {
    const char* what;
    bool before;
    Track current, left, right;
    // Varies for the right track alone; the left one keeps SetTrack's default weight of 1.
    float rightWeight;
    float turnAngle;  // degrees; beyond 30 the turn is beyond its limit
    bool changed, blocked;
    float direction;
  } const cases[] = {
      {"its track and a turn playing", false, kPlaying, kPlaying, kStopped, 1.0f, 0.0f, true, true, -1.0f},
      {"its track alone keeps it free", false, kPlaying, kStopped, kStopped, 1.0f, 0.0f, false, false, 1.0f},
      {"its track alone keeps it blocked", true, kPlaying, kStopped, kStopped, 1.0f, 0.0f, false, true, 1.0f},
      {"the right turn outweighs the left", false, kPlaying, kPlaying, kPlaying, 0.5f, 0.0f, true, true, 1.0f},
      {"stopped with one turn playing frees it", true, kStopped, kPlaying, kStopped, 1.0f, 0.0f, true, false, 0.0f},
      {"stopped with both turns playing keeps it", true, kStopped, kPlaying, kPlaying, 1.0f, 0.0f, false, true, 0.0f},
      {"a turn node without a track: its own track decides", false, kPlaying, kNoTrack, kPlaying, 1.0f, 0.0f, true,
       true, 0.0f},
      {"a turn beyond its limit is never blocked", true, kPlaying, kPlaying, kPlaying, 1.0f, 45.0f, true, false, -1.0f},
  };
  for (const Case& c : cases) {
    SetTrack(0, kStand, c.current);
    SetTrack(1, kTurnLeft, c.left);
    SetTrack(2, kTurnRight, c.right, c.rightWeight);
    npc->probeBlocked = c.before;
    // A last change at time zero keeps the wait between changes from holding this case up.
    npc->probeTime = 0;
    npc->locomotion.turnAngle = c.turnAngle;
    EXPECT_EQ(npc->UpdateProbeBlocked(), c.changed) << c.what;
    EXPECT_EQ(npc->probeBlocked, c.blocked) << c.what;
    // The variable is written even when the blocked state stays: the first row leaves -1, and the
    // second expects 1 although it reports no change.
    EXPECT_FLOAT_EQ(TurnDirection(), c.direction) << c.what;
    // A change stamps the current time, which starts the wait for the next one. Without a change
    // the zero set above must survive.
    EXPECT_EQ(npc->probeTime, c.changed ? world.clock.now : 0u) << c.what;
  }
}

TEST_F(IdleProbeTest, AChangeWaitsForItsFramesAndForASlowTurnAndNeedsAPlayingLayer) {
  ASSERT_NE(layer, nullptr);
  SetTrack(0, kStand, kPlaying);
  SetTrack(1, kTurnLeft, kPlaying);
  SetTrack(2, kTurnRight, kStopped);
  // The wait is 15 frames of 33 ms, 495 ms in all. This puts the last change 485 ms back, 10 ms
  // short of it.
  npc->probeTime = world.clock.now - kProbeFrames * 33 + 10;
  EXPECT_FALSE(npc->UpdateProbeBlocked()) << "too soon after the last change";
  npc->probeTime = 0;
  // The limit is 90 and applies to the size of the rate, not its sign: -120 is refused here and 60
  // passes below.
  npc->locomotion.measuredTurnRate = -120.0f;
  EXPECT_FALSE(npc->UpdateProbeBlocked()) << "turning faster than its limit";
  EXPECT_FALSE(npc->probeBlocked);
  npc->locomotion.measuredTurnRate = 60.0f;
  EXPECT_TRUE(npc->UpdateProbeBlocked());
  EXPECT_TRUE(npc->probeBlocked);

  npc->probeTime = 0;
  SetTrack(0, kStand, kNoTrack);
  EXPECT_FALSE(npc->UpdateProbeBlocked()) << "no current track on the layer";
  // A stopped current track beside one playing turn would free the blocked body, so an unchanged
  // result here can come only from the layer index.
  SetTrack(0, kStand, kStopped);
  Data().probeLayer = 2;
  EXPECT_FALSE(npc->UpdateProbeBlocked()) << "a layer beyond the player's";
  Data().probeLayer = kProbeLayer;
  // The fixture's layer pointer belongs to this player, so no track may be set after this line.
  zyn::DestroyLayeredInstance(*npc->instance);
  EXPECT_FALSE(npc->UpdateProbeBlocked()) << "no layered player";
  EXPECT_TRUE(npc->probeBlocked);
}

/// Records the turns an NPC starts.
class RecordedTurns final : public NpcCommandSteps {
 public:
  void FlyTo(NpcComponent&, const zyn::Vector3&) override {}
  void ResetPush(NpcComponent&) override {}
  void ResumeLocomotion(NpcComponent&, int32_t) override {}
  // StartTurn and StartRotation fill the same list, so the tests count a started turn whichever of
  // the two the action uses.
  void StartTurn(NpcComponent&, const zyn::Vector3& point, float) override { toward.push_back(point); }
  void StartRotation(NpcComponent&, int32_t, const zyn::Vector3& point, float, float, float, float) override {
    toward.push_back(point);
  }
  bool IsSquadCover(NpcComponent&, const NpcCoverRef&, bool) override { return false; }
  std::vector<zyn::Vector3> toward;
};

class IdleFacingTest : public ConductTest {
 protected:
  IdleFacingTest() {
    Data().boostFlags = NpcData::kIdleFacesTarget;
    Data().idleFacingTolerance = 10.0f;
    npc->target = subject->handle;
  }
  /// The subject `degrees` off the NPC's facing (-y), 200 away.
  void SubjectAt(float degrees) {
    // Zero degrees gives (0, -200), straight ahead, and 90 gives (200, 0); positive angles lie
    // toward +x.
    const float a = degrees * kConductRadiansPerDegree;
    subject->position = {200.0f * std::sin(a), -200.0f * std::cos(a), 0.0f, 0.0f};
  }
  RecordedTurns turns;
  // Declared after turns, so it is destroyed first and the slot does not keep pointing at a dead
  // recorder.
  zyn::ScopedService<NpcCommandSteps> useTurns{NpcCommandStepsSlot(), turns};
};

TEST_F(IdleFacingTest, AnIdleNpcTurnsTowardItsTargetOnlyBeyondItsToleranceAndWithinReachOfItsAim) {
  struct Case {
    const char* what;
    float degrees;
    bool turns;
  } const cases[] = {
      {"ahead, within its tolerance", 5.0f, false},
      {"beside its aim", 30.0f, true},
      {"too far beside its aim and not behind it", 75.0f, false},
      {"behind it", 180.0f, true},
  };
  for (const Case& c : cases) {
    SubjectAt(c.degrees);
    turns.toward.clear();
    strikes.requests.clear();
    Action_Idle& idle = Begin<Action_Idle>();
    ASSERT_EQ(idle.Start(), kConductRunning) << c.what;
    EXPECT_EQ(idle.Update(0.033f), kConductRunning) << c.what;
    EXPECT_EQ(turns.toward.size(), c.turns ? 1u : 0u) << c.what;
    // Turning and idling exclude each other within one update: a row that starts a turn sends no
    // idle request, and a row that does not turn sends one.
    EXPECT_EQ((idle.IdleState() & Action_Idle::kTurning) != 0, c.turns) << c.what;
    EXPECT_EQ(strikes.requests.empty(), c.turns) << c.what << ": the idle request waits for the turn";
  }
}

TEST_F(IdleFacingTest, ATurnGoesOnToWithinADegreeAndDropsTheIdleRequest) {
  SubjectAt(0.0f);
  Action_Idle& idle = Begin<Action_Idle>();
  ASSERT_EQ(idle.Start(), kConductRunning);
  EXPECT_EQ(idle.Update(0.033f), kConductRunning);
  ASSERT_NE(idle.IdleState() & Action_Idle::kRequestPending, 0) << "facing it: idling";
  SubjectAt(30.0f);
  EXPECT_EQ(idle.Update(0.033f), kConductRunning);
  EXPECT_NE(idle.IdleState() & Action_Idle::kTurning, 0);
  EXPECT_EQ(idle.IdleState() & Action_Idle::kRequestPending, 0) << "the turn dropped the idle request";
  // Five degrees is inside the tolerance of 10 that keeps a turn from starting. That the NPC still
  // turns shows that a running turn ends at a tighter limit than the one that starts it.
  SubjectAt(5.0f);
  EXPECT_EQ(idle.Update(0.033f), kConductRunning);
  EXPECT_NE(idle.IdleState() & Action_Idle::kTurning, 0) << "turning, 5 degrees is not yet faced";
  SubjectAt(0.5f);
  EXPECT_EQ(idle.Update(0.033f), kConductRunning);
  EXPECT_EQ(idle.IdleState() & Action_Idle::kTurning, 0);
  EXPECT_NE(idle.IdleState() & Action_Idle::kRequestPending, 0) << "faced: idling again";
}

TEST_F(IdleFacingTest, NoTurnWithoutTheDefinitionsFacingOrWhileAnAllyInvestigatesNearby) {
  // Directly behind is an angle at which the NPC does turn, so each half of this test has a single
  // reason for the missing turn.
  SubjectAt(180.0f);
  npc->sighting.friendInvestigatingUntil = world.clock.now + 5000;
  Action_Idle& watched = Begin<Action_Idle>();
  ASSERT_EQ(watched.Start(), kConductRunning);
  EXPECT_EQ(watched.Update(0.033f), kConductRunning);
  EXPECT_TRUE(turns.toward.empty()) << "an ally investigates nearby";
  // Lifts the first bar, so the second half depends on the cleared facing flag alone.
  npc->sighting.friendInvestigatingUntil = 0;
  Data().boostFlags = 0;
  Action_Idle& plain = Begin<Action_Idle>();
  ASSERT_EQ(plain.Start(), kConductRunning);
  EXPECT_EQ(plain.Update(0.033f), kConductRunning);
  EXPECT_TRUE(turns.toward.empty()) << "its definition does not face its target";
  EXPECT_FALSE(strikes.requests.empty());
}

}  // namespace
}  // namespace test
