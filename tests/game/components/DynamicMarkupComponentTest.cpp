// The run-time traversal line: its type by slope band (with slopes beyond 90 degrees folded
// back), a start over an active line breaking rope pieces off before the new line is made,
// the end following the attached object (and the line breaking when it goes), the saved end
// and attachment read back, and the origin shift.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/components/markups/DynamicMarkupDataChecks.h"
#include "game/components/markups/MarkupLineParts.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/archives/ByteLayout.h"

namespace dynamic_markup_test {

using zyn::Instance;
using zyn::Vector3;

/// Rope pieces handed out as tokens; what happens is logged in order.
class FakeLineParts final : public zyn::MarkupLineParts {
 public:
  // The log belongs to the fixture and is shared with the event listener. Ropes and events thus
  // land in one list, which is what lets a test check their order.
  explicit FakeLineParts(std::vector<std::string>& into) : log(into) {}
  std::vector<std::string>& log;
  // The addresses serve as rope handles: not null, and distinct for up to eight pieces before they
  // repeat. Nothing is stored behind them.
  int tokens[8] = {};
  int next = 0;
  // Pieces made minus pieces destroyed. It does not tell which piece went.
  int alive = 0;
  // The line's start is asked for here, so in these tests a line starts at its owner's position.
  Vector3 PrimitivePosition(Instance& owner, int32_t) override { return owner.position; }
  // No joint and no drawable is ever handed out, so the component has to do its work with null for
  // both.
  void* CreateJoint(const zyn::MarkupJointRequest&) override { return nullptr; }
  void FreeJoint(void*) override {}
  void* CreateDrawable(Instance&, uint32_t) override { return nullptr; }
  void PlaceDrawable(void*, const zyn::Matrix&) override {}
  void ReleaseDrawable(void*) override {}
  void* CreateRope(const zyn::MarkupRopeRequest&) override {
    log.push_back("rope");
    ++alive;
    return &tokens[next++ % 8];
  }
  void StepRope(void*, const Vector3*, float) override {}
  void DestroyRope(void*) override { --alive; }
  void StartEffect(Instance&, uint32_t, const Vector3&) override {}
};

/// Logs "made", "took" and "left" of the component's event.
class MarkupEvents final : public zyn::EventListener {
 public:
  // The listener is immediate, so an event is logged at the moment it is raised. Were it queued,
  // its place among the rope entries would say nothing.
  explicit MarkupEvents(std::vector<std::string>& into)
      : zyn::EventListener("DynamicMarkupComponentEvent", nullptr, nullptr, 0, 0, kRegistered | kImmediate),
        log(into) {}
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    // The payload is copied out of the message into a local before it is read, so the message's
    // own storage need not be aligned for the type.
    zyn::DynamicMarkupEventPayload payload;
    std::memcpy(&payload, msg->GetPayload(), sizeof payload);
    // The names are indexed by the payload's state, so their order must match the enum: 0 took, 1
    // left, 2 made.
    static const char* const kNames[] = {"took", "left", "made"};
    log.push_back(kNames[static_cast<uint32_t>(payload.state)]);
  }
  std::vector<std::string>& log;
};

class DynamicMarkupTest : public testing::Test {
 protected:
  DynamicMarkupTest() : parts(log), useParts_(zyn::MarkupLinePartsSlot(), parts), data_(Data()) {
    zyn::InitEventSystem();
    zyn::DynamicMarkupComponentArray().Construct("DynamicMarkupComponentArray");
  }
  // The components are dropped in the destructor body, while the fake parts are still installed,
  // so whatever they let go of still reaches the fake.
  ~DynamicMarkupTest() override { zyn::DynamicMarkupComponentArray().Reset(); }

  /// Bands [0, 20] type 11 and [20, 45] type 7; ropes that live one second.
  static packer::ByteLayout Data() {
    packer::ByteLayout layout;
    zyn::DynamicMarkupData data = {};
    data.startIndex = 0;
    data.bandCount = 2;
    // One second equals 30 updates at 30 Hz, the number the rope test counts on.
    data.ropeLifetime = 1.0f;
    data.ropeLengthFactor = 1.0f;
    data.ropeRangeMinimum = data.ropeRangeMaximum = 0.5f;
    // The order of the three pieces matters: the block at offset 0, then the bands, then the rope
    // description. MarkupData reads the block at 0, and the section test computes its sizes from
    // this order.
    const uint32_t at = layout.AppendArray(std::vector<zyn::DynamicMarkupData>{data});
    const uint32_t bands =
        layout.AppendArray(std::vector<zyn::MarkupSlopeBand>{{0.0f, 20.0f, 11, {}}, {20.0f, 45.0f, 7, {}}});
    // Links the block to its bands by offset; the layout turns this into a real pointer when it is
    // placed in memory.
    layout.Point(at + offsetof(zyn::DynamicMarkupData, bands), bands);
    const uint32_t rope = layout.AppendArray(std::vector<uint32_t>(zyn::kRopeDescriptionSize / sizeof(uint32_t)));
    layout.Point(at + offsetof(zyn::DynamicMarkupData, ropeParameters), rope);
    return layout;
  }
  const zyn::DynamicMarkupData* MarkupData() const { return data_.As<const zyn::DynamicMarkupData>(0); }
  // Makes the component on the given owner. All lines share the one data block, which the fixture
  // keeps until after the pool is reset.
  zyn::DynamicMarkupComponent& Line(Instance& owner) {
    zyn::DynamicMarkupComponent* line =
        zyn::CreateDynamicMarkupComponent(owner.handle.slotIndex, owner.handle.uniqueId, &owner, MarkupData());
    EXPECT_NE(line, nullptr);
    return *line;
  }
  Instance& Thing(uint32_t id, float x, float y, float z) {
    Instance& instance = world.Add(id);
    instance.position = {x, y, z, 1.0f};
    return instance;
  }

  ::test::InstanceWorld world;
  std::vector<std::string> log;
  FakeLineParts parts;

 private:
  zyn::ScopedService<zyn::MarkupLineParts> useParts_;
  ::test::PlacedLayout data_;
};

TEST_F(DynamicMarkupTest, TheSlopeBandsGiveTheType) {
  Instance& crate = Thing(40, 0, 0, 0);
  const zyn::DynamicMarkupComponent& line = Line(crate);
  const float run = 100.0f;
  const struct {
    float degrees;
    int8_t type;
  } cases[] = {{30.0f, 7}, {10.0f, 11}, {60.0f, 0}};
  for (const auto& c : cases) {
    // Builds the end point from the wanted angle: 30 degrees over a run of 100 gives a rise of
    // about 57.7. The factor turns degrees into radians. 60 degrees is in neither band and gives
    // type 0.
    const float rise = run * std::tan(c.degrees * 0.017453292f);
    EXPECT_EQ(line.ClassifySlope({0, 0, 0, 0}, {run, 0, rise, 0}), c.type) << c.degrees;
  }
  // Folding takes 100 down to 10, which falls in the first band. Without it, 100 would be outside
  // both bands and give 0.
  EXPECT_EQ(zyn::DynamicMarkupComponent::SlopeType(MarkupData(), 100.0f), 11) << "100 degrees reads as 10";
  EXPECT_EQ(zyn::DynamicMarkupComponent::SlopeType(nullptr, 30.0f), 0);
}

TEST_F(DynamicMarkupTest, NullDataMakesNoComponent) {
  Instance& crate = Thing(40, 0, 0, 0);
  // The instance itself is valid, so the refusal is due to the missing data alone.
  EXPECT_EQ(zyn::CreateDynamicMarkupComponent(crate.handle.slotIndex, crate.handle.uniqueId, &crate, nullptr), nullptr);
}

TEST_F(DynamicMarkupTest, StartingAnActiveLineBreaksRopesOffBeforeTheNewLineIsMade) {
  Instance& crate = Thing(40, 0, 0, 0);
  MarkupEvents events(log);
  zyn::DynamicMarkupComponent& line = Line(crate);
  EXPECT_TRUE(line.Start({100, 0, 0, 0}, nullptr));
  EXPECT_EQ(log, (std::vector<std::string>{"made"}));
  // The line is still active, so this start first breaks it into two rope pieces and then makes
  // the new one. The log shows the ropes before the second "made", and no "left" between them.
  line.Start({0, 100, 0, 0}, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"made", "rope", "rope", "made"}));
  // The pieces live one second of 30 Hz frames.
  for (int frame = 0; frame < 30; ++frame) line.Update(1.0f);
  // The step is given in 30 Hz frames, so 30 updates of 1 make exactly the one second of lifetime.
  // At that point the pieces are still there; the next update removes them.
  EXPECT_EQ(parts.alive, 2);
  line.Update(1.0f);
  EXPECT_EQ(parts.alive, 0);
}

TEST_F(DynamicMarkupTest, TheEndFollowsTheAttachedObjectAndTheLineBreaksWhenItGoes) {
  Instance& crate = Thing(40, 0, 0, 0);
  Instance& cart = Thing(41, 200, 0, 0);
  zyn::DynamicMarkupComponent& line = Line(crate);
  // The end lies 10 beyond the cart, and that offset is what the line keeps. When the cart moves
  // to 300, the end becomes 300 + 10 = 310 at the next update.
  line.Start({210, 0, 0, 0}, &cart);
  cart.position.x = 300.0f;
  line.Update(1.0f);
  EXPECT_FLOAT_EQ(line.end.x, 310.0f);
  EXPECT_EQ(line.active, 1);
  // Freeing the slot makes the line's handle to the cart stale. The line is not told; it finds out
  // when it looks the cart up in its next update.
  zyn::FreeInstanceSlot(cart.handle.slotIndex);
  line.Update(1.0f);
  EXPECT_EQ(line.active, 0);
  EXPECT_EQ(parts.alive, 2) << "the broken line drops its rope pieces";
}

TEST_F(DynamicMarkupTest, ASavedAttachedLineComesBackRelativeToItsOwner) {
  Instance& crate = Thing(40, 10, 0, 0);
  Instance& cart = Thing(41, 200, 0, 0);
  zyn::DynamicMarkupComponent& saved = Line(crate);
  saved.Start({210, 5, 0, 0}, &cart);
  uint8_t buffer[64] = {};
  // A writer without a buffer only counts, so this pass gives the size of the saved state before
  // anything is stored.
  zyn::StateWriter sizing(nullptr, 0);
  saved.SaveState(sizing);
  EXPECT_EQ(sizing.Length(), zyn::DynamicMarkupComponent::kSavedActiveBytes);
  zyn::StateWriter writer(buffer, sizeof buffer);
  saved.SaveState(writer);

  // The end is saved relative to the owner: 210 - 10 = 200 in x. On an owner at 1000 it comes back
  // as 1200, while y stays 5 since both owners are at y 0.
  Instance& other = Thing(42, 1000, 0, 0);  // the same line on an owner elsewhere
  zyn::DynamicMarkupComponent& loaded = Line(other);
  zyn::StateReader reader(buffer, writer.Length());
  loaded.LoadState(reader);
  EXPECT_EQ(loaded.active, 1);
  EXPECT_FLOAT_EQ(loaded.end.x, 1200.0f);
  EXPECT_FLOAT_EQ(loaded.end.y, 5.0f);
  // The attachment comes back as a handle to the same cart, which is still in the world.
  EXPECT_EQ(zyn::GetInstance(loaded.attached), &cart);

  // Every shorter stream leaves the line as it was.
  for (uint32_t size = 1; size < writer.Length(); ++size) {
    // A new owner and line for each length, with ids from 101 up so that they stay clear of 40 to
    // 42. As each line starts inactive, a load that took effect before running out of data would
    // show as active.
    zyn::DynamicMarkupComponent& fresh = Line(Thing(100 + size, 0, 0, 0));
    zyn::StateReader shortReader(buffer, size);
    fresh.LoadState(shortReader);
    EXPECT_EQ(fresh.active, 0) << size;
  }
}

TEST_F(DynamicMarkupTest, AnOriginShiftMovesEveryLine) {
  Instance& crate = Thing(40, 0, 0, 0);
  zyn::DynamicMarkupComponent& line = Line(crate);
  line.Start({100, 0, 0, 0}, nullptr);
  // The shift is added to both ends, 100 + 5 in x for the end and 0 + 7 in z for the start. The
  // owner is not moved here, so the line's own stored points must have changed.
  zyn::ShiftAllDynamicMarkups({5, 6, 7, 0});
  EXPECT_FLOAT_EQ(line.end.x, 105.0f);
  EXPECT_FLOAT_EQ(line.start.z, 7.0f);
  EXPECT_EQ(zyn::CountActiveDynamicMarkups(), 1u);
}

}  // namespace dynamic_markup_test

namespace dynamic_markup_test {

TEST_F(DynamicMarkupTest, ABlockIsCheckedAgainstItsSectionBeforeItsBandsAreRead) {
  const zyn::DynamicMarkupData* data = MarkupData();
  const auto* section = reinterpret_cast<const uint8_t*>(data);
  // The sizes follow the layout made by Data: the block, its two bands and the rope description,
  // one directly after the other. The whole section is thus the smallest that fits.
  const size_t bandsEnd = sizeof(zyn::DynamicMarkupData) + 2 * sizeof(zyn::MarkupSlopeBand);
  const size_t whole = bandsEnd + zyn::kRopeDescriptionSize;
  const char* why = nullptr;
  EXPECT_TRUE(zyn::DynamicMarkupDataFits(data, section, whole, &why)) << why;
  // Each size cuts the section inside a different piece, from the end backwards, so each case
  // fails at its own bound. The second one keeps the first word of the rope description, which
  // shows that the whole description must be inside and not just its start.
  const struct {
    size_t size;
    const char* what;
  } shortSections[] = {
      {whole - 1, "the rope description runs past it"},
      {bandsEnd + sizeof(uint32_t), "only the rope description's first word is inside"},
      {bandsEnd - 1, "the last band runs past it"},
      {sizeof(zyn::DynamicMarkupData) - 4, "the block runs past it"},
  };
  for (const auto& c : shortSections) EXPECT_FALSE(zyn::DynamicMarkupDataFits(data, section, c.size, &why)) << c.what;
  // Works on a copy, so the fixture's block stays intact. The copy is passed as its own section,
  // with no bands and a lifetime that is not a number, and has to be refused.
  zyn::DynamicMarkupData broken = *data;
  broken.ropeLifetime = std::numeric_limits<float>::quiet_NaN();
  broken.bandCount = 0;
  EXPECT_FALSE(zyn::DynamicMarkupDataFits(&broken, &broken, sizeof broken, &why));
}

}  // namespace dynamic_markup_test
