/*
 * Checks what a drawable takes from its render model and which calls it makes on the model and its
 * state, up to release. The recording fake makes models from models.next and logs the calls, so a
 * test that needs certain model values fills next before it constructs the drawable.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/drawing/RMIDrawableBase.h"
#include "tests/support/RenderModelFakes.h"

namespace {

// The mark sits in the translation's x, the last number of a "state set" entry, and so tells which
// matrix reached the state.
zyn::Matrix MarkedWorld(float mark) {
  zyn::Matrix world;
  world.SetIdentity();
  world.m[3][0] = mark;
  return world;
}

TEST(RMIDrawableBaseTest, BoundsAreTheMeshBoxOrKindTenWithoutOne) {
  ::test::RecordingRenderModels models;
  const int resource = 0;
  zyn::RMIDrawableBase without(&resource);
  zyn::BoundingVolume bounds;
  without.GetBoundingVolume(bounds);
  EXPECT_EQ(bounds.kind, zyn::RMIDrawableBase::kNoBounds);

  models.next.hasBox = true;
  models.next.minimum = {-1.0f, -2.0f, -3.0f, 0.0f};
  models.next.maximum = {1.0f, 2.0f, 3.0f, 0.0f};
  zyn::RMIDrawableBase with(&resource);
  with.GetBoundingVolume(bounds);
  EXPECT_EQ(bounds.kind, zyn::BoundingVolume::kBox);
  EXPECT_EQ(bounds.minimum.y, -2.0f);
  EXPECT_EQ(bounds.maximum.z, 3.0f);
  EXPECT_EQ(models.resources, (std::vector<const void*>{&resource, &resource}));
}

TEST(RMIDrawableBaseTest, KindFlagsAndRangeComeFromTheModel) {
  ::test::RecordingRenderModels models;
  // The flags add up bit by bit: -1 has the bits of the other three nonzero rows and gives 0x80 |
  // 0x40 | 0x01 = 0xC1.
  const struct {
    int32_t kindWord;
    uint32_t flags;
  } kinds[] = {{0, 0}, {1, 0x80}, {0x40000000, 0x01}, {-1, 0xC1}, {INT32_MIN, 0x40}};
  for (const auto& k : kinds) {
    models.next.kindWord = k.kindWord;
    zyn::RMIDrawableBase drawable(nullptr);
    EXPECT_EQ(drawable.GetDrawFlags(), k.flags) << k.kindWord;
    EXPECT_EQ(drawable.GetKind(), ~0u);
    EXPECT_EQ(drawable.GetLightMask(), ~0u);
  }
  // Either bound alone makes a limit: a near range above 0 or a far range below FLT_MAX. The info
  // is filled in the unlimited case too.
  const struct {
    float nearRange;
    float farRange;
    bool limits;
  } ranges[] = {{0.0f, FLT_MAX, false}, {5.0f, FLT_MAX, true}, {0.0f, 100.0f, true}};
  for (const auto& r : ranges) {
    models.next.range[0] = r.nearRange;
    models.next.range[1] = r.farRange;
    zyn::RMIDrawableBase drawable(nullptr);
    zyn::DrawableRangeInfo info;
    EXPECT_EQ(drawable.GetRangeInfo(info), r.limits);
    EXPECT_EQ(info.words[0], r.nearRange);
    EXPECT_EQ(info.words[1], r.farRange);
    EXPECT_EQ(info.words[2], 1.0f);
    EXPECT_EQ(info.words[3], 0.0f);
  }
}

TEST(RMIDrawableBaseTest, TheMatrixIsSetOnceWhileTheStateStaysValidAndBothObjectsAreReleased) {
  ::test::RecordingRenderModels models;
  auto* drawable = new zyn::RMIDrawableBase(nullptr);
  drawable->Draw(MarkedWorld(4.0f), zyn::DrawFrame{});
  // The mark 9 is absent from the expected log: the state set by the first draw still counts as
  // valid, so the later draws go straight to the model.
  drawable->Draw(MarkedWorld(9.0f), zyn::DrawFrame{});
  drawable->DrawWithMode(3, MarkedWorld(9.0f));
  EXPECT_TRUE(drawable->IsVisible());
  drawable->Release();
  const std::vector<std::string> expected = {
      "create model",   "create state", "state reset",       "state set 1 1.000000 4.000000", "state commit",
      "model draw 1.000000", "model draw 1.000000", "model mode draw 3", "model released", "state released"};
  EXPECT_EQ(models.log, expected);
}

}  // namespace
