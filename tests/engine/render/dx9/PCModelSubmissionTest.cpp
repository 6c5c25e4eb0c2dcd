// A model's submission planning: each group's draw state from its flags, the passes a group
// is drawn in for one submission, and the merged runs of consecutive groups.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/dx9/models/PCModelSubmission.h"

namespace zyn {
namespace {

// All 32 bits set, so a case can say "no filter" or take single passes out of it: `kEveryPass &
// ~0x80u` is every pass but 7.
constexpr uint32_t kEveryPass = 0xFFFFFFFFu;

// Bit n of passFilter stands for pass n. Shadow-only groups start from 0xC0, passes 6 and 7;
// kModelGroupNoShadow and a near-layer mesh each take pass 7 away, which leaves 0x40, while
// kModelGroupNotInPass6 takes pass 6 and leaves 0x80. The number stored at kModelGroupCascadeShift
// adds lower bits below bit 3: 0 gives 0x8, 1 gives 0xC, 2 gives 0xE and 3 gives 0xF.
TEST(PCModelSubmissionTest, DrawStatesFilterTheShadowPassesAndCountCascadesDownFromBit3) {
  struct Case {
    uint32_t meshFlags;
    uint32_t groupFlags;
    uint32_t passFilter;
    uint32_t cascadeMask;
  };
  const Case cases[] = {
      {0, kModelGroupShadowOnly, 0xC0, 0x8},
      {0, kModelGroupShadowOnly | kModelGroupNoShadow, 0x40, 0x8},
      {kModelMeshNearLayer, kModelGroupShadowOnly, 0x40, 0x8},
      {0, kModelGroupShadowOnly | kModelGroupNotInPass6, 0x80, 0x8},
      {0, 0, kEveryPass, 0x8},
      {kModelMeshNearLayer, 0, kEveryPass & ~0x80u, 0x8},
      {0, kModelGroupNotInPass6, kEveryPass & ~0x40u, 0x8},
      {0, 1u << kModelGroupCascadeShift, kEveryPass, 0xC},
      {0, 2u << kModelGroupCascadeShift, kEveryPass, 0xE},
      {0, 3u << kModelGroupCascadeShift, kEveryPass, 0xF},
  };
  for (const Case& c : cases) {
    const ModelDrawState state = MakeModelDrawState(c.meshFlags, c.groupFlags);
    EXPECT_EQ(state.passFilter, c.passFilter) << c.meshFlags << " " << c.groupFlags;
    EXPECT_EQ(state.cascadeMask, c.cascadeMask) << c.groupFlags;
    EXPECT_EQ(state.sortOffset, 0.0f);
  }
}

// Full drawing keeps the material's own passes, cut by the state's filter: 0x80C3 is passes 0, 1,
// 6, 7 and 15, and 0x80C3 & 0xC0 leaves 0xC0. Simple drawing uses the material's passes only to
// decide whether the group draws, then replaces them: pass 1 (0x2) for an opaque group, passes 3
// and 10 (0x408) for one that blends, fades or has a sort offset.
TEST(PCModelSubmissionTest, AGroupsPassesFollowItsMaterialFilterAndTheInstanceOrTheSimpleDrawing) {
  const ModelDrawState shadowOnly = MakeModelDrawState(0, kModelGroupShadowOnly);
  const ModelDrawState plain = MakeModelDrawState(0, 0);
  ModelDrawState offset = plain;
  offset.sortOffset = 2.0f;
  const ModelInstanceInput full{.passMask = 0xFFFF, .fullPasses = true};
  const ModelInstanceInput simple{.passMask = 0xFFFF, .fullPasses = false};
  // Pass 0 kept out by the device's masks: the instance's mask no longer has it.
  const ModelInstanceInput simpleWithoutPass0{.passMask = 0xFFFE, .fullPasses = false};
  // The instance mask applies before that replacement. 0x80C1 & 0xFFFE still has passes left, so
  // the answer is 0x2 although the material has no pass 1; 0x1 & 0xFFFE is 0, so nothing is drawn.
  struct Case {
    const char* name;
    ModelGroupInput group;
    const ModelInstanceInput* instance;
    uint32_t passes;
  };
  const Case cases[] = {
      {"shadow-only: passes 6 and 7 alone", {0x80C3, 1.0f, false, false, &shadowOnly}, &full, 0xC0},
      {"full passes", {0x80C3, 1.0f, false, false, &plain}, &full, 0x80C3},
      {"opacity 0", {0x80C3, 0.0f, false, false, &plain}, &full, 0},
      {"hidden", {0x80C3, 1.0f, true, false, &plain}, &full, 0},
      {"simple, opaque", {0x80C3, 1.0f, false, false, &plain}, &simple, 0x2},
      {"simple, blending", {0x80C3, 1.0f, false, true, &plain}, &simple, 0x408},
      {"simple, fading", {0x80C3, 0.5f, false, false, &plain}, &simple, 0x408},
      {"simple, sort offset", {0x80C3, 1.0f, false, false, &offset}, &simple, 0x408},
      {"simple, without a pass disabled", {0x80C1, 1.0f, false, false, &plain}, &simple, 0x2},
      {"simple, passes left after the disabled one", {0x80C1, 1.0f, false, false, &plain}, &simpleWithoutPass0, 0x2},
      {"simple, only a disabled pass", {0x1, 1.0f, false, false, &plain}, &simpleWithoutPass0, 0},
      {"simple, no material pass", {0, 1.0f, false, false, &plain}, &simple, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ModelGroupPasses(c.group, *c.instance), c.passes) << c.name;
}

std::vector<ModelRun> Plan(const std::vector<ModelRunGroup>& groups) {
  // Room for two runs per group, one merged and one for the passes left over. The planner writes
  // into this storage and returns how many runs it used, and the resize then cuts the vector to
  // that count.
  std::vector<ModelRun> runs(2 * groups.size());
  runs.resize(PlanModelRuns(groups.data(), static_cast<uint32_t>(groups.size()), runs.data()));
  return runs;
}

TEST(PCModelSubmissionTest, ConsecutiveGroupsShareOneDrawableUntilTheirCascadesChange) {
  // 0x80C3 & 0x80C1 is 0x80C1, which the four groups can share, and pass 1 (0x2) remains for each.
  // That makes one merged run followed by four single ones, five in all.
  const ModelRunGroup group{.passes = 0x80C3, .batchable = 0x80C1, .cascadeMask = 0x8};
  std::vector<ModelRunGroup> groups(4, group);
  std::vector<ModelRun> runs = Plan(groups);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_TRUE(runs[0].merged);
  EXPECT_EQ(runs[0].first, 0u);
  EXPECT_EQ(runs[0].count, 4u) << "groups 0-3 in one drawable";
  EXPECT_EQ(runs[0].passes, 0x80C1u);
  for (uint32_t i = 1; i < 5; ++i) {
    EXPECT_FALSE(runs[i].merged);
    EXPECT_EQ(runs[i].first, i - 1);
    EXPECT_EQ(runs[i].passes, 0x2u) << "the remaining pass of each group";
  }

  // The order is now merged 0-1, the leftovers of 0 and 1, merged 2-3, the leftovers of 2 and 3.
  // The second merged run is therefore at index 3, after the leftovers of the run before it.
  groups[2].cascadeMask = 0xC;
  groups[3].cascadeMask = 0xC;
  runs = Plan(groups);
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].count, 2u);
  EXPECT_EQ(runs[3].first, 2u) << "the cascade change at group 2 starts a second run";
  EXPECT_EQ(runs[3].count, 2u);
  EXPECT_EQ(runs[3].cascadeMask, 0xCu);
}

TEST(PCModelSubmissionTest, AGroupAloneKeepsItsPassesAndAnUnmergeableGroupDrawsAlone) {
  // Alone and with nothing but batchable passes: a run of one.
  std::vector<ModelRun> runs = Plan({{.passes = 0xC0, .batchable = 0xC0, .cascadeMask = 0x8}});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].merged);
  EXPECT_EQ(runs[0].passes, 0xC0u);
  // Alone with other passes: one drawable for all of them, the batchable ones not lost.
  runs = Plan({{.passes = 0x80C3, .batchable = 0x80C1, .cascadeMask = 0x8},
               {.passes = 0x80C3, .batchable = 0x80C1, .cascadeMask = 0xF}});
  // The cascade masks 0x8 and 0xF differ, so neither group has a partner. Splitting one into
  // 0x80C1 and 0x2 would cost two drawables and merge nothing, so its passes stay together.
  ASSERT_EQ(runs.size(), 2u);
  for (const ModelRun& run : runs) {
    EXPECT_FALSE(run.merged);
    EXPECT_EQ(run.passes, 0x80C3u);
  }
  // A material that fails the merge test: each group on its own.
  runs = Plan(
      {{.passes = 0x80C3, .batchable = 0, .cascadeMask = 0x8}, {.passes = 0x80C3, .batchable = 0, .cascadeMask = 0x8}});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].first, 1u);
  EXPECT_EQ(runs[1].passes, 0x80C3u);
  // Batchable bits count only where the group also has the pass; on their own they make no run.
  EXPECT_TRUE(Plan({{.passes = 0, .batchable = 0x80C1, .cascadeMask = 0x8}}).empty()) << "no passes, no drawable";
}

}  // namespace
}  // namespace zyn
