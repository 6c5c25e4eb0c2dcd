// The wall-crawl exits and their condition, the fall apex, the ledge normal and mode, the
// reach tests and the replication packing.
#include <gtest/gtest.h>

#include "game/player/handlers/locomotion/SprintStamina.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/PlayerHelpers.h"
#include "engine/core/memory/MemorySystem.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/services/network/PlayerLedgeNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/QuietPlayerServices.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace player_helpers_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
namespace ph = zyn::PlayerHelpers;

// The tests below call these handlers directly, so this is the one that ties them to their entry
// numbers and roles; a handler moved to another entry would still pass the others.
TEST(PlayerHelpers, HandlersAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 67, Role::kExit), &zyn::WallCrawl_Exit);
  EXPECT_EQ(BoundHandler(0, 68, Role::kExit), &zyn::WallCrawl_Detach);
  EXPECT_EQ(BoundHandler(0, 86, Role::kExit), &zyn::Timer_StartFrameClock_Exit);
  EXPECT_EQ(BoundHandler(0, 89, Role::kUpdate), &zyn::Fall_TrackApex_Update);
  EXPECT_EQ(BoundHandler(0, 63, Role::kUpdate), &zyn::Attach_ChooseTargetBySpeed_Update);
}

// Detaching turns the launch heading to her own, 0.75, when entry 220 is unset or holds 12, and
// clears the linked animation flags. The exit then records her height in the second mark, zeroes
// the crawl motion and stamps the slow-motion start with the play time.
TEST(PlayerHelpers, WallCrawlExitsAndTheDetachRequest) {
  struct Case {
    int32_t launchKind;  // entry 220; 0 unset
    float launchHeading;
  };
  const Case cases[] = {{0, 0.75f}, {12, 0.75f}, {104, 2.0f}};  // 104 keeps the launch heading
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.hero->position = {0, 0, 40, 0};
    rig.hero->rotation.z = 0.75f;
    rig.player->launchHeading = 2.0f;
    rig.player->wallCrawlMotion = {1, 2, 3, 0};
    if (c.launchKind != 0) rig.SetInt(220, c.launchKind);
    zyn::GetLedgeState(rig.sc)->linkedAnimationFlags[0] = 5;
    zyn::WallCrawl_Detach(rig.sc);
    EXPECT_FLOAT_EQ(rig.player->launchHeading, c.launchHeading) << c.launchKind;
    // Checked before the exit runs, so the clearing is the detach handler's own work.
    EXPECT_EQ(zyn::GetLedgeState(rig.sc)->linkedAnimationFlags[0], 0u);
    zyn::WallCrawl_Exit(rig.sc);
    EXPECT_FLOAT_EQ(rig.player->heightMarks[1], 40.0f);
    EXPECT_TRUE(Near(rig.player->wallCrawlMotion, {}));
    EXPECT_EQ(rig.sc->work.slowMotionStart, rig.clock.playMs);
  }
  // Condition 193 tracks entry 393 over the checks: true now, then just became false.
  ActivityRig rig;
  zyn::StateControlCondition cond{};
  cond.operand = 1;
  // The cache belongs to the entry and carries the value seen at the last check to the next one,
  // so both evaluations must be given the same one.
  zyn::StateControlConditionCache& cache = rig.sc->Entry(193).cache;
  rig.SetBool(393, true);
  EXPECT_TRUE(zyn::WallCrawl_IsDetachRequested(rig.sc, &cache, &cond));
  // Moving the stamp on makes the second evaluation a later check. It can then see entry 393 go
  // from true to false, which is what operand 2 asks for; operand 1 asks for true now.
  ++rig.sc->checkStamp;
  rig.SetBool(393, false);
  cond.operand = 2;
  EXPECT_TRUE(zyn::WallCrawl_IsDetachRequested(rig.sc, &cache, &cond));
}

// The mark only rises: 10 goes up to 25, and dropping to 5 leaves it there. The frame clock turns
// play time into frames at 30 a second, so 2000 ms is 60.
TEST(PlayerHelpers, FallApexAndFrameClock) {
  ActivityRig rig;
  rig.player->heightMarks[0] = 10.0f;
  rig.hero->position = {0, 0, 25, 0};
  zyn::Fall_TrackApex_Update(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->heightMarks[0], 25.0f);
  rig.hero->position = {0, 0, 5, 0};
  zyn::Fall_TrackApex_Update(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->heightMarks[0], 25.0f);
  rig.clock.playMs = 2000;
  zyn::Timer_StartFrameClock_Exit(rig.sc);
  EXPECT_FLOAT_EQ(zyn::GetSprintStamina(rig.sc)->exitFrame, 60.0f);
}

// Tuning offset 2240 sets the reach to 50, and the limit itself counts as within: from 10 to 60 is
// exactly 50 and passes, 60.5 does not.
TEST(PlayerHelpers, LedgeNormalModeAndReach) {
  ActivityRig rig({{2240, 50.0f}});
  ph::SetSecondMode(*rig.hero);
  EXPECT_EQ(rig.player->ledgeMode, zyn::Player::kLedgeSecondMode);
  ph::SetNormalAndHeading(rig.sc, {0, 1, 0, 0});
  // Giving a new normal also drops the second mode set above, so a caller who wants both has to
  // set the mode afterwards.
  EXPECT_EQ(rig.player->ledgeMode, 0u);
  EXPECT_NEAR(rig.player->locomotion.facingOffset, 0.0f, 1e-5f);  // heading of +y is pi, plus pi
  EXPECT_TRUE(ph::IsWithinReach(*rig.hero, 10.0f, 60.0f));
  EXPECT_FALSE(ph::IsWithinReach(*rig.hero, 10.0f, 60.5f));
  EXPECT_TRUE(ph::PointWithinReach(*rig.hero, {0, 0, 50, 0}));
  // A missing markup answers false and is not read.
  EXPECT_FALSE(ph::IsFirstPointBelowReach(*rig.hero, nullptr));
}

// The result is (third - second) / component, using the first axis whose size is large enough: 2 /
// 0.5 = 4, 2 / 0.2 = 10 and 2 / -0.5 = -4. Size is judged without the sign. A component of 0.05 is
// too small to divide by, and with no usable axis the answer is 0.
TEST(PlayerHelpers, ParameterAlongTheFirstUsableAxis) {
  EXPECT_FLOAT_EQ(ph::ParameterAlongLine({0.5f, 0.0f, 0.0f, 0}, 1.0f, 3.0f), 4.0f);
  EXPECT_FLOAT_EQ(ph::ParameterAlongLine({0.05f, 0.2f, 0.0f, 0}, 1.0f, 3.0f), 10.0f);  // the y axis
  EXPECT_FLOAT_EQ(ph::ParameterAlongLine({0.05f, 0.05f, -0.5f, 0}, 1.0f, 3.0f), -4.0f);
  EXPECT_FLOAT_EQ(ph::ParameterAlongLine({0.05f, 0.05f, 0.05f, 0}, 1.0f, 3.0f), 0.0f);
}

// Angles go out as whole degrees in a signed byte, so 180 does not fit and stops at 127. Fractions
// are scaled by 127 and cut: 0.9 x 127 = 114.3 gives 114.
TEST(PlayerHelpers, PackingForReplication) {
  EXPECT_EQ(ph::PackAngleToByte(zyn::kPi), 127);  // 180 degrees clamped
  EXPECT_EQ(ph::PackAngleToByte(-zyn::kPi), -127);
  EXPECT_EQ(ph::PackAngleToByte(45.25f * zyn::kRadiansPerDegree), 45);
  ph::PackedByte record{0, 0};
  ph::PackFloatToByte127(record, 0.9f);
  EXPECT_EQ(record.value, 114);
  EXPECT_EQ(record.crossed, 0);
  // The same record is packed again because the crossed mark depends on the value already there: 0
  // to 114 leaves it clear, 114 to -114 sets it.
  ph::PackFloatToByte127(record, -0.9f);
  EXPECT_EQ(record.value, -114);
  EXPECT_EQ(record.crossed, 1);
  int32_t keys[] = {0, 0, 0};
  const float values[] = {3.0f, 1.0f, 2.0f};
  int32_t order[] = {0, 1, 2};
  // The comparison answers negative, zero or positive in the manner of a C sort callback; testing
  // for below zero makes it the strict ordering std::sort requires. Indices are sorted, not
  // values, and end as 1, 2, 0.
  std::sort(order, order + 3, [&](int32_t a, int32_t b) { return ph::CompareByKeyAscending(values[a], values[b]) < 0; });
  for (int i = 0; i < 3; ++i) keys[i] = static_cast<int32_t>(values[order[i]]);
  EXPECT_EQ(keys[0], 1);
  EXPECT_EQ(keys[1], 2);
  EXPECT_EQ(keys[2], 3);
}

// The tracker keeps state between calls and stamps changes only, with index 0 for left and 1 for
// right. Crossing straight over at 200 makes two stamps in one call, one for leaving the right and
// one for entering the left.
TEST(PlayerHelpers, StickSideStampsEnteringAndLeaving) {
  ActivityRig rig;
  ph::StickSideTracker t;
  struct Step {
    float x, y;
    uint32_t now;
    int32_t state;
  };
  const Step steps[] = {
      {0.95f, 0.5f, 100, 1},   // hard right, pushed forward: right entered at 100
      {0.95f, 0.5f, 150, 1},   // held: nothing new
      {-0.95f, 0.5f, 200, -1}, // straight over to the left: left entered, right left at 200
      {-0.95f, -0.5f, 300, 0}, // pulled back: the left side is left at 300
      {0.5f, 0.5f, 400, 0},    // within the deadzone
  };
  for (const Step& s : steps) {
    rig.clock.playMs = s.now;
    ph::UpdateStickSide(s.x, s.y, 0.1f, t);
    EXPECT_EQ(t.state, s.state) << s.now;
  }
  // The times are read after the last step, so they also show that holding at 150 did not renew
  // the entry and that the small push at 400 stamped nothing.
  EXPECT_EQ(t.enterTime[1], 100u);
  EXPECT_EQ(t.enterTime[0], 200u);
  EXPECT_EQ(t.leaveTime[1], 200u);
  EXPECT_EQ(t.leaveTime[0], 300u);
}

// The gain uses the drive before it decays: with drive 4, speed 1 and step 2 it is the smaller of
// (4 - 1) / 2 and 4 / 2, so 1.5 is added and the speed becomes 2.5. The drive is then multiplied
// by entry 233, 4 x 0.5 = 2.
TEST(PlayerHelpers, SwimBoostDecaysAndOnlyAccelerates) {
  ActivityRig rig;
  rig.hero->rotation.z = 0.0f;  // forward is -y
  rig.player->swimDrive = 4.0f;
  zyn::PlayerHelpers::BoostSwimForward(rig.sc);  // without entry 233 nothing happens
  EXPECT_FLOAT_EQ(rig.player->swimDrive, 4.0f);
  rig.SetFloat(233, 0.5f);
  rig.clock.step = 2.0f;
  rig.SetBodyVelocity({0, -1, 0, 0});  // forward speed 1
  zyn::PlayerHelpers::BoostSwimForward(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->swimDrive, 2.0f);
  EXPECT_TRUE(Near(rig.BodyVelocity(), {0, -2.5f, 0, 0}));  // gains min(3 / 2, 4 / 2)
  rig.SetBodyVelocity({0, -5, 0, 0});  // already faster than the drive: no gain
  zyn::PlayerHelpers::BoostSwimForward(rig.sc);
  // The drive decays from 2 to 1 even though she gained nothing from it.
  EXPECT_FLOAT_EQ(rig.player->swimDrive, 1.0f);
  EXPECT_TRUE(Near(rig.BodyVelocity(), {0, -5, 0, 0}));
  // A drive this close to zero counts as spent: the call leaves it alone instead of halving it
  // once more.
  rig.player->swimDrive = 0.0000001f;
  zyn::PlayerHelpers::BoostSwimForward(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->swimDrive, 0.0000001f);
}

// The attach tries entry 63 makes, and what they answer.
class RecordingAttach final : public test::QuietJumpSearch {
 public:
  bool TryAttachFromCandidates(zyn::Instance&, int32_t candidates) override {
    tries.push_back(candidates);
    return succeeds;
  }
  bool TryAttachOfKind(zyn::Instance&, int32_t kind) override {
    tries.push_back(-kind);
    return succeeds;
  }
  std::vector<int32_t> tries;
  bool succeeds = true;
};

TEST(PlayerHelpers, AttachTargetBySpeed) {
  RecordingAttach attach;
  zyn::ScopedService<zyn::PlayerJumpSearch> use{zyn::PlayerJumpSearchSlot(), attach};
  ActivityRig rig;
  rig.player->candidateTarget.flightTime = 12.0f;
  zyn::Attach_ChooseTargetBySpeed_Update(rig.sc);  // nothing set: a target of kind 56
  rig.SetInt(159, 7);
  zyn::Attach_ChooseTargetBySpeed_Update(rig.sc);
  EXPECT_EQ(attach.tries, (std::vector<int32_t>{-56, 7}));
  // The flight time of the chosen candidate is taken over as the attach time once a try has
  // succeeded.
  EXPECT_FLOAT_EQ(rig.player->attachTargetTime, 12.0f);
  // Threshold -3 against minus her velocity's y in her own frame (facing -y, y points back):
  // moving back 2 a frame gives -2, above the threshold, so entry 160's target is tried;
  // moving back 4 gives -4 and entry 159's stays.
  rig.SetFloat(161, -3.0f);
  rig.SetInt(160, 8);
  rig.hero->rotation.z = 0.0f;
  // Her velocity comes from the change of position, so the previous position stays at the origin
  // and moving the current one sets the speed.
  rig.hero->previousPosition = {0, 0, 0, 0};
  rig.hero->position = {0, 2, 0, 0};
  attach.tries.clear();
  zyn::Attach_ChooseTargetBySpeed_Update(rig.sc);
  rig.hero->position = {0, 4, 0, 0};
  zyn::Attach_ChooseTargetBySpeed_Update(rig.sc);
  EXPECT_EQ(attach.tries, (std::vector<int32_t>{8, 7}));
  // With the threshold but no value of entry 159 nothing is tried.
  rig.ClearValue(159);
  attach.tries.clear();
  attach.succeeds = false;
  rig.player->attachTargetTime = 0.0f;
  // She still moves back 4 a frame, which selects entry 159, now empty. Kind 56 is not tried in
  // its place: that fallback belongs to the case without a threshold. The attach time stays 0 as
  // well.
  zyn::Attach_ChooseTargetBySpeed_Update(rig.sc);
  EXPECT_TRUE(attach.tries.empty());
  EXPECT_FLOAT_EQ(rig.player->attachTargetTime, 0.0f);
}

// A network object that is the settled master (or not) and keeps what it replicates.
class RecordingAttachNetwork final : public zyn::PlayerLedgeNetwork {
 public:
  void FlushLedgeState(zyn::Instance&, const zyn::Markup*, float) override {}
  bool IsSettledMaster(zyn::Instance&) override { return settled; }
  void ReplicateAttachRecord(zyn::Instance&, const zyn::AttachRecordSnapshot& snapshot) override {
    // Stored by value, so the test can look at it after the handler has returned, whatever became
    // of the caller's snapshot.
    sent.push_back(snapshot);
  }
  bool settled = true;
  std::vector<zyn::AttachRecordSnapshot> sent;
};

// Sending takes both a settled master and a successful attach. The three calls meet both, then
// fail the first, then fail the second, and the count stays at one.
TEST(PlayerHelpers, AnAttachBySpeedIsReplicatedOnlyFromASettledMaster) {
  RecordingAttach attach;
  zyn::ScopedService<zyn::PlayerJumpSearch> use{zyn::PlayerJumpSearchSlot(), attach};
  RecordingAttachNetwork network;
  zyn::ScopedService<zyn::PlayerLedgeNetwork> useNetwork{zyn::PlayerLedgeNetworkSlot(), network};
  ActivityRig rig;
  rig.player->candidateTarget.flightTime = 4.0f;
  rig.player->candidateTarget.parameter = 2.25f;
  zyn::Attach_ChooseTargetBySpeed_Update(rig.sc);
  // Has to stop the test when nothing was sent, since the next line reads the first element.
  ASSERT_EQ(network.sent.size(), 1u);
  EXPECT_FLOAT_EQ(network.sent[0].parameter, 2.25f);
  network.settled = false;
  zyn::Attach_ChooseTargetBySpeed_Update(rig.sc);
  // Set back to true so that the failed attach is the only reason left for not sending.
  network.settled = true;
  attach.succeeds = false;
  zyn::Attach_ChooseTargetBySpeed_Update(rig.sc);
  EXPECT_EQ(network.sent.size(), 1u);  // neither a replica nor a failed attach sends
}

// The snapshot flattens a target record for the network. The segment is the whole part of the
// parameter, 1 for 1.75, and the travel is velocity times flight time: (2, 0, -1) x 3 = (6, 0,
// -3).
TEST(PlayerHelpers, AttachRecordSnapshot) {
  ActivityRig rig;
  // Three points make two segments, so a parameter of 1.75 lies three quarters along the second.
  test::MarkupDataBlock block({{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  zyn::TraversalTargetRecord record;
  record.markup = &ledge;
  record.parameter = 1.75f;
  record.flightTime = 3.0f;
  record.point = {1, 2, 3, 0};
  record.worldVelocity = {2, 0, -1, 0};
  record.direction = {0, 1, 0, 0};
  record.attachOffset = {0, 0, 5, 0};
  record.markupKind = 4;
  record.jumpKind = 56;
  record.targetKind = 13;
  record.heading = 0.5f;
  record.commitTime = 777;
  record.landingHeight = -2.0f;
  record.movingMarkup = 1;
  record.flagByte = 2;
  record.word = 3;
  zyn::AttachRecordSnapshot snap;
  zyn::PlayerHelpers::SnapshotAttachRecord(&snap, record);
  EXPECT_EQ(snap.markup, &ledge);  // a world markup: no owner to lose
  EXPECT_EQ(snap.segment, 1);
  EXPECT_FLOAT_EQ(snap.time, 3.0f);
  EXPECT_FLOAT_EQ(snap.parameter, 1.75f);
  EXPECT_TRUE(Near(snap.position, {1, 2, 3, 0}));
  EXPECT_TRUE(Near(snap.travel, {6, 0, -3, 0}));
  EXPECT_TRUE(Near(snap.direction, {0, 1, 0, 0}));
  EXPECT_TRUE(Near(snap.offset, {0, 0, 5, 0}));
  EXPECT_EQ(snap.markupKind, 4);
  EXPECT_EQ(snap.jumpKind, 56u);
  EXPECT_EQ(snap.fields[0], 13u);
  // The fields are plain 32-bit words, so a float goes in by its bits and is not converted to an
  // integer.
  EXPECT_EQ(snap.fields[1], std::bit_cast<uint32_t>(0.5f));
  EXPECT_EQ(snap.fields[4], 777u);
  EXPECT_EQ(snap.fields[8], std::bit_cast<uint32_t>(-2.0f));
  // Three small values share one word: the moving flag 1 in the lowest byte, the flag byte 2 in
  // the next and the 16-bit word 3 in the upper half.
  EXPECT_EQ(snap.fields[9], 0x00030201u);
  // A markup whose owner is set and gone is not sent; a live owner keeps it.
  record.markupOwner = {2999, 0x7fffffff};
  zyn::PlayerHelpers::SnapshotAttachRecord(&snap, record);
  EXPECT_EQ(snap.markup, nullptr);
  record.markupOwner = zyn::HandleOf(rig.hero);
  zyn::PlayerHelpers::SnapshotAttachRecord(&snap, record);
  EXPECT_EQ(snap.markup, &ledge);
}

// Storage is counted in elements of 32 bytes and grows to exactly the number asked for. Every byte
// of an element is filled with its number plus one, so one byte is enough to tell where it went.
TEST(PlayerHelpers, Array32GrowsAndMovesRanges) {
  zyn::PlayerHelpers::Array32 array;
  array.Reserve(2);
  ASSERT_NE(array.data, nullptr);
  EXPECT_EQ(array.capacity, 2u);
  for (uint32_t i = 0; i < 2; ++i) std::memset(array.data + i * 32, static_cast<int>(i + 1), 32);
  // The count is set by hand, since reserving makes room but adds no elements, and it comes before
  // the growth so that both elements are in use when the storage is replaced.
  array.count = 2;
  uint8_t* first = array.data;
  array.Reserve(1);  // never shrinks
  EXPECT_EQ(array.data, first);
  array.Reserve(5);
  EXPECT_EQ(array.capacity, 5u);
  EXPECT_EQ(array.data[0], 1);
  // Byte 63 is the last of the second element, so the copy has to cover both in full.
  EXPECT_EQ(array.data[63], 2);  // the elements came along
  // Opening a gap at the front moves both elements up by one (overlapping ranges).
  array.MoveRange(1, 0, 2);
  EXPECT_EQ(array.data[32], 1);
  EXPECT_EQ(array.data[95], 2);
  array.MoveRange(0, 2, 1);
  EXPECT_EQ(array.data[0], 2);
  array.Release();
  EXPECT_EQ(array.data, nullptr);
  EXPECT_EQ(array.capacity, 0u);
}

// The answer is true when the current state's values set entry 91 to the number 3. An integer, an
// enum and a float of 3.0 count; a boolean does not, even with a payload of 3.
TEST(PlayerHelpers, StateSetsProperty91To3ReadsTheCurrentStatesValues) {
  ActivityRig rig;
  auto* values = static_cast<zyn::StateControlValue*>(zyn::GameHeap().Alloc(2 * sizeof(zyn::StateControlValue), zyn::kMemMisc));
  // Entry 90 holds a 3 throughout, so a search that ignored the entry number would be caught by
  // the rows expecting false.
  values[0] = {90, zyn::StateControlValue::kInt, 3, 0, 0};
  values[1] = {91, zyn::StateControlValue::kInt, 3, 0, 0};
  zyn::StateControlState state = {};
  state.valueCount = 2;
  state.values = values;
  // The rig's own state is put back before the end, because the replacement lives on this
  // function's stack and its values are freed below.
  zyn::StateControlState* saved = rig.sc->currentState;
  rig.sc->currentState = &state;
  struct Case {
    uint16_t type;
    uint32_t payload;
    bool sets;
  };
  const Case cases[] = {
      {zyn::StateControlValue::kInt, 3, true},
      {zyn::StateControlValue::kEnum, 3, true},
      {zyn::StateControlValue::kFloat, std::bit_cast<uint32_t>(3.0f), true},
      {zyn::StateControlValue::kInt, 2, false},
      {zyn::StateControlValue::kBool, 3, false},
  };
  for (const Case& c : cases) {
    values[1].type = c.type;
    values[1].payload = c.payload;
    EXPECT_EQ(zyn::PlayerHelpers::StateSetsProperty91To3(rig.sc), c.sets) << c.type << " " << c.payload;
  }
  // The count limits the search: the second value is still in memory but must no longer be looked
  // at.
  state.valueCount = 1;  // entry 90 alone
  EXPECT_FALSE(zyn::PlayerHelpers::StateSetsProperty91To3(rig.sc));
  // Between states there may be no current one, and that answers false.
  rig.sc->currentState = nullptr;
  EXPECT_FALSE(zyn::PlayerHelpers::StateSetsProperty91To3(rig.sc));
  rig.sc->currentState = saved;
  zyn::GameHeap().Free(values);
}

// Points and normals are added up, and the distance of a contact is its offset from the origin
// measured along the given direction. The points (10, 5) and (4, 0) lie 10 and 4 along x, so the
// minimum is 4 and the total 14; the 5 sideways does not count.
TEST(PlayerHelpers, ContactsAccumulateOnlyOnCrawlableHits) {
  zyn::PlayerHelpers::ContactSums sums;
  // The minimum has to start above any distance expected, or no contact could lower it.
  sums.minimum = 1000.0f;
  zyn::PlayerProbeResult contact;
  contact.hit = 1;
  contact.flags = zyn::PlayerProbeResult::kCrawlable;
  contact.point = {10, 5, 0, 0};
  contact.normal = {0, -1, 0, 0};
  const zyn::Vector3 origin = {0, 0, 0, 0}, along = {1, 0, 0, 0};
  EXPECT_TRUE(zyn::PlayerHelpers::AccumulateContact(contact, sums, origin, along));
  contact.point = {4, 0, 0, 0};
  EXPECT_TRUE(zyn::PlayerHelpers::AccumulateContact(contact, sums, origin, along));
  EXPECT_TRUE(Near(sums.points, {14, 5, 0, 0}));
  EXPECT_TRUE(Near(sums.normals, {0, -2, 0, 0}));
  EXPECT_FLOAT_EQ(sums.minimum, 4.0f);
  EXPECT_FLOAT_EQ(sums.total, 14.0f);
  contact.flags = 0;  // not crawlable
  EXPECT_FALSE(zyn::PlayerHelpers::AccumulateContact(contact, sums, origin, along));
  // The flag is restored so that the missing hit alone is the reason for the refusal.
  contact.flags = zyn::PlayerProbeResult::kCrawlable;
  contact.hit = 0;  // no hit
  EXPECT_FALSE(zyn::PlayerHelpers::AccumulateContact(contact, sums, origin, along));
  // The two refused contacts have added nothing, so a caller may go on using the sums after a
  // false answer.
  EXPECT_FLOAT_EQ(sums.total, 14.0f);
}

}  // namespace player_helpers_test
