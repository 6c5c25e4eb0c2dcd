/*
 * Checks how a model instance shares, copies and protects its data while frames are being drawn.
 * An instance reads the model's default group records until its first write gives it its own.
 * After MarkDrawn, writes go to a snapshot in frame memory instead, and each device frame start
 * renews that snapshot until the draw is old enough for the values to return to the instance's own
 * block. The other tests cover pass masks, the choice of groups by key, hiding, material
 * overrides, capture and the test for opaque batching. The timing tests need the order BeginFrame,
 * MarkDrawn, write, EndFrame.
 */
#include "engine/render/models/CommonRenderModelInstance.h"

#include <gtest/gtest.h>

#include "engine/render/models/CapturedModel.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

using test::FixtureMaterial;
using test::FixtureModel;
using test::FixtureModelInstance;

// Material ids, which also serve as keys: kStone selects group 0 and kGlass group 1 in the
// fixture's model.
constexpr uint32_t kStone = 0x100;
constexpr uint32_t kGlass = 0x200;

class CommonRenderModelInstanceTest : public testing::Test {
 protected:
  test::TestRenderDevice device_;
  // The two pass words share no bit: stone has bits 0 to 3, 30 and 31, glass bits 4 to 7. A bit
  // missing from an instance's union can therefore be traced to one group.
  FixtureMaterial stone_{kStone, 0x0000000Fu | (1u << 30) | (1u << 31)};
  FixtureMaterial glass_{kGlass, 0x000000F0u};
  // The model takes the addresses of both materials, so it is declared after them and destroyed
  // before them.
  FixtureModel model_{&stone_, &glass_};
};

TEST_F(CommonRenderModelInstanceTest, ANewInstanceSharesTheModelsDataUntilItsFirstWrite) {
  FixtureModelInstance instance(&model_, &device_);
  EXPECT_TRUE(instance.SharesModelGroupRecords());
  EXPECT_EQ(instance.GetGroupCount(), 2u);
  EXPECT_EQ(instance.GetPassMask(), CommonRenderModelInstance::kDefaultPassMask);
  EXPECT_EQ(instance.GetPassUnion(), stone_.GetPassWord() | glass_.GetPassWord());
  // The first write copies the records for the instance. Only glass changes in that copy; stone
  // keeps 1 and so do the model's defaults, which other instances may still be reading.
  instance.SetGroupFloat(kGlass, 0.25f);
  EXPECT_TRUE(instance.UsesOwnGroupRecords());
  EXPECT_EQ(instance.GetGroupRecord(1)->textures.value, 0.25f);
  EXPECT_EQ(instance.GetGroupRecord(0)->textures.value, 1.0f);
  EXPECT_EQ(model_.GetDefaultGroupRecords()[1].textures.value, 1.0f);
  EXPECT_EQ(instance.GetParams(), nullptr);
  instance.SetParams(1.0f, 0.0f);  // the defaults need no block
  EXPECT_EQ(instance.GetParams(), nullptr);
  // The model has groups 0 and 1, so index 2 is the first one out of range and gives null, not a
  // neighbouring record.
  EXPECT_EQ(instance.GetGroupRecord(2), nullptr);
  EXPECT_EQ(instance.GetGroupState(2), nullptr);
}

TEST_F(CommonRenderModelInstanceTest, WritesWithinTwoFramesOfADrawGoToASnapshotAndComeBackAfter) {
  FixtureModelInstance instance(&model_, &device_);
  // The key -1 selects every group. Nothing has been drawn yet, so this write goes to the
  // instance's own records.
  instance.SetGroupFloat(-1, 0.5f);
  ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
  const uint32_t drawn = device_.GetFrameIndex();
  instance.MarkDrawn(drawn);
  // Kept to show two things: the memory the draw reads does not change under it, and the instance
  // later returns to this same block.
  GroupRecord* drawnRecords = instance.GetGroupRecord(0);

  instance.SetGroupFloat(-1, 0.75f);
  EXPECT_FALSE(instance.UsesOwnGroupRecords());
  EXPECT_EQ(drawnRecords->textures.value, 0.5f);  // what the draw reads is untouched
  EXPECT_EQ(instance.GetGroupRecord(0)->textures.value, 0.75f);
  EXPECT_TRUE(instance.GetFlags() & CommonRenderModelInstance::kPending);
  instance.MarkDrawn(drawn);
  // This third value replaces 0.75 in what the instance shows, and it is the one that must come
  // through the frame starts below.
  instance.SetGroupFloat(-1, 0.8f);  // pending already: queued once
  device_.EndFrame();

  // The frame starts that follow still see the draw's frame in flight (the index moves on
  // after the pending instances are committed): fresh snapshots, pending again.
  for (int start = 0; start < 2; ++start) {
    // With the draw in frame N, the next three starts commit pending instances while the index
    // still reads N, N + 1 and N + 2. The first two are too close to the draw and take a new
    // snapshot; the third may write home.
    ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
    EXPECT_FALSE(instance.UsesOwnGroupRecords()) << start;
    EXPECT_TRUE(instance.GetFlags() & CommonRenderModelInstance::kPending) << start;
    EXPECT_EQ(instance.GetGroupRecord(0)->textures.value, 0.8f) << start;
    device_.EndFrame();
  }
  ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));  // two frames on: back home
  EXPECT_TRUE(instance.UsesOwnGroupRecords());
  EXPECT_FALSE(instance.GetFlags() & CommonRenderModelInstance::kPending);
  // The same address as before the snapshots: the latest value was copied back into the block the
  // draw had used, now that two frames have passed.
  EXPECT_EQ(instance.GetGroupRecord(0), drawnRecords);
  EXPECT_EQ(drawnRecords->textures.value, 0.8f);
  device_.EndFrame();

  // Three frames after the draw a write goes straight to the own records.
  device_.RunFrames(1);
  // The instance has not been marked drawn again, so no snapshot is needed and nothing is left
  // pending.
  instance.SetGroupFloat(-1, 0.9f);
  EXPECT_TRUE(instance.UsesOwnGroupRecords());
  EXPECT_FALSE(instance.GetFlags() & CommonRenderModelInstance::kPending);
}

TEST_F(CommonRenderModelInstanceTest, InstancesWrittenInTheTwoFrameWindowKeepTheirOwnSnapshotsAcrossFrames) {
  // Each frame start copies every pending instance into fresh frame memory; the copies of
  // one must never land on what another still reads.
  FixtureModelInstance first(&model_, &device_);
  FixtureModelInstance second(&model_, &device_);
  first.SetGroupFloat(-1, 0.1f);
  second.SetGroupFloat(-1, 0.2f);
  // Setting parameters gives each instance a second block besides its group records, so both kinds
  // of snapshot are exercised.
  first.SetParams(2.0f, 3.0f);
  second.SetParams(4.0f, 5.0f);
  ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
  first.MarkDrawn(device_.GetFrameIndex());
  second.MarkDrawn(device_.GetFrameIndex());
  // These writes follow the draw marks, so all four blocks move to frame memory within the same
  // frame.
  first.SetGroupFloat(-1, 0.3f);
  second.SetGroupFloat(-1, 0.4f);
  first.SetParams(6.0f, 7.0f);
  second.SetParams(8.0f, 9.0f);
  device_.EndFrame();

  // Four starts cover the whole course: two with renewed snapshots, one that copies home and one
  // at rest. The values must read the same at each, wherever they are stored.
  for (int start = 0; start < 4; ++start) {
    ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
    // Equal addresses would mean that one instance's copy had overwritten the other's.
    EXPECT_NE(first.GetGroupRecord(0), second.GetGroupRecord(0)) << start;
    EXPECT_NE(first.GetParams(), second.GetParams()) << start;
    for (uint32_t group = 0; group < 2; ++group) {
      EXPECT_EQ(first.GetGroupRecord(group)->textures.value, 0.3f) << start;
      EXPECT_EQ(second.GetGroupRecord(group)->textures.value, 0.4f) << start;
    }
    EXPECT_EQ(first.GetParams()->paramA, 6.0f) << start;
    EXPECT_EQ(first.GetParams()->paramB, 7.0f) << start;
    EXPECT_EQ(second.GetParams()->paramA, 8.0f) << start;
    EXPECT_EQ(second.GetParams()->paramB, 9.0f) << start;
    device_.EndFrame();
  }
  EXPECT_TRUE(first.UsesOwnGroupRecords());
  EXPECT_TRUE(second.UsesOwnGroupRecords());
  // Shows that the values held because the snapshots were made, not because a refused one left the
  // instance on its own records.
  EXPECT_EQ(first.GetSnapshotsRefused(), 0u);
}

TEST_F(CommonRenderModelInstanceTest, ParameterBlockSnapshotsKeepTheirMatrixAndVectors) {
  FixtureModelInstance instance(&model_, &device_);
  Matrix placed;
  placed.BuildTranslation({1.0f, 2.0f, 3.0f, 1.0f});
  instance.SetMatrix(&placed);
  // Matrix and vector are set before the draw, so they land in the instance's own block and must
  // be carried into the snapshot by the later write, which changes only the two parameters.
  instance.SetParamVector(3, {1.0f, 2.0f, 3.0f, 4.0f});
  instance.SetParamVector(8, {9.0f, 9.0f, 9.0f, 9.0f});  // out of range: nothing
  const ModelParamBlock* own = instance.GetParams();
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
  instance.MarkDrawn(device_.GetFrameIndex());
  instance.SetParams(2.0f, 3.0f);
  const ModelParamBlock* snapshot = instance.GetParams();
  EXPECT_NE(snapshot, own);
  // The block refers to its matrix by pointer. A snapshot that copied only the pointer would still
  // share the matrix with the block being drawn.
  EXPECT_NE(snapshot->matrix, own->matrix);
  EXPECT_TRUE(snapshot->matrix->Equals(placed));
  EXPECT_EQ(snapshot->paramA, 2.0f);
  EXPECT_EQ(own->paramA, 1.0f);
  EXPECT_EQ(instance.GetParamVector(3).w, 4.0f);
  // Index 8 was ignored when written and reads as zero, so an out-of-range vector never reaches
  // the memory behind the block.
  EXPECT_EQ(instance.GetParamVector(8).x, 0.0f);
  device_.EndFrame();
  // Three frame starts are what the copy needs to get home: two renew the snapshot and the third
  // writes to the own block.
  device_.RunFrames(3);
  EXPECT_EQ(instance.GetParams(), own);
  EXPECT_EQ(own->paramA, 2.0f);
  EXPECT_EQ(own->paramB, 3.0f);
  EXPECT_TRUE(own->matrix->Equals(placed));
}

TEST_F(CommonRenderModelInstanceTest, OpacityZeroClearsTheOpacityPassAndAPositiveValueSetsItAgain) {
  FixtureModelInstance instance(&model_, &device_);
  const uint32_t bit = CommonRenderModelInstance::kOpacityPassBit;
  instance.EnableOpacityPass(true);
  EXPECT_TRUE(instance.IsOpacityPassEnabled());
  EXPECT_TRUE(instance.GetPassMask() & bit);
  instance.SetOpacity(0.0f);
  EXPECT_FALSE(instance.GetPassMask() & bit);
  instance.SetOpacity(0.5f);
  EXPECT_TRUE(instance.GetPassMask() & bit);
  // The opacity is still 0.5 here, so a positive opacity alone does not keep the bit; the pass has
  // to be enabled too.
  instance.EnableOpacityPass(false);
  EXPECT_FALSE(instance.GetPassMask() & bit);
}

TEST_F(CommonRenderModelInstanceTest, MeshAndGroupFlagsTakePassesOut) {
  model_.GetMesh().flags = RenderMesh::kExcludePass7;
  // Bit 7 is 0x80. Each flag change is followed by a new instance, whose masks are then read
  // straight after construction.
  EXPECT_EQ(FixtureModelInstance(&model_, &device_).GetPassMask(), CommonRenderModelInstance::kDefaultPassMask & ~0x80u);
  model_.GetMesh().flags = RenderMesh::kExcludePasses;
  const FixtureModelInstance excluded(&model_, &device_);
  EXPECT_EQ(excluded.GetPassMask(), CommonRenderModelInstance::kDefaultPassMask & ~0xBE3Bu);
  // Stone's pass word has both bit 0 and bit 31, so their absence from the union comes from the
  // mesh flag.
  EXPECT_FALSE(excluded.GetPassUnion() & 1u);
  EXPECT_FALSE(excluded.GetPassUnion() & (1u << 31));

  model_.GetMesh().flags = 0;
  model_.Group(0).flags = MeshGroupDesc::kNoPass30;
  // Only stone has bit 30, so the flag on group 0 is enough to take it out of the whole union.
  EXPECT_FALSE(FixtureModelInstance(&model_, &device_).GetPassUnion() & (1u << 30));
  model_.Group(0).flags = MeshGroupDesc::kNoPass30 | MeshGroupDesc::kKeepPass30;  // lifted for itself
  EXPECT_TRUE(FixtureModelInstance(&model_, &device_).GetPassUnion() & (1u << 30));
  model_.Group(0).flags = MeshGroupDesc::kNoCapture;
  const FixtureModelInstance uncaptured(&model_, &device_);
  // Bit 0 goes while stone's bit 1 stays: the group is kept out of capture without losing its
  // other passes.
  EXPECT_FALSE(uncaptured.GetPassUnion() & 1u);
  EXPECT_TRUE(uncaptured.GetPassUnion() & 2u);
}

TEST_F(CommonRenderModelInstanceTest, KeysSelectGroupsByTheirKeyOrTheirMaterialsId) {
  FixtureModelInstance instance(&model_, &device_);
  // Bit 20 is in neither fixture material, so finding it in the union later shows that the union
  // was recomputed for the replacement.
  FixtureMaterial replacement(0x300, 1u << 20);
  EXPECT_EQ(instance.GetGroupMaterial(kGlass), &glass_);
  EXPECT_EQ(instance.GetGroupMaterial(0x999), nullptr);
  // A key that matches no group is no error: the write is dropped and reading it back gives 0.
  instance.SetGroupWord(0x999, 7);
  EXPECT_EQ(instance.GetGroupWord(0x999), 0u);
  instance.SetGroupWord(kStone, 7);
  EXPECT_EQ(instance.GetGroupWord(kStone), 7u);
  EXPECT_EQ(instance.GetGroupWord(kGlass), 0u);

  instance.SetGroupTexture(kGlass, 2, reinterpret_cast<RenderTexture*>(uintptr_t{0x1000}));
  instance.SetGroupTexture(kGlass, 5, reinterpret_cast<RenderTexture*>(uintptr_t{0x2000}));  // no slot 5
  instance.SetGroupFloat(kGlass, 0.5f);
  // Changing the material resets the group's textures to defaults, so textures meant for the new
  // material have to be set after this call.
  instance.SetGroupMaterial(kGlass, &replacement);
  EXPECT_EQ(instance.GetGroupRecord(1)->material, &replacement);
  EXPECT_EQ(instance.GetGroupRecord(1)->textures.textures[2], nullptr);  // the defaults again
  EXPECT_EQ(instance.GetGroupRecord(1)->textures.value, 0.5f);           // the group float stays
  EXPECT_TRUE(instance.GetPassUnion() & (1u << 20));
  // A null replacement brings back the model's material. The group is found by the material the
  // model gave it, although it holds another one at this point.
  instance.ReplaceMaterial(&glass_, nullptr);
  EXPECT_EQ(instance.GetGroupRecord(1)->material, &glass_);

  instance.SetTexture4(NullTextureSentinel());
  EXPECT_EQ(instance.GetGroupRecord(0)->textures.textures[4], NullTextureSentinel());
  // Bit 4 of the mask stands for slot 4. The sentinel is stored in the slot but does not count as
  // a usable texture.
  EXPECT_FALSE(instance.GetGroupRecord(0)->textures.usableMask & 0x10u);
}

TEST_F(CommonRenderModelInstanceTest, HidingAndMaterialOverridesChangeOnlyTheMatchingGroups) {
  // Glass asks for both state bits when hidden, stone does not, so the same call must give the two
  // groups different flags.
  glass_.Word(CommonMaterial::kWord7) = CommonMaterial::kHidesBothStateBits;
  FixtureModelInstance instance(&model_, &device_);
  // The 3 does not outlast hiding: stone's state value reads 0 while hidden and the model's 1 once
  // shown again.
  instance.SetGroupFloat2(-1, 3.0f);
  instance.SetGroupHidden(kGlass, true);
  instance.SetGroupHidden(kStone, true);
  EXPECT_EQ(instance.GetGroupState(1)->flags, GroupState::kHidden | GroupState::kHiddenBoth);
  EXPECT_EQ(instance.GetGroupState(0)->flags, GroupState::kHidden);
  EXPECT_EQ(instance.GetGroupState(0)->value, 0.0f);
  instance.SetGroupHidden(kStone, false);
  EXPECT_EQ(instance.GetGroupState(0)->flags, 0u);
  EXPECT_EQ(instance.GetGroupState(0)->value, 1.0f);  // the model's default state
  // Hiding works on the instance's copy of the states, so other instances of the model keep
  // showing the group.
  EXPECT_EQ(model_.GetDefaultGroupStates()[1].flags, 0u);

  const uint32_t words[GroupTextureSet::kOverrideWordCount] = {1, 2, 3, 4};
  instance.SetGroupMaterialOverride(kStone, words);
  const uint32_t* override = instance.GetGroupRecord(0)->textures.materialOverride;
  ASSERT_NE(override, nullptr);
  EXPECT_EQ(override[3], 4u);
  EXPECT_EQ(instance.GetGroupRecord(1)->textures.materialOverride, nullptr);
  // The override belongs to the group's texture set and leaves the material unchanged. The same
  // stone answers differently depending on the set passed in, and is opaque again once the
  // override is null.
  EXPECT_FALSE(stone_.IsOpaqueForGroup(instance.GetGroupRecord(0)->textures));  // bit 0 of its first word
  instance.SetGroupMaterialOverride(kStone, nullptr);
  EXPECT_EQ(instance.GetGroupRecord(0)->textures.materialOverride, nullptr);
  EXPECT_TRUE(stone_.IsOpaqueForGroup(instance.GetGroupRecord(0)->textures));
}

TEST_F(CommonRenderModelInstanceTest, CaptureAddsTheVisibleCapturableGroups) {
  FixtureModelInstance instance(&model_, &device_);
  CapturedModel* captured = device_.CreateCapturedModel();
  ASSERT_NE(captured, nullptr);
  Matrix world;
  world.SetIdentity();
  instance.Capture(captured, world);
  EXPECT_EQ(captured->GetVertices().size(), 12u);  // two groups of two triangles
  // Glass is now hidden and stone is barred from capture, so the second call adds nothing. Both
  // changes come after the instance was built, so Capture must look at the current state and
  // flags.
  instance.SetGroupHidden(kGlass, true);
  model_.Group(0).flags = MeshGroupDesc::kNoCapture;
  instance.Capture(captured, world);
  EXPECT_EQ(captured->GetVertices().size(), 12u);
  // A null target is accepted and ignored.
  instance.Capture(nullptr, world);
  captured->Release();
}

TEST(CommonMaterialTest, OpaqueBatchingNeedsAnOpaqueBlendAndNoExcludingBit) {
  struct Case {
    uint32_t blend;
    bool opaque;
  };
  // The first and third cases differ only in the top byte, 0x07 against 0x03. Bit 0 alone makes
  // the state not opaque, and in the field from bit 1 the value 5 does so while 4 does not.
  const Case blends[] = {{0x07000000, true}, {0x07000001, false}, {0x03000000, false},
                         {0x07000000 | (5u << 1), false}, {0x07000000 | (4u << 1), true}};
  for (const Case& c : blends) EXPECT_EQ(IsOpaqueBlendState(c.blend), c.opaque) << std::hex << c.blend;

  FixtureMaterial material(1, 0);
  GroupTextureSet set;
  set.Init(nullptr);
  EXPECT_TRUE(material.IsOpaqueForGroup(set));
  // From here one excluding condition is set at a time and cleared before the next, so each failed
  // check has a single cause.
  material.flagsA = 1u << 3;
  EXPECT_FALSE(material.IsOpaqueForGroup(set));
  material.flagsA = 0;
  material.Word(CommonMaterial::kWord7) = 1u << 1;
  EXPECT_FALSE(material.IsOpaqueForGroup(set));
  material.Word(CommonMaterial::kWord7) = 0;
  material.Word(CommonMaterial::kFirstOverrideWord + 1) = 1;
  EXPECT_FALSE(material.IsOpaqueForGroup(set));
  material.Word(CommonMaterial::kFirstOverrideWord + 1) = 0;
  // The material is back to its opaque state, so this last refusal comes from the texture set
  // alone.
  set.flags = GroupTextureSet::kNotBatchable;
  EXPECT_FALSE(material.IsOpaqueForGroup(set));
}

}  // namespace
}  // namespace zyn
