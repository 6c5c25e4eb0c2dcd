/*
 * Builds unit records over recording fakes and checks how they become drawables and collision
 * instances. A record finds its model through its key in the fake services, its distance fade
 * comes from that model entry's LOD rows, and its scale from its chain of parents. The fakes log
 * calls in order, so several tests compare whole call sequences, not just end states. The unit
 * origin at x = 100 is part of each expected position and camera distance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/imf/ImfModelResources.h"
#include "engine/world/imf/ImfObjectDrawable.h"
#include "engine/world/imf/ImfRecords.h"
#include "tests/support/ImfFixtures.h"
#include "tests/support/RenderModelFakes.h"

namespace {

constexpr uint32_t kModelKey = 7;
// Only the address matters: it serves as a non-null model pointer, and nothing here reads the
// value.
const int kModelResource = 0;

// Each LOD row reads fade-in start, fade-in end, fade-out start, fade-out end. Row 0 rises from 10
// to 20 and falls from 100 to 200; row 1 has no fade-in and falls from 50 to 60. The caller owns
// the entry.
zyn::ImfModelResourceEntry* MakeEntry() {
  auto* entry = new zyn::ImfModelResourceEntry{};
  entry->state = 2;
  entry->model = &kModelResource;
  entry->lods[0] = {10.0f, 20.0f, 100.0f, 200.0f};
  entry->lods[1] = {0.0f, 0.0f, 50.0f, 60.0f};
  return entry;
}

// Registers one entry under kModelKey and one record that uses it. The destructor deletes the
// entry only, so a test that creates a drawable or collision releases it itself first.
class ImfObjectDrawableTest : public ::testing::Test {
 protected:
  ImfObjectDrawableTest() : entry(MakeEntry()) {
    services.resources[kModelKey] = entry;
    record = unit.AddRecord();
    record->modelKey = kModelKey;
  }
  ~ImfObjectDrawableTest() override { delete entry; }

  // The record keeps its untouched matrix and so sits at the unit's origin, which makes the
  // camera's x offset the whole distance. The LOD indices are read from the record on each call,
  // so a test can change them beforehand.
  float FadeAt(float distance) {
    services.camera = {100.0f + distance, 0.0f, 0.0f, 0.0f};  // the unit's origin is at x = 100
    return zyn::ImfLodFade(&unit.Unit(), record, record->lodOwn, record->lodFar, 1.0f);
  }

  ::test::RecordingRenderModels models;
  ::test::RecordingImfServices services;
  ::test::ImfUnit unit{0, 40, {100.0f, 0.0f, 0.0f, 0.0f}};
  zyn::ImfModelResourceEntry* entry;
  zyn::UnitImfRecord* record;
};

// The sign tells the two ramps apart. Distance 15 gives (15 - 10) / 10 = 0.5 on the way in, while
// 150 gives -(200 - 150) / 100 = -0.5 on the way out. Below 10 and above 200 the fade is 0.
TEST_F(ImfObjectDrawableTest, TheLodFadeRisesInFallsSignedOutAndIsZeroBeyond) {
  const struct {
    float distance;
    float fade;
  } cases[] = {{5.0f, 0.0f}, {15.0f, 0.5f}, {50.0f, 1.0f}, {101.0f, -0.99f}, {150.0f, -0.5f}, {199.0f, -0.01f},
               {201.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(FadeAt(c.distance), c.fade, 1e-4f) << c.distance;

  // A parent's fade-in uses the child's own index: the child names entry 1 (out 50 - 60).
  zyn::UnitImfRecord* parent = unit.AddRecord();
  parent->modelKey = kModelKey;
  record->parent = parent;
  record->lodOwn = 1;
  EXPECT_NEAR(zyn::ImfLodFade(&unit.Unit(), record, 0, -1, 1.0f), 0.0f, 1e-6f);  // camera at 201 from both
  // Distance 55 is halfway through row 1's fall from 50 to 60, hence -0.5. Row 0 would give a full
  // 1 there, so the result shows which row was used although index 0 is passed in.
  services.camera = {155.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_NEAR(zyn::ImfLodFade(&unit.Unit(), record, 0, -1, 1.0f), -0.5f * 1.0f, 1e-4f);
}

// Composition applies the root first and the given scale and offset after it: (x * 2 + 1) * 3 +
// 0.5 = 6x + 3.5. The other order would give an offset of 2.
TEST_F(ImfObjectDrawableTest, TheScaleChainComposesRootFirstAndAChainBeyond64IsNeverDrawn) {
  zyn::UnitImfRecord* root = unit.AddRecord();
  root->scale = 2.0f;
  root->offset = 1.0f;
  float scale = 0.0f;
  float offset = 0.0f;
  zyn::ComposeImfScale(scale, offset, root, 3.0f, 0.5f);
  EXPECT_FLOAT_EQ(scale, 6.0f);
  EXPECT_FLOAT_EQ(offset, 3.5f);

  // Adds kMaxImfChain parents above the record, one link more than the limit allows. Every parent
  // gets the model key, so the zero fade at distance 50, where a lone record reads 1, can't be put
  // down to a parent without a model. Scale and offset still hold 6 and 3.5 here, so the zeros
  // must really be written.
  zyn::UnitImfRecord* at = record;
  for (int i = 0; i < zyn::kMaxImfChain; ++i) {
    zyn::UnitImfRecord* parent = unit.AddRecord();
    parent->modelKey = kModelKey;
    at->parent = parent;
    at = parent;
  }
  zyn::ComposeImfScale(scale, offset, record, 3.0f, 0.5f);
  EXPECT_EQ(scale, 0.0f);
  EXPECT_EQ(offset, 0.0f);
  EXPECT_EQ(FadeAt(50.0f), 0.0f);
}

// Key 99 has no entry in the fake services, so creation leaves that record without a loaded model
// and the drawable count at 0.
TEST_F(ImfObjectDrawableTest, ADrawableIsMadeOnlyWithAModelAndTheRecordReadsKindTwoUntilReleased) {
  zyn::UnitImfRecord* modelless = unit.AddRecord();
  modelless->modelKey = 99;
  zyn::CreateImfObjectDrawable(*modelless, unit.Unit());
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);
  EXPECT_EQ(modelless->loadedModel, nullptr);

  record->nameWord = 5;
  // Element 12 is the x translation; with the unit origin it gives the 103 in the expected log.
  record->matrix[12] = 3.0f;
  record->flags = zyn::UnitImfRecord::kGlobalCellGroup;
  zyn::CreateImfObjectDrawable(*record, unit.Unit());
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 1);
  ASSERT_NE(record->loadedModel, nullptr);
  // loadedModel points at a word that holds the model kind. The record's model state is derived
  // from it, and the unit's imfKind2 bit at the record's bitIndex has to agree, both after
  // creation and after release.
  EXPECT_EQ(*record->loadedModel.Get(), zyn::kImfModelKindDrawable);
  EXPECT_EQ(zyn::ImfRecordModelState(*record), 2u);
  EXPECT_TRUE(zyn::UnitRuntime::TestBit(unit.Runtime().imfKind2, record->bitIndex));
  // The order is part of the check: the entity is disabled before it gets its drawable, matrix and
  // cell group, and is enabled only as the last step.
  const std::vector<std::string> made = {"name 5",       "disabled",   "drawable", "mode 0", "matrix x 103.000000",
                                         "cell group", "update 2 0", "enabled"};
  EXPECT_EQ(services.log, made);
  zyn::IMFObjectDrawable* drawable = zyn::GetImfObjectDrawable(*record);
  ASSERT_NE(drawable, nullptr);
  EXPECT_EQ(drawable->Flags(), ~0u & ~zyn::IMFObjectDrawable::kKeepsFlagBit1);

  // Emptied so that the comparison below sees the calls of the release alone.
  services.log.clear();
  zyn::ReleaseImfObjectDrawable(*record, unit.Unit());
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);
  EXPECT_EQ(record->loadedModel, nullptr);
  EXPECT_FALSE(zyn::UnitRuntime::TestBit(unit.Runtime().imfKind2, record->bitIndex));
  EXPECT_EQ(services.log, std::vector<std::string>{"entity released"});
  zyn::ReleaseImfObjectDrawable(*record, unit.Unit());  // nothing left to release
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);
}

// The second draw needs both the record's highlight and the vision mode; the highlight alone still
// draws once.
TEST_F(ImfObjectDrawableTest, AHighlightedRecordDrawsTwiceOnlyWhileTheVisionModeIsActive) {
  record->highlight = zyn::UnitImfRecord::kHighlighted;
  record->highlightValue = 0.75f;
  zyn::CreateImfObjectDrawable(*record, unit.Unit());
  zyn::IMFObjectDrawable* drawable = zyn::GetImfObjectDrawable(*record);
  services.camera = {150.0f, 0.0f, 0.0f, 0.0f};  // fade 1
  // Empties the log before drawing, so the log afterwards holds exactly one Draw call. rfind with
  // position 0 can match only at the start of a line, which makes it a prefix test.
  auto draws = [&] {
    models.log.clear();
    drawable->Draw(zyn::Matrix{}, zyn::DrawFrame{});
    int count = 0;
    for (const std::string& line : models.log) count += line.rfind("model draw", 0) == 0 ? 1 : 0;
    return count;
  };
  EXPECT_EQ(draws(), 1);
  services.visionMode = true;
  EXPECT_EQ(draws(), 2);
  // The last seven lines are the highlight pass. It draws with highlight 1 - 0.75 = 0.25 and
  // overlay 0.75, then puts overlay, pass mask and highlight back, so that later draws don't
  // inherit them.
  const std::vector<std::string> tail(models.log.end() - 7, models.log.end());
  const std::vector<std::string> expected = {"model pass mask 64", "model highlight 0.250000", "model overlay 0.750000",
                                             "model draw 1.000000", "model overlay 0.000000", "model pass mask 7",
                                             "model highlight 0.000000"};
  EXPECT_EQ(tail, expected);
  services.camera = {100.0f, 0.0f, 0.0f, 0.0f};  // within the fade-in start: not drawn
  EXPECT_EQ(draws(), 0);
  zyn::ReleaseImfObjectDrawable(*record, unit.Unit());
}

// The fake model, the override and the record are filled in before the drawable is created; the
// entry's kind and centre are changed afterwards and still take effect.
TEST_F(ImfObjectDrawableTest, RangeInfoKindsBoundsAndKindFlags) {
  models.next.hasBox = true;
  models.next.minimum = {-1.0f, -1.0f, -1.0f, 0.0f};
  models.next.maximum = {1.0f, 1.0f, 1.0f, 0.0f};
  models.next.range[0] = 5.0f;
  models.next.kindWord = 0x40000001;
  auto* override = new zyn::ImfOverride{};
  override->matrix[0] = override->matrix[5] = override->matrix[10] = override->matrix[15] = 1.0f;
  override->scale[0] = 2.0f;
  override->scale[1] = 3.0f;
  override->scale[2] = 4.0f;
  record->override = override;
  record->scale = 2.0f;
  record->offset = 1.0f;
  record->matrix[12] = 10.0f;
  entry->lodMode = 6;
  zyn::CreateImfObjectDrawable(*record, unit.Unit());
  zyn::IMFObjectDrawable* drawable = zyn::GetImfObjectDrawable(*record);

  // The model's box of -1 to 1 is stretched by the override's scale per axis, giving 2, 3 and 4.
  // The record's own scale of 2 is not applied; otherwise maximum x would be 4.
  zyn::BoundingVolume bounds;
  drawable->GetBoundingVolume(bounds);
  EXPECT_EQ(bounds.maximum.x, 2.0f);
  EXPECT_EQ(bounds.minimum.y, -3.0f);
  EXPECT_EQ(bounds.maximum.z, 4.0f);

  // A set fixedKind wins even with a centre of 5. Without it, a centre within a small tolerance of
  // zero, such as 0.00005, gives kind 0, and a real offset gives kind 3.
  const struct {
    uint8_t fixedKind;
    float centreX;
    float kind;
  } kinds[] = {{1, 5.0f, 2.0f}, {0, 0.00005f, 0.0f}, {0, 5.0f, 3.0f}};
  for (const auto& k : kinds) {
    entry->fixedKind = k.fixedKind;
    entry->centre[0] = k.centreX;
    zyn::DrawableRangeInfo info;
    ASSERT_TRUE(drawable->GetRangeInfo(info));
    EXPECT_EQ(info.words[2], 2.0f);
    EXPECT_EQ(info.words[3], 1.0f);
    EXPECT_EQ(info.words[4], k.kind);
    EXPECT_EQ(info.words[5], 6.0f);
  }
  zyn::DrawableRangeInfo info;
  // The last row left the centre at 5, and the record's translation of 10 moves it to 15. The unit
  // origin of 100 is not added.
  drawable->GetRangeInfo(info);
  EXPECT_EQ(info.words[8], 15.0f);  // the centre through the kept matrix

  EXPECT_EQ(drawable->GetDrawFlags(), 0x80u);  // bit 30 without the root's kind flag
  // The record has no parent and is its own root. Its flags are read on each call, so the change
  // shows without creating the drawable again.
  record->flags = zyn::UnitImfRecord::kKindFlag;
  EXPECT_EQ(drawable->GetDrawFlags(), 0x81u);
  record->kindWord = 12;
  EXPECT_EQ(drawable->GetKind(), 12u);
  zyn::ReleaseImfObjectDrawable(*record, unit.Unit());
  delete override;
}

// An inactive record reports model state 0 although its entry is ready, and so does a key without
// an entry.
TEST_F(ImfObjectDrawableTest, TheModelStateAndTheChainsMaterialSwaps) {
  EXPECT_EQ(zyn::ImfRecordResourceState(*record), 2u);
  record->flags = zyn::UnitImfRecord::kInactive;
  EXPECT_EQ(zyn::ImfRecordModelState(*record), 0u);
  record->flags = 0;
  record->modelKey = 99;
  EXPECT_EQ(zyn::ImfRecordModelState(*record), 0u);
  record->modelKey = kModelKey;

  // The third value of each swap is its condition. -1 applies without one, 4 fails because only 5
  // passes in the fake, and 5 applies, so swaps 1 and 3 appear in the log and 2 does not. word136
  // is set to the number of swaps.
  auto* swaps = new zyn::ImfCondition[3]{{1, 11, -1}, {2, 12, 4}, {3, 13, 5}};
  zyn::UnitImfRecord* parent = unit.AddRecord();
  parent->conditions = swaps;
  parent->word136 = 3;
  parent->scale = 2.0f;
  // The swaps belong to the parent, yet they reach the child's model. The scales multiply along
  // the chain: 2 * 3 = 6.
  record->parent = parent;
  record->scale = 3.0f;
  services.passingCondition = 5;
  zyn::CreateImfObjectDrawable(*record, unit.Unit());
  const std::vector<std::string> expected = {"create model", "create state", "model scale 6.000000 0.000000",
                                             "model swap 1 11", "model swap 3 13", "model inputs 0 0"};
  EXPECT_EQ(models.log, expected);
  zyn::ReleaseImfObjectDrawable(*record, unit.Unit());
  delete[] swaps;
}

TEST_F(ImfObjectDrawableTest, CollisionInstancesTakeFlagsAndMaterialsAndAreReleased) {
  auto* items = static_cast<zyn::ImfCollisionItems*>(::operator new(sizeof(zyn::ImfCollisionItems) + 16));
  items->count = 3;
  items->items[0] = {&kModelResource, 8};
  items->items[1] = {&kModelResource, -1};
  items->items[2] = {&kModelResource, 9};
  entry->collision = items;
  record->matrix[0] = -1.0f;  // mirrored
  record->flags = zyn::UnitImfRecord::kUnitCollisionMaterial;
  record->collisionSubIndex = 2;
  zyn::BuildImfCollision(*record, unit.Unit(), unit.Runtime());
  ASSERT_EQ(services.collisions.size(), 3u);
  EXPECT_EQ(services.collisions[0]->flags, zyn::ImfCollisionInstance::kMirrored | zyn::ImfCollisionInstance::kTransformed);
  // The unit's material replaces the item's own 8: sub-index 2 times 96 above a base of 1000 is
  // 1192.
  EXPECT_EQ(services.collisions[0]->material, 1000 + 2 * 96);
  EXPECT_EQ(services.collisions[0]->matrix.m[3][0], 100.0f);  // moved by the unit origin
  EXPECT_TRUE(zyn::UnitRuntime::TestBit(unit.Runtime().imfHasCollision, record->bitIndex));
  zyn::BuildImfCollision(*record, unit.Unit(), unit.Runtime());  // already built
  EXPECT_EQ(services.collisions.size(), 3u);

  // Release clears collisionItems and the runtime bit, which allows the record to be built again
  // below.
  zyn::ReleaseImfCollision(*record, unit.Runtime());
  EXPECT_TRUE(services.collisions.empty());
  EXPECT_EQ(record->collisionItems, nullptr);
  EXPECT_FALSE(zyn::UnitRuntime::TestBit(unit.Runtime().imfHasCollision, record->bitIndex));

  record->flags = 0;
  record->collisionSubIndex = 9;  // outside the table: the items' own materials
  record->matrix[0] = 1.0f;
  zyn::BuildImfCollision(*record, unit.Unit(), unit.Runtime());
  ASSERT_EQ(services.collisions.size(), 3u);
  EXPECT_EQ(services.collisions[0]->flags, zyn::ImfCollisionInstance::kTransformed);  // the origin moves it
  EXPECT_EQ(services.collisions[1]->material, -1);
  EXPECT_EQ(services.collisions[2]->material, 9);
  // A built record ignores further builds, so the new material shows only after a release and a
  // rebuild. Item 1, whose own material is -1, then takes 4.
  record->collisionMaterial = 4;
  zyn::ReleaseImfCollision(*record, unit.Runtime());
  zyn::BuildImfCollision(*record, unit.Unit(), unit.Runtime());
  EXPECT_EQ(services.collisions[1]->material, 4);
  zyn::ReleaseImfCollision(*record, unit.Runtime());

  // The release above emptied the list, so an empty list here means that the flag kept the build
  // from adding anything.
  record->flags = zyn::UnitImfRecord::kNoCollision;
  zyn::BuildImfCollision(*record, unit.Unit(), unit.Runtime());
  EXPECT_TRUE(services.collisions.empty());
  ::operator delete(items);
}

}  // namespace
