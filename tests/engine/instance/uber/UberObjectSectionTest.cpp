// A section's saved state: the animation it follows, its user words and model, and the bit
// set of its disabled collision primitives, sized from the model's primitive count.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/uber/UberSectionParts.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Drives a section's SaveState and LoadState through a fake parts service that answers for the
// animation, the collision primitives and the markers. A test sets the fake's fields, saves a
// section with the two-pass Save helper and loads the bytes, mostly into a second section with
// another id. Both sections talk to the same fake, so a test clears the disabled set between
// saving and loading to see what the load itself did. The last test goes through the instance
// queries instead, which end at the same fake.
class FakeSectionParts final : public UberSectionParts {
 public:
  bool ReadAnimation(Instance&, SectionAnimation& out) override {
    if (!animated) return false;
    out = animation;
    return true;
  }
  void RestoreAnimation(Instance&, const SectionAnimation& played) override { restored.push_back(played); }
  // The count is written even when the answer is false. The return value alone says whether there
  // is collision, so a model with collision but zero primitives stays a case of its own.
  bool CountCollisionPrimitives(Instance&, uint32_t& count) override {
    count = primitives;
    return hasCollision;
  }
  // A primitive is enabled when its index is missing from the set, so the same set feeds a save
  // and collects what a load disables.
  bool IsPrimitiveEnabled(Instance&, uint32_t index) override { return disabled.count(index) == 0; }
  void DisablePrimitive(Instance&, uint32_t index) override { disabled.insert(index); }
  void RefreshMarkup(Instance&) override { ++markupRefreshes; }
  bool LastPointPrimitive(Instance&, Vector3& world) override {
    world = point;
    return hasPoint;
  }
  // The marker id comes back as x, which shows a test that the right id arrived. Id 0 plays the
  // marker that does not exist.
  bool MarkerWorldPosition(Instance&, uint32_t markerId, Vector3& world) override {
    world = {static_cast<float>(markerId), 0, 0, 0};
    return markerId != 0;
  }
  bool HasMarkerFlag(Instance&, uint32_t bit) override { return bit == 3; }
  std::span<const zyn::UberInteractionPoint> InteractionPoints(Instance&) override { return {}; }
  bool hasPoint = false;
  Vector3 point = {};

  bool animated = false;
  SectionAnimation animation;
  std::vector<SectionAnimation> restored;
  bool hasCollision = false;
  uint32_t primitives = 0;
  std::set<uint32_t> disabled;
  int markupRefreshes = 0;
};

class UberObjectSectionTest : public testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the sections go while the fake service is
  // still registered.
  void TearDown() override { RemoveAllInstances(); }

  UberObjectSection& NewSection(uint32_t id) {
    Instance& instance = world_.Add(id);
    return *new UberObjectSection(instance, nullptr, nullptr, ComponentBlock{});  // owned by the instance
  }
  // Saves twice: a writer without a buffer only measures the length, then a second one fills a
  // buffer of exactly that size. SaveState must write the same amount both times, so the fake must
  // not change in between.
  std::vector<uint8_t> Save(UberObjectSection& section) {
    StateWriter sizing(nullptr, 0);
    EXPECT_TRUE(section.SaveState(sizing));
    std::vector<uint8_t> bytes(sizing.Length());
    StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(section.SaveState(writer));
    return bytes;
  }

  ::test::InstanceWorld world_;
  FakeSectionParts parts_;
  // Declared after parts_ and so destroyed before it: the slot never outlives the fake it refers
  // to.
  ScopedService<UberSectionParts> useParts_{UberSectionPartsSlot(), parts_};
};

TEST_F(UberObjectSectionTest, WithoutAnimationOrCollisionOnlyTheWordsFollowTheCommonState) {
  UberObjectSection& section = NewSection(1);
  const std::vector<uint8_t> without = Save(section);
  parts_.animated = true;
  parts_.animation = {7, 12, SectionAnimation::kPlayToEnd};
  const std::vector<uint8_t> with = Save(section);
  // The two saves differ only in the fake's animated flag, so the eight extra bytes belong to the
  // animation alone.
  EXPECT_EQ(with.size(), without.size() + 8) << "id, frame and play mode";

  section.userWord = 0xAABBCCDD;
  section.markupFlag = 1;
  const std::vector<uint8_t> bytes = Save(section);
  UberObjectSection& loaded = NewSection(2);
  StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(loaded.LoadState(reader));
  // Nothing may be left over: a load that read less than the save wrote would put whatever follows
  // in a stream out of step.
  EXPECT_EQ(reader.Remaining(), 0u);
  ASSERT_EQ(parts_.restored.size(), 1u);
  EXPECT_EQ(parts_.restored[0].animationId, 7);
  EXPECT_EQ(parts_.restored[0].frame, 12);
  EXPECT_EQ(parts_.restored[0].playMode, SectionAnimation::kPlayToEnd);
  EXPECT_EQ(loaded.userWord, 0xAABBCCDDu);
  EXPECT_EQ(loaded.markupFlag, 1);
  EXPECT_EQ(parts_.markupRefreshes, 1);
}

TEST_F(UberObjectSectionTest, TheBitSetIsSizedFromThePrimitiveCount) {
  struct Case {
    uint32_t primitives;
    uint32_t words;
  };
  // The expected word count is primitives / 32 + 1, so 31 takes one word, 32 already takes two,
  // and 300 takes 9 + 1 = 10.
  for (const Case c : {Case{0, 1}, Case{31, 1}, Case{32, 2}, Case{40, 2}, Case{300, 10}}) {
    parts_.hasCollision = false;
    parts_.disabled.clear();
    UberObjectSection& section = NewSection(10 + c.primitives);
    const size_t plain = Save(section).size();
    parts_.hasCollision = true;
    parts_.primitives = c.primitives;
    // Disables both ends of the range, 0 and 299 for 300 primitives. Zero primitives are left out
    // because 0 - 1 would wrap to 0xFFFFFFFF.
    if (c.primitives > 0) parts_.disabled = {c.primitives - 1, 0};
    const std::vector<uint8_t> bytes = Save(section);
    // Collision adds a four-byte word count and then the words: 40 primitives add 4 + 4 * 2 = 12
    // bytes.
    EXPECT_EQ(bytes.size(), plain + 4 + 4 * c.words) << c.primitives << " primitives";
    const std::set<uint32_t> saved = parts_.disabled;
    // Without this the comparison below would hold even if the load disabled nothing.
    parts_.disabled.clear();
    UberObjectSection& loaded = NewSection(1000 + c.primitives);
    StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(loaded.LoadState(reader));
    EXPECT_EQ(parts_.disabled, saved) << c.primitives << " primitives";
  }
}

TEST_F(UberObjectSectionTest, AWordCountBeyondTheModelOrTheStreamIsRefused) {
  parts_.hasCollision = true;
  parts_.primitives = 40;
  parts_.disabled = {3};
  UberObjectSection& section = NewSection(1);
  std::vector<uint8_t> bytes = Save(section);
  // Forty primitives take two words, so the stream ends with the count and two words, twelve bytes
  // in all, and the count starts there.
  const size_t countAt = bytes.size() - 4 * 3;
  // Three is one word more than the model takes and the stream holds; 0xFFFFFFFF is a count whose
  // size in bytes no longer fits 32 bits.
  for (const uint32_t words : {3u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> bad = bytes;
    // Writes the count lowest byte first, so 3 becomes the bytes 3, 0, 0, 0.
    for (int b = 0; b < 4; ++b) bad[countAt + b] = static_cast<uint8_t>(words >> (8 * b));
    parts_.disabled.clear();
    // Both counts leave 3 when divided by 7, so both passes use id 103. Removing the section at
    // the end of a pass keeps two instances from sharing it.
    UberObjectSection& loaded = NewSection(100 + words % 7);
    StateReader reader(bad.data(), static_cast<uint32_t>(bad.size()));
    EXPECT_FALSE(loaded.LoadState(reader)) << words;
    EXPECT_TRUE(parts_.disabled.empty()) << "nothing disabled from a refused set";
    RemoveInstance(*loaded.owner, RemovalKind::kGone, true);
  }
  parts_.primitives = 20;  // the model now has fewer primitives than the saved set covers
  UberObjectSection& smaller = NewSection(200);
  StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Twenty primitives take one word but the stream says two. The only saved bit, 3, would fit the
  // smaller model; the size alone decides.
  EXPECT_FALSE(smaller.LoadState(reader));
}

TEST_F(UberObjectSectionTest, LoadingBringsBackASectionQueuedForRemoval) {
  UberObjectSection& section = NewSection(1);
  const std::vector<uint8_t> bytes = Save(section);
  QueueInstanceRemoval(*section.owner);
  StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(section.LoadState(reader));
  EXPECT_EQ(section.owner->flags & Instance::kQueuedForRemoval, 0);
  // The flag and the queue are checked apart, since clearing the flag alone would leave the
  // instance waiting in the queue.
  EXPECT_EQ(GetPendingRemovalCount(), 0u);
}

TEST_F(UberObjectSectionTest, SectionsAnswerTheirPointPrimitiveMarkersAndMarkerFlags) {
  UberObjectSection& section = NewSection(1);
  Instance* instance = section.owner;
  instance->position = {1, 2, 3, 0};
  // The query's integer result is the address of a vector, and it is not null even when there is
  // no point to report.
  const auto* none = reinterpret_cast<const Vector3*>(SectionQuery(instance, kQuerySectionPointOffset));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->x, 0.0f) << "no point primitive: zero";
  parts_.hasPoint = true;
  parts_.point = {4, 6, 8, 1};
  // The answer is the world point less the instance's position: 4 - 1, 6 - 2 and 8 - 3.
  const auto* offset = reinterpret_cast<const Vector3*>(SectionQuery(instance, kQuerySectionPointOffset));
  EXPECT_EQ(offset->x, 3.0f);
  EXPECT_EQ(offset->y, 4.0f);
  EXPECT_EQ(offset->z, 5.0f);

  // The record carries the marker id in and the position out.
  MarkerQueryRecord record = {{}, 6};
  EXPECT_EQ(Instance::QueryWithData(instance, kQuerySectionMarkerPosition, &record), 1u);
  EXPECT_EQ(record.position.x, 6.0f);
  record = {{}, 0};
  EXPECT_EQ(Instance::QueryWithData(instance, kQuerySectionMarkerPosition, &record), 0u) << "no such marker";

  // 35 is 32 + 3, so cut to five bits it asks for bit 3, the one the fake has set.
  const uint8_t bits[] = {3, 3 + 32, 4};
  EXPECT_EQ(Instance::QueryWithData(instance, kQueryObjectMarkerFlag, &bits[0]), 1u);
  EXPECT_EQ(Instance::QueryWithData(instance, kQueryObjectMarkerFlag, &bits[1]), 1u) << "the low five bits";
  EXPECT_EQ(Instance::QueryWithData(instance, kQueryObjectMarkerFlag, &bits[2]), 0u);
}

}  // namespace
}  // namespace zyn
