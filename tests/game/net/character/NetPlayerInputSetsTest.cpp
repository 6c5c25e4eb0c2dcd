// The replicated player's input, camera and animation datasets: only action 116 is recorded
// and only beyond its thresholds, a duplica hands it to the character when element 116
// exists, facing bytes go out on a sign change or beyond 15 steps, pitches are held to the
// byte, and the post-update sends what changed.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "game/net/character/NetPlayer.h"
#include "game/net/character/NetPlayerAngleBytes.h"
#include "tests/game/net/character/NetPlayerWorld.h"

namespace {

using zyn::NetPlayer;

// Records inputs, angles and flags on a master player and checks which dataset updates leave it,
// then delivers datasets to a duplica and checks what reaches its character. LocalMaster gives a
// prepared sender and BoundDuplica a receiver tied to the scripted body. Reading the sent indices
// also uses them up, so each check sees only what went out since the last one. Camera updates are
// filtered out where their timing would blur the result.
class NetPlayerInputSetsTest : public ::testing::Test, public test::NetPlayerWorld {
 protected:
  /// The updates sent besides the camera's, whose samples the extrapolation decides.
  std::vector<uint32_t> SentBesidesCamera() {
    std::vector<uint32_t> indices;
    for (uint32_t index : SentIndices())
      if (index != kCamera) indices.push_back(index);
    return indices;
  }
};

TEST_F(NetPlayerInputSetsTest, OnlyActionSixteenBeyondItsThresholdsMarksTheActionsChanged) {
  // The rows bracket each threshold: an analog change of 0.005 is ignored and one of 0.02 counts,
  // while a direction change of 0.000001 is ignored and one of 0.001 counts. A change of the held
  // state counts by itself.
  struct Case {
    uint32_t action;
    bool active;
    float analog;
    float directionX;
    bool changed;
  };
  // From the state {held, 0.50, x 1.0}.
  const Case cases[] = {
      {115, false, 0.9f, 0.0f, false},    {117, false, 0.9f, 0.0f, false},   {116, true, 0.50f, 1.0f, false},
      {116, true, 0.505f, 1.0f, false},   {116, true, 0.52f, 1.0f, true},    {116, false, 0.50f, 1.0f, true},
      {116, true, 0.50f, 1.000001f, false}, {116, true, 0.50f, 1.001f, true},
  };
  // A new object for each row, so that no recorded state carries over from the row before.
  uint32_t objectId = 10;
  for (const Case& c : cases) {
    NetPlayer* player = LocalMaster(objectId++);
    player->RecordInputAction(NetPlayer::kReplicatedInputAction, true, 0.50f, {1.0f, 0.0f, 0.0f, 0.0f});
    // Sends the starting state, so that the changed flag afterwards speaks only for the second
    // recording.
    player->SendInputActions();
    ASSERT_EQ(SentIndices(), std::vector<uint32_t>{kInputActions});
    player->RecordInputAction(c.action, c.active, c.analog, {c.directionX, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(player->HaveInputActionsChanged(), c.changed) << c.action << " " << c.analog << " " << c.directionX;
    player->SendInputActions();
    EXPECT_EQ(SentIndices().size(), c.changed ? 1u : 0u);
    // Sending clears the flag, and a row without a change never raised it.
    EXPECT_FALSE(player->HaveInputActionsChanged());
  }
}

TEST_F(NetPlayerInputSetsTest, AMasterNeverPreparedOrADuplicaRecordsNothing) {
  // Created directly instead of through LocalMaster, so its action vectors were never prepared for
  // recording.
  auto* bare = Master<NetPlayer>(kPlayerId, 5);
  bare->RecordInputAction(NetPlayer::kReplicatedInputAction, true, 1.0f, {});
  EXPECT_FALSE(bare->HaveInputActionsChanged());
  NetPlayer* duplica = BoundDuplica();
  duplica->RecordInputAction(NetPlayer::kReplicatedInputAction, true, 1.0f, {});
  EXPECT_FALSE(duplica->HaveInputActionsChanged());
}

TEST_F(NetPlayerInputSetsTest, ADuplicaHandsElementSixteenToTheCharacterOnlyWhenItExists) {
  NetPlayer* duplica = BoundDuplica();
  // The duplica's vectors are still empty here, so element 116 must not be read.
  Receive(*duplica, duplica->m_dsInputActions, kInputActions);
  EXPECT_TRUE(body.actions.empty()) << "a shorter vector from a full update applies nothing";

  NetPlayer* master = LocalMaster();
  master->RecordInputAction(NetPlayer::kReplicatedInputAction, true, 0.75f, {0.5f, 0.0f, 0.0f, 0.0f});
  // Copies every slot, since element 116 is only there once the vectors have grown past it.
  for (uint32_t i = 0; i < NetPlayer::kInputActionSlots; ++i) {
    duplica->m_dsInputActions.m_VecActive.PushBack(master->m_dsInputActions.m_VecActive[i]);
    duplica->m_dsInputActions.m_VecAnalog.PushBack(master->m_dsInputActions.m_VecAnalog[i]);
    duplica->m_dsInputActions.m_VecDirection.PushBack(master->m_dsInputActions.m_VecDirection[i]);
  }
  Receive(*duplica, duplica->m_dsInputActions, kInputActions);
  ASSERT_EQ(body.actions.size(), 1u);
  EXPECT_EQ(body.actions[0].id, NetPlayer::kReplicatedInputAction);
  EXPECT_EQ(body.actions[0].analog, 0.75f);
  EXPECT_EQ(body.actions[0].directionX, 0.5f);
  EXPECT_TRUE(body.actions[0].held);

  duplica->SetGameInstance(nullptr);
  Receive(*duplica, duplica->m_dsInputActions, kInputActions);
  EXPECT_EQ(body.actions.size(), 1u) << "no bound instance";
  Receive(*master, master->m_dsInputActions, kInputActions);
  EXPECT_EQ(body.actions.size(), 1u) << "the master applies nothing of its own";
}

TEST_F(NetPlayerInputSetsTest, FacingBytesGoOutOnASignChangeOrBeyondFifteenSteps) {
  struct Case {
    float from;
    float to;
    int8_t fromByte;
    int8_t toByte;
    bool sent;
  };
  // A step is 180/127 degrees and the fraction is dropped: 30 gives 21 and 50 gives 35, 14 steps
  // apart and not sent, while 55 gives 38, 17 steps apart and sent. From 5 to -5 is only 6 steps,
  // but the sign changes.
  const Case cases[] = {{5.0f, -5.0f, 3, -3, true}, {30.0f, 50.0f, 21, 35, false}, {30.0f, 55.0f, 21, 38, true},
                        {-30.0f, -55.0f, -21, -38, true}, {180.0f, 170.0f, 127, 119, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::FacingAngleByte(c.from), c.fromByte);
    EXPECT_EQ(zyn::FacingAngleByte(c.to), c.toByte);
    EXPECT_EQ(zyn::IsFacingChangeSent(c.fromByte, c.toByte), c.sent) << c.from << " -> " << c.to;
  }
  // Converting a value that is not a number to an integer is undefined in C++, so it has to be
  // caught first and becomes 0.
  EXPECT_EQ(zyn::FacingAngleByte(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(NetPlayerInputSetsTest, PitchAndYawBytesAreHeldToTheByte) {
  // 3.0 radians is about 172 degrees, too much for a signed byte, so it stops at 127.
  EXPECT_EQ(zyn::WorldPitchByte(3.0f), 127);
  EXPECT_EQ(zyn::WorldPitchByte(-3.0f), -127);
  EXPECT_EQ(zyn::WorldPitchByte(0.5f), 28) << "28.6 degrees, truncated";
  EXPECT_EQ(zyn::WorldPitchByte(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(zyn::YawOffsetByte(1.0f), 127);
  // -0.5 times 127 is -63.5, which is cut toward zero.
  EXPECT_EQ(zyn::YawOffsetByte(-0.5f), -63);
}

TEST_F(NetPlayerInputSetsTest, ThePostUpdateSendsTheCameraEveryFrameAndTheRestWhenChanged) {
  NetPlayer* player = LocalMaster();
  // These ids pick out which animation inputs are replicated; the setters below ignore any other
  // id.
  player->SetAnimInputIds({.facingGoal = 7, .enemiesInRadius = 8});
  player->PostUpdate();
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kCamera}) << "the first sample is forced";

  player->SetGraphGoalState(2, 1);
  player->SetGraphGoalState(1, 2);  // another kind: not the speed goal
  player->SetFacingGoalAngle(6, 90.0f);  // not the facing input
  player->SetEnemiesInRadius(8, 1);
  player->SetRotatedAimYaw(-12.7f);
  player->PostUpdate();
  // The ignored speed kind and facing id add nothing; the speed goal, the enemies flag and the aim
  // yaw account for the three updates.
  EXPECT_EQ(SentBesidesCamera(), (std::vector<uint32_t>{kAnimValues, kCombatStatus, kRotatedAim}));
  EXPECT_EQ(player->m_dsAnimGraphRTValues.m_graphGoalStateBySpeed, 1);
  EXPECT_EQ(player->m_dsAnimGraphRTValues.m_playerFacingGoalAngle, 0);
  EXPECT_EQ(player->m_dsCameraRotatedAim.m_yawOffset_FromFirstAim, -12);

  player->SetGraphGoalState(2, 1);
  player->SetEnemiesInRadius(8, 1);
  // An infinite yaw is dropped, so the -12 sent before stays and causes no update.
  player->SetRotatedAimYaw(std::numeric_limits<float>::infinity());
  player->SetFacingGoalAngle(7, 20.0f);  // 14 steps
  player->PostUpdate();
  EXPECT_EQ(SentBesidesCamera(), std::vector<uint32_t>{}) << "nothing else changed";
  // 30 degrees is byte 21. Measured from the 0 last sent that is beyond 15 steps; measured from
  // the unsent 14 it would be only 7, so small turns add up until one is sent.
  player->SetFacingGoalAngle(7, 30.0f);
  player->PostUpdate();
  EXPECT_EQ(SentBesidesCamera(), std::vector<uint32_t>{kAnimValues});
}

TEST_F(NetPlayerInputSetsTest, CoverFlagsGoOutWhenTheyChangeReadBackByBitAndPlaceADuplicasCamera) {
  NetPlayer* player = LocalMaster();
  player->SetCoverFlags(true, false, true, true);
  player->SetCoverFlags(true, false, true, true);
  // Two identical calls yield one update, because the second finds the flags unchanged.
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kCover});
  EXPECT_TRUE(player->GetCoverFlag(0));
  EXPECT_FALSE(player->GetCoverFlag(1));
  EXPECT_TRUE(player->GetCoverFlag(2));
  EXPECT_FALSE(player->GetCoverFlag(3)) << "bit 3 is the camera side, not a cover state";
  EXPECT_EQ(player->m_dsCover.m_Values & NetPlayer::kCoverLeftShoulder, NetPlayer::kCoverLeftShoulder);

  NetPlayer* duplica = BoundDuplica();
  duplica->m_dsCover.m_Values = NetPlayer::kCoverLeftShoulder;
  duplica->PreUpdate();
  // Sets bits 0 to 2 and leaves the camera side clear, so cover states alone must not move the
  // camera to the left shoulder.
  duplica->m_dsCover.m_Values = 0x7;
  duplica->PreUpdate();
  EXPECT_EQ(body.leftShoulder, (std::vector<bool>{true, false})) << "the camera side, every frame";
}

}  // namespace
