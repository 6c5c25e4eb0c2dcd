// The replicated player's traversal datasets: T held inside the markup's segments, a new
// segment forcing the duplicas to jump, T stored only beyond its threshold, targets sent once
// per change, and records without a markup.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "game/net/character/NetPlayer.h"
#include "game/net/extrapolation/PHBDRSampleTimes.h"
#include "tests/game/net/character/NetPlayerWorld.h"

namespace {

using zyn::MarkupReference;
using zyn::MarkupTargetFacts;
using zyn::NetPlayer;

// T runs from 0 to the number of segments, so 5.0 is the markup's very end.
constexpr int32_t kSegments = 5;

class NetPlayerTraversalSetsTest : public ::testing::Test, public test::NetPlayerWorld {
 protected:
  /// A master attached to a markup of five segments, its first T sample gone out.
  NetPlayer* AttachedMaster(uint32_t objectId = 3) {
    // The order matters: attaching sets the segments that T is held to, PostUpdate lets the first
    // sample go, and TakeUpdates discards it so that a test sees just what it causes itself.
    NetPlayer* player = LocalMaster(objectId);
    player->SetMarkupAttachment({.id = 12, .introHandle = 0}, kSegments);
    player->PostUpdate();
    TakeUpdates();
    return player;
  }
  /// The extrapolation state byte of the last markup-T sample sent; -1 when none went out.
  int32_t LastMarkupTState() {
    // The state byte follows the 8-byte time, hence index 8, and the size test keeps shorter
    // updates from being read past their end. Later samples overwrite earlier ones, so the last
    // one counts.
    int32_t state = -1;
    for (const objects_test::SentMessage& update : TakeUpdates())
      if ((update.extra & 0xFF) == kMarkupT && update.bytes.size() > 8) state = update.bytes[8];
    return state;
  }
};

// The limit is applied when T is read: GetMarkupT returns the held value while the dataset keeps
// what was written.
TEST_F(NetPlayerTraversalSetsTest, TIsHeldInsideTheMarkupsSegments) {
  NetPlayer* player = AttachedMaster();
  struct Case {
    float value;
    float read;
  };
  // Exactly 5.0 is allowed, but anything beyond it falls back to 4.99, just inside the last
  // segment. Negative values and values that are not finite read as 0.
  const Case cases[] = {{5.3f, 4.99f}, {-0.2f, 0.0f}, {2.5f, 2.5f}, {5.0f, 5.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 0.0f}};
  for (const Case& c : cases) {
    // Written directly, because SetMarkupT has tests of its own that could reject the value.
    player->m_dsMarkupT.m_Value = c.value;
    EXPECT_FLOAT_EQ(player->GetMarkupT(), c.read) << c.value;
  }
  // No markup means no segment count to hold T to.
  player->SetMarkupAttachment({}, 0);
  player->m_dsMarkupT.m_Value = 5.3f;
  EXPECT_FLOAT_EQ(player->GetMarkupT(), 5.3f) << "without a markup T is as it stands";
}

// Duplicas extrapolate T between samples, which is wrong across a change of segment; a reset
// sample makes them take the new value at once.
TEST_F(NetPlayerTraversalSetsTest, ANewSegmentMakesTheDuplicasJump) {
  struct Case {
    float from;
    float to;
    bool reset;
  };
  // 2.9 to 3.1 passes the whole number 3, while 2.2 to 2.8 stays between 2 and 3. Arriving at 0.0
  // from 0.5 resets as well.
  const Case cases[] = {{2.9f, 3.1f, true}, {2.2f, 2.8f, false}, {2.1f, 2.8f, false}, {0.5f, 0.0f, true}};
  uint32_t objectId = 20;
  for (const Case& c : cases) {
    NetPlayer* player = AttachedMaster(objectId++);
    player->SetMarkupT(c.from);
    // Sends the starting T and drops it, so that the state read later belongs to the second
    // change.
    player->PostUpdate();
    TakeUpdates();
    player->SetMarkupT(c.to);
    // Until the next PostUpdate the remembered T is still the previous one, which is what the new
    // T can be compared with.
    EXPECT_FLOAT_EQ(player->GetRememberedMarkupT(), c.from);
    player->PostUpdate();
    const int32_t state = LastMarkupTState();
    EXPECT_EQ(state == Corvane::UpdateKind::kReset, c.reset) << c.from << " -> " << c.to << " state " << state;
  }
}

// The change is measured from the stored T, so 2.01 is compared with 2.0 and not with the rejected
// 2.001.
TEST_F(NetPlayerTraversalSetsTest, TIsStoredOnlyBeyondItsThreshold) {
  NetPlayer* player = AttachedMaster();
  player->SetMarkupT(2.0f);
  player->SetMarkupT(2.001f);
  EXPECT_FLOAT_EQ(player->m_dsMarkupT.m_Value, 2.0f) << "squared change 1e-6";
  player->SetMarkupT(2.01f);
  EXPECT_FLOAT_EQ(player->m_dsMarkupT.m_Value, 2.01f) << "squared change 1e-4";
  // A NaN must not reach the dataset, where it would spoil later comparisons and samples.
  player->SetMarkupT(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(player->m_dsMarkupT.m_Value, 2.01f);
}

// Attaching changes the local state and sends nothing; the reference goes out with SendMarkupID.
TEST_F(NetPlayerTraversalSetsTest, AttachingAndLeavingSwitchThePositionModeAndSendTheReference) {
  NetPlayer* player = LocalMaster();
  player->SetMarkupAttachment({.id = 4, .introHandle = 0x00C00009}, kSegments);
  EXPECT_EQ(player->GetPositionMode(), NetPlayer::kModeMarkup);
  EXPECT_EQ(player->GetPreviousPositionMode(), NetPlayer::kModeFree);
  // The T inside the reference is -1 until SendMarkupID fills it in from the markup T.
  EXPECT_EQ(player->m_dsMarkupID.m_TValue, -1.0f);
  // 7.0 lies beyond the five segments, so the reference carries the held 4.99.
  player->m_dsMarkupT.m_Value = 7.0f;
  player->SendMarkupID();
  EXPECT_FLOAT_EQ(player->m_dsMarkupID.m_TValue, 4.99f) << "the held T goes with the reference";
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kMarkupID});
  player->SetMarkupAttachment({}, 0);
  EXPECT_EQ(player->GetPositionMode(), NetPlayer::kModeFree);
  EXPECT_EQ(player->m_dsMarkupID.m_ID, -1);
  EXPECT_EQ(player->m_dsMarkupID.m_IntroHandle.GetValue(), 0u);
}

// A target is sent when the dataset it produces differs from the one stored.
TEST_F(NetPlayerTraversalSetsTest, TheSameTargetTwiceGoesOutOnce) {
  NetPlayer* player = LocalMaster();
  MarkupTargetFacts target;
  target.markup = {.id = 9, .introHandle = 0x00890004};  // bits above 15 set
  target.bodyIsPlayer = true;
  // All 16 bits are set while 14 are kept. The comparison has to allow for the mask, or the second
  // identical call would look like a change.
  target.tags = 0xFFFF;
  target.t = 1.5f;
  target.framesToTarget = 10.0f;
  player->SetTargetMarkup(&target);
  player->SetTargetMarkup(&target);
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kTarget});
  EXPECT_EQ(player->m_dsTargetMarkupID.m_Tags, NetPlayer::kTargetTagMask) << "14 tag bits";
  EXPECT_TRUE(player->HasTargetMarkup());

  // Differs from the first target just in having no markup, so what follows is due to that alone.
  MarkupTargetFacts unresolved = target;
  unresolved.markup = {};
  player->SetTargetMarkup(&unresolved);
  EXPECT_EQ(player->m_dsTargetMarkupID.m_ID, 9) << "a record without markup keeps the markup sent";
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{});

  // Null is the way to end a target: the id becomes -1 and that change is sent.
  player->SetTargetMarkup(nullptr);
  EXPECT_EQ(player->m_dsTargetMarkupID.m_ID, -1);
  EXPECT_FALSE(player->HasTargetMarkup());
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kTarget});
}

// An empty reference and a null pointer both mean "no target" and give the id -1.
TEST_F(NetPlayerTraversalSetsTest, JumpAndCoverTargetsWithoutAMarkupSendMinusOne) {
  NetPlayer* player = LocalMaster();
  const MarkupReference jump{.id = 3, .introHandle = 0};
  player->SetPotentialJumpTarget(&jump);
  player->SetCoverTarget(&jump);
  // The repeated cover target matches the stored one and is not sent again, hence one entry for it
  // below.
  player->SetCoverTarget(&jump);
  EXPECT_EQ(SentIndices(), (std::vector<uint32_t>{kJumpTarget, kCoverTarget}));
  const MarkupReference none;
  player->SetPotentialJumpTarget(&none);
  player->SetCoverTarget(nullptr);
  EXPECT_EQ(player->m_dsPotentialJumpTargetMarkupID.m_ID, -1);
  EXPECT_EQ(player->m_dsCoverTargetMarkupID.m_ID, -1);
  EXPECT_EQ(SentIndices(), (std::vector<uint32_t>{kJumpTarget, kCoverTarget}));
}

// A duplica's traversal state comes from the master, so these setters return without touching the
// mode, T or the targets.
TEST_F(NetPlayerTraversalSetsTest, ADuplicaChangesNothing) {
  NetPlayer* duplica = BoundDuplica();
  // Read beforehand, so the check does not depend on the dataset's default id.
  const int16_t cover = duplica->m_dsCoverTargetMarkupID.m_ID;
  duplica->SetMarkupAttachment({.id = 4, .introHandle = 0}, kSegments);
  duplica->SetMarkupT(3.0f);
  const MarkupReference jump{.id = 3, .introHandle = 0};
  duplica->SetCoverTarget(&jump);
  EXPECT_EQ(duplica->GetPositionMode(), NetPlayer::kModeFree);
  EXPECT_EQ(duplica->m_dsCoverTargetMarkupID.m_ID, cover);
  EXPECT_EQ(duplica->m_dsMarkupT.m_Value, 0.0f);
}

}  // namespace
