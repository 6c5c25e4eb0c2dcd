/*
 * Runs small world helpers on records built by hand and compares the results with numbers worked
 * out beforehand. The padshock and loading screen cases put a recording fake into a service slot
 * through a ScopedService, so what the code under test did comes back as lists and counters in the
 * fake. The shell string case writes world flags that outlive it, which its fixture saves and puts
 * back. The remaining cases work on local objects and need no setup or cleanup.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/world/surfaces/CollisionSurfaces.h"
#include "engine/world/frame/MenuLoadingScreen.h"
#include "engine/world/PadshockSwitch.h"
#include "engine/world/surfaces/PlaceInFront.h"
#include "engine/world/surfaces/ProbeHeight.h"
#include "engine/world/SeededRandom.h"
#include "engine/world/SlotTable.h"
#include "engine/world/StampedChannels.h"
#include "engine/world/surfaces/SurfaceFlags.h"
#include "engine/world/WorldFlags.h"

namespace {

// One step from state 1 gives a 64-bit state whose high word is 0x27BB2EE6. Its low 23 bits,
// 0x3B2EE6 = 3878630, divided by 2^23 give about 0.462. Both numbers fit a float exactly, so the
// expected value has no rounding of its own. The state is advanced in place, so the scaled draw
// needs a second state that starts at 1 again.
TEST(SeededRandomTest, TheStateStepsByTheConstantAndTheHighWordGivesTheMantissa) {
  uint64_t state = 1;
  const float first = zyn::RandomUnitFloat(state);
  EXPECT_EQ(state, 0x27BB2EE687B0B0FDull);
  EXPECT_FLOAT_EQ(first, static_cast<float>(0x3B2EE6) / static_cast<float>(1 << 23));  // low 23 bits of 0x27BB2EE6
  uint64_t again = 1;
  EXPECT_FLOAT_EQ(zyn::RandomFloat(10.0f, again), first * 10.0f);
  // The largest 23-bit value, 0x7FFFFF, divided by 2^23 still stays under 1, so the upper bound is
  // strict while zero is allowed.
  for (int i = 0; i < 1000; ++i) {
    const float value = zyn::RandomUnitFloat(state);
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
  }
}

// Request and surface bits are not in the same order. Requests 0x100 to 0x800 (bits 8 to 11) sit
// one place lower in the surface word, and 0x10 to 0x80 (bits 4 to 7) sit seven places higher:
// 0x10 is bit 4 and is answered by bit 11.
TEST(SurfaceFlagsTest, EachRequestBitIsAnsweredByItsSurfaceBit) {
  const struct {
    uint32_t request;
    int surfaceBit;
  } pairs[] = {{0x100, 7}, {0x200, 8}, {0x400, 9}, {0x800, 10}, {0x10, 11}, {0x20, 12}, {0x40, 13}, {0x80, 14}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.request);
    const auto surface = static_cast<uint16_t>(1u << pair.surfaceBit);
    EXPECT_TRUE(zyn::TestSurfaceFlags(surface, pair.request));
    // With the other fifteen bits set, a true answer would mean that the request reads a bit that
    // is not its own. The cast drops the upper bits that ~ sets after the promotion to int.
    EXPECT_FALSE(zyn::TestSurfaceFlags(static_cast<uint16_t>(~surface), pair.request));
  }
  // Request bits 0, 3 and 12 have no partner in the surface word, so even a full word answers
  // false.
  EXPECT_FALSE(zyn::TestSurfaceFlags(0xFFFF, 0x1 | 0x8 | 0x1000));
}

TEST(StampedChannelsTest, ResetSettleFramesAndRate) {
  zyn::StampedChannel records[2] = {};
  zyn::StampedChannels channels(records, 2);
  records[0].state = 0xFF;
  records[0].firstValue = 3.0f;
  channels.ResetChannel(0);
  // A reset channel is not zero. 0x2A is code 5 above the low bits 010, whatever the byte held
  // before, and that is why bit 1 reads as set right after it.
  EXPECT_EQ(records[0].state, 0x2A);
  EXPECT_EQ(records[0].firstValue, 0.0f);
  EXPECT_TRUE(channels.GetBit1(0));

  // The code sits in the three bits above the lowest three: 0x1D is 011 over 101. Settling turns
  // code 3 into 5 and keeps the low bits, giving 101 over 101 = 0x2D.
  records[1].state = 0x1D;  // code 3
  channels.SettleState(1);
  EXPECT_EQ(records[1].state, 0x2D);
  records[1].state = 0x22;  // code 4 stays
  channels.SettleState(1);
  EXPECT_EQ(records[1].state, 0x22);

  channels.currentFrame = 100;
  records[1].secondStamp = 90;
  records[1].thirdStamp = 70;
  records[1].state = zyn::StampedChannel::kBit2;
  // While kBit2 is set, the argument chooses the stamp to count from: true takes secondStamp, 100
  // - 90 = 10, and false takes thirdStamp, 100 - 70 = 30.
  EXPECT_EQ(channels.FramesSince(1, true), 10u);
  EXPECT_EQ(channels.FramesSince(1, false), 30u);

  records[1].firstValue = 8.0f;
  records[1].secondValue = 2.0f;
  records[1].firstStamp = 97;
  // The change over the frames passed: (8 - 2) / (100 - 97) = 2. With the stamp on the current
  // frame the divisor would be zero, so the change of 6 comes back undivided.
  EXPECT_FLOAT_EQ(channels.Rate(1), 2.0f);
  records[1].firstStamp = 100;
  EXPECT_FLOAT_EQ(channels.Rate(1), 6.0f) << "within the frame: the change itself";
}

TEST(SlotTableTest, EightOrMoreAnswersSlotZeroAndNegativeNone) {
  auto table = std::make_unique<zyn::SlotTable>();
  // A negative index gives null, which a caller has to check. An index past 7 gives no such sign:
  // it shares slot 0, so a write through Get(8) changes slot 0.
  EXPECT_EQ(table->Get(-1), nullptr);
  EXPECT_EQ(table->Get(8), table->Get(0));
  EXPECT_EQ(table->Get(300), table->Get(0));
  EXPECT_NE(table->Get(7), table->Get(0));
  table->Get(3)->state = 1;
  table->Get(4)->state = 2;
  EXPECT_TRUE(table->IsStateOne(3));
  EXPECT_FALSE(table->IsStateOne(4));
  // Reads slot 0, whose state has not been set to 1.
  EXPECT_FALSE(table->IsStateOne(8));
  table->ClearSlot(3);
  EXPECT_FALSE(table->IsStateOne(3));
  // The owner words tell the two clears apart: ClearAll empties the slots and leaves the 5 in
  // place, while Reset zeroes it as well.
  table->ownerWords[1] = 5;
  table->ClearAll();
  EXPECT_EQ(table->ownerWords[1], 5u);
  EXPECT_EQ(table->Get(4)->state, 0u);
  table->Reset();
  EXPECT_EQ(table->ownerWords[1], 0u);
}

// The first matching test decides: a at or below zero, then b against the four thresholds, then a
// against the third and fourth. With a = 25 and b = 50, b passes 40 but a is under 30, which gives
// kBelowFourth; a = 35 lies between 30 and 40 and gives kReachBelowFourth. The comparisons are
// strict, so 40 and 40 count as above.
TEST(ProbeHeightTest, TheClassFollowsTheThresholdsInOrder) {
  namespace ph = zyn::probe_height;
  const zyn::Instance instance;
  const struct {
    float a, b;
    uint32_t flags;
  } cases[] = {
      {0.0f, 1.0f, ph::kNotAhead},   {-3.0f, 50.0f, ph::kNotAhead},  // whatever b is
      {100.0f, 5.0f, ph::kBelowFirst}, {100.0f, 15.0f, ph::kBelowSecond}, {100.0f, 25.0f, ph::kBelowThird},
      {100.0f, 35.0f, ph::kBelowFourth}, {25.0f, 50.0f, ph::kBelowFourth},  // a below t3
      {35.0f, 50.0f, ph::kReachBelowFourth}, {40.0f, 40.0f, ph::kAbove},
  };
  for (const auto& c : cases) {
    zyn::HeightProbe probe;
    probe.a = c.a;
    probe.b = c.b;
    probe.thresholds[0] = 10;
    probe.thresholds[1] = 20;
    probe.thresholds[2] = 30;
    probe.thresholds[3] = 40;
    // Far below the instance, so that no crossing bit joins the class under test.
    probe.height = -1000.0f;
    EXPECT_EQ(zyn::ClassifyProbeHeight(instance, probe), c.flags) << c.a << " " << c.b;
  }
}

TEST(ProbeHeightTest, CrossingBitsNeedTheHeightStrictlyBetweenAndTheRightSign) {
  namespace ph = zyn::probe_height;
  zyn::Instance instance;
  instance.previousPosition.z = 10.0f;
  instance.position.z = 0.0f;  // went down through 5
  zyn::HeightProbe probe;      // a = 0: the class is kNotAhead
  probe.height = 5.0f;
  // This threshold has a second use: it is the step taken off the height in the last link check.
  probe.thresholds[1] = 2;
  EXPECT_EQ(zyn::ClassifyProbeHeight(instance, probe), ph::kNotAhead | ph::kCrossedGoingDown);
  // The sign picks the direction that is reported. At its default the fall from 10 to 0 counts; at
  // 1 the same fall is ignored and the climb after the swap counts instead.
  probe.sign = 1.0f;
  EXPECT_EQ(zyn::ClassifyProbeHeight(instance, probe), ph::kNotAhead);
  std::swap(instance.position.z, instance.previousPosition.z);  // went up through 5
  EXPECT_EQ(zyn::ClassifyProbeHeight(instance, probe), ph::kNotAhead | ph::kCrossedGoingUp);
  probe.height = 10.0f;  // on the edge: not between
  EXPECT_EQ(zyn::ClassifyProbeHeight(instance, probe), ph::kNotAhead);

  probe.hasLinkedHeights = true;
  probe.linkedHeights[0] = 12.0f;
  probe.linkedHeights[1] = 9.0f;  // 9 < 10 < 12
  EXPECT_EQ(zyn::ClassifyProbeHeight(instance, probe), ph::kNotAhead | ph::kBetweenLinks);
  // 10 now lies above both links, so kBetweenLinks drops out, while 10 - 2 = 8 falls between them.
  // The higher link came first in the earlier pair and comes second here, so the order of the two
  // does not matter.
  probe.linkedHeights[0] = 7.0f;  // 7 < 10 - 2 < 9, falling only
  probe.sign = 0.0f;
  EXPECT_EQ(zyn::ClassifyProbeHeight(instance, probe), ph::kNotAhead | ph::kStepBetweenLinks);
}

// Each start makes a running effect object that notes when it is told to delete itself.
class RecordingPadshock final : public zyn::PadshockEffectStarter {
 public:
  class Effect final : public zyn::PadshockEffect {
   public:
    Effect(RecordingPadshock& owner, int32_t index) : owner_(owner), index_(index) {}
    void Delete() override {
      // The index has to be noted before the delete, because the members are gone after it.
      owner_.deleted.push_back(index_);
      delete this;
    }

   private:
    RecordingPadshock& owner_;
    int32_t index_;
  };

  // The new effect belongs to whoever called Start, and it is freed through Delete.
  zyn::PadshockEffect* Start(int32_t effect) override {
    started.push_back(effect);
    return new Effect(*this, effect);
  }
  std::vector<int32_t> started;
  std::vector<int32_t> deleted;
};

TEST(PadshockSwitchTest, SelectingStartsOnceAndTheEffectsFlagFollowsTheSelection) {
  RecordingPadshock effects;
  // The order of these locals matters: the switch ends first, then the service, then the recorder,
  // so an effect still held at the end reports to a recorder that is still alive.
  zyn::ScopedService<zyn::PadshockEffectStarter> use(zyn::PadshockEffectStarterSlot(), effects);
  zyn::PadshockSwitch rumble;
  rumble.Select(3, false);  // selected, not started
  EXPECT_FALSE(rumble.IsFlagOn(0));
  rumble.Select(3, true);  // already selected: nothing
  EXPECT_TRUE(effects.started.empty());
  // Position 0 drives the effect. Going from off to on with something selected starts it once;
  // setting it again does nothing.
  rumble.SetFlag(0);
  rumble.SetFlag(0);  // on already
  EXPECT_EQ(effects.started, std::vector<int32_t>{3});
  rumble.SetFlag(2);  // a user's position does not start it
  EXPECT_EQ(effects.started.size(), 1u);

  rumble.Select(5, true);  // the old one's flag goes off, the new one starts
  EXPECT_EQ(effects.started, (std::vector<int32_t>{3, 5}));
  // Position 2 keeps its flag through the change of selection; position 0 was cleared and then set
  // for effect 5.
  EXPECT_TRUE(rumble.IsFlagOn(0) && rumble.IsFlagOn(2));
  // The request to start is ignored for kNone, so position 0 ends up off.
  rumble.Select(zyn::PadshockSwitch::kNone, true);  // none: nothing starts
  EXPECT_FALSE(rumble.IsFlagOn(0));
  rumble.SetFlag(0);  // nothing selected
  EXPECT_EQ(effects.started.size(), 2u);
  rumble.ClearFlag(2);
  rumble.SetFlag(zyn::PadshockSwitch::kPositions);  // beyond the array
  EXPECT_FALSE(rumble.IsFlagOn(2) || rumble.IsFlagOn(zyn::PadshockSwitch::kPositions));
}

TEST(PadshockSwitchTest, ReleaseDeletesTheHeldEffectOnceAndANewStartReplacesIt) {
  RecordingPadshock effects;
  zyn::ScopedService<zyn::PadshockEffectStarter> use(zyn::PadshockEffectStarterSlot(), effects);
  {
    // The inner scope ends the switch before the last check, so that the deletion made by its
    // destructor can be seen.
    zyn::PadshockSwitch rumble;
    rumble.Release();  // nothing held: nothing to delete
    rumble.Select(3, true);
    EXPECT_TRUE(rumble.HoldsEffect());
    rumble.Select(5, true);  // the earlier effect goes before the new one is held
    EXPECT_EQ(effects.deleted, std::vector<int32_t>{3});
    rumble.Release();
    rumble.Release();  // forgotten: deleted once
    EXPECT_EQ(effects.deleted, (std::vector<int32_t>{3, 5}));
    EXPECT_FALSE(rumble.HoldsEffect());
    EXPECT_EQ(rumble.Selected(), 5);  // the selection and flags stay
    EXPECT_TRUE(rumble.IsFlagOn(0));
    // Release left position 0 on, and a start needs it to go from off to on, so it has to be
    // cleared first.
    rumble.ClearFlag(0);
    rumble.SetFlag(0);  // started again: held until the switch ends
  }
  EXPECT_EQ(effects.deleted, (std::vector<int32_t>{3, 5, 5}));
}

// No service is set, so the slot's own starter answers. Position 0 still goes on, but there is no
// effect to hold, and Release has to cope with that.
TEST(PadshockSwitchTest, TheLeastStarterHoldsNothing) {
  zyn::PadshockSwitch rumble;
  rumble.Select(2, true);
  EXPECT_TRUE(rumble.IsFlagOn(0));
  EXPECT_FALSE(rumble.HoldsEffect());
  rumble.Release();
}

// Menus that hold one loading screen object and count its deletions.
class OneLoadingScreen final : public zyn::MenuLoadingScreen {
 public:
  bool IsOpen() const override { return open; }
  void DeleteOpen() override {
    ++deletions;
    // This makes IsOpen answer false, which is what keeps the second close from deleting again.
    open = false;
  }
  bool open = true;
  int deletions = 0;
};

TEST(CloseLoadingScreenTest, AnOpenScreenIsDeletedOnceAndForgotten) {
  OneLoadingScreen menus;
  zyn::ScopedService<zyn::MenuLoadingScreen> use(zyn::MenuLoadingScreenSlot(), menus);
  zyn::CloseLoadingScreen();
  zyn::CloseLoadingScreen();  // none open now: nothing to delete
  EXPECT_EQ(menus.deletions, 1);
  EXPECT_FALSE(menus.open);
}

TEST(CloseLoadingScreenTest, WithoutMenusNoScreenIsOpen) {
  EXPECT_FALSE(zyn::MenuLoadingScreenSlot().Get().IsOpen());
  zyn::CloseLoadingScreen();
}

// Puts the world's flags back as the test found them.
class ShellStringTest : public ::testing::Test {
 protected:
  void TearDown() override { zyn::GetWorldFlags() = saved_; }
  // Copied when the fixture is built, before the test body changes anything. The whole structure
  // is written back, even after a failed assertion.
  zyn::WorldFlags saved_ = zyn::GetWorldFlags();
};

TEST_F(ShellStringTest, TheTextGoesToTheSecondNameCutToFitAndTheFirstStays) {
  zyn::WorldFlags& flags = zyn::GetWorldFlags();
  flags.PushStartPointName("camp");
  zyn::SetShellString("harbour");
  EXPECT_STREQ(flags.startPointName, "camp");
  EXPECT_STREQ(flags.previousStartPointName, "harbour");

  // Ten characters too many: the copy stops one short of the array size, which leaves room for the
  // terminator that strlen needs.
  const std::string longText(zyn::kStartPointNameSize + 10, 'x');
  zyn::SetShellString(longText.c_str());
  EXPECT_EQ(std::strlen(flags.previousStartPointName), zyn::kStartPointNameSize - 1);
  // Null counts as empty text and wipes the long name.
  zyn::SetShellString(nullptr);
  EXPECT_STREQ(flags.previousStartPointName, "");
  EXPECT_STREQ(flags.startPointName, "camp");
}

// The instance lands 400 ahead and 400 up. At a quarter turn x = 100 + 400 and z = 10 + 400; at no
// turn y = 50 - 400 = -350. The sine and cosine of a rounded angle leave a small residue in x and
// y, hence the tolerance there, while z is a plain sum and compared exactly.
TEST(PlaceInFrontTest, TheInstanceStandsAheadAlongTheFacingAndAboveTurnedAsThePlacement) {
  zyn::IntroRecord placement{};
  placement.position[0] = 100.0f;
  placement.position[1] = 50.0f;
  placement.position[2] = 10.0f;
  placement.rotation[2] = 1.5707964f;  // facing +x
  zyn::Instance instance;
  instance.position = {1.0f, 2.0f, 3.0f, 0.0f};
  zyn::PlaceInFront(placement, instance);
  EXPECT_NEAR(instance.position.x, 500.0f, 1e-3f);
  EXPECT_NEAR(instance.position.y, 50.0f, 1e-3f);
  EXPECT_EQ(instance.position.z, 410.0f);
  // The position from before the move is kept as the previous one.
  EXPECT_EQ(instance.previousPosition.x, 1.0f);
  EXPECT_NEAR(instance.rotation.z, 1.5707964f, 1e-5f);

  placement.rotation[2] = 0.0f;  // facing -y
  zyn::PlaceInFront(placement, instance);
  EXPECT_NEAR(instance.position.x, 100.0f, 1e-3f);
  EXPECT_NEAR(instance.position.y, -350.0f, 1e-3f);
}

TEST(CollisionSurfacesTest, HitsAnswerByTriangleFlagsOrMaterialSurfaceAndOtherKindsGiveNothing) {
  const zyn::HitTriangle triangle{0x44};  // bits 6 and 2
  const zyn::HitMaterial material{1u << 9};  // answers request 0x400
  const zyn::CollisionHitRecord onTriangle{zyn::CollisionHitRecord::kTriangle, &triangle};
  const zyn::CollisionHitRecord onPrimitive{zyn::CollisionHitRecord::kPrimitive, &material};
  const zyn::CollisionHitRecord other{4, &triangle};
  // The second argument masks a triangle's own flags, 0x44 & 0x0F = 0x4. The third is a surface
  // request for a primitive's material, which answers just 1 or 0.
  EXPECT_EQ(zyn::HitFlags(onTriangle, 0x0F, 0), 0x4u);
  EXPECT_EQ(zyn::HitFlags(onPrimitive, 0, 0x400), 1u);
  EXPECT_EQ(zyn::HitFlags(onPrimitive, 0xFF, 0x100), 0u);
  // The pointer leads to a real triangle and the mask would keep 0x44, so zero shows that the kind
  // is checked first.
  EXPECT_EQ(zyn::HitFlags(other, 0xFF, 0xFFFF), 0u);
  EXPECT_EQ(zyn::HitSurfaceClass(onTriangle), 1u);  // bit 6 wins over bit 2
  const zyn::HitTriangle second{0x4};
  EXPECT_EQ(zyn::HitSurfaceClass({zyn::CollisionHitRecord::kTriangle, &second}), 2u);
  EXPECT_EQ(zyn::HitSurfaceClass(onPrimitive), 0u);
  EXPECT_TRUE(zyn::HitSurfaceBit7Clear(onTriangle));
  const zyn::HitTriangle bit7{0x80};
  EXPECT_FALSE(zyn::HitSurfaceBit7Clear({zyn::CollisionHitRecord::kTriangle, &bit7}));
  EXPECT_TRUE(zyn::HitSurfaceBit7Clear(onPrimitive));
}

TEST(CollisionSurfacesTest, QueriesReadABodysFlagsOrTheSurfaceWordAtTheShapeKindsOffset) {
  const zyn::QueryBody body{0x40 | 0x800};
  const zyn::CollisionQueryRecord onBody{zyn::CollisionQueryRecord::kBody, &body};
  EXPECT_EQ(zyn::QueryFlags(onBody, 0xFFFF, 0), 0x840u);
  // A body is classed like a triangle: 0x840 & 0x44 leaves 0x40, which gives class 1.
  EXPECT_EQ(zyn::QuerySurfaceClass(onBody), 1u);  // 0x44 keeps 0x40
  const zyn::QueryBody second{0x4};
  EXPECT_EQ(zyn::QuerySurfaceClass({zyn::CollisionQueryRecord::kBody, &second}), 2u);

  uint8_t entry[64] = {};
  const uint16_t surface = 1u << 11;  // answers request 0x10
  // The shape kind decides where in the entry the surface word is read: kind 0 at 48, kind 1 at
  // 32, kind 3 at 0. Kind 2 finds no word at offset 0, and the last row puts the word where kind 1
  // would look, so kind 0 misses it.
  const struct {
    int32_t shapeKind;
    uint32_t offset;
    uint32_t answer;
  } cases[] = {{0, 48, 1}, {1, 32, 1}, {3, 0, 1}, {2, 0, 0}, {0, 32, 0}};
  for (const auto& c : cases) {
    // Without this the last row would find the word that the first row left at 48 and answer 1.
    std::memset(entry, 0, sizeof entry);
    std::memcpy(entry + c.offset, &surface, sizeof surface);
    const zyn::QueryShape shape{c.shapeKind, entry};
    EXPECT_EQ(zyn::QueryFlags({zyn::CollisionQueryRecord::kShape, &shape}, 0, 0x10), c.answer)
        << c.shapeKind << " at " << c.offset;
  }
  EXPECT_EQ(zyn::QueryFlags({7, &body}, 0xFFFF, 0xFFFF), 0u);
}

}  // namespace
