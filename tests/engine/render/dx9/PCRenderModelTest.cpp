// Direct3D 9 render models from the packer's mesh data, loaded as the section
// loader leaves them: buffers in the static pool, each group's draw state and
// material instance, and the meshes refused at construction (offsets or
// indices outside the data, bone lists past the skinning registers, a missing
// material), which stay loaded but unusable, and hair groups, kept but drawn in no pass.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/render/dx11/models/RenderMeshLayout.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStaticVertexBuffer.h"
#include "engine/render/dx9/models/PCModelSubmission.h"
#include "engine/render/dx9/models/PCRenderModel.h"
#include "engine/render/resources/RenderResources.h"
#include "tests/engine/render/dx9/LoadedMaterials.h"
#include "tests/engine/render/dx9/PCModelFixture.h"
#include "tests/support/RenderMeshLoading.h"
#include "tools/packer/models/RenderMeshShapes.h"
#include "tools/packer/models/RenderMeshWriter.h"

namespace zyn {
namespace {

using test::kBarkId;
using test::kStoneId;
using test::kTextureId;

// The fixture supplies the materials, the texture and the crate mesh. Build returns a model that
// is already constructed, while Load leaves the call to Construct to the test, which is what lets
// a test alter the written bytes first or watch the construction itself.
class PCRenderModelTest : public test::PCModelFixture {};

TEST_F(PCRenderModelTest, ACrateBuildsItsBuffersAndEachGroupsDrawStateAndMaterialInstance) {
  const packer::RenderMeshSource mesh = Crate();
  PCRenderModel* model = Build(mesh);
  ASSERT_TRUE(model->IsUsable()) << model->GetProblem();
  ASSERT_EQ(model->GetBufferCount(), 2u);
  ASSERT_EQ(model->GetGroupCount(), 2u);
  for (uint32_t b = 0; b < 2; ++b) {
    ASSERT_NE(model->GetVertexBuffer(b), nullptr);
    // The stride is compared with the one the packer computes for the same source buffer, so the
    // writer and the model have to agree on the vertex layout.
    EXPECT_EQ(model->GetVertexBuffer(b)->GetStride(), packer::RenderMeshStride(mesh.buffers[b]));
    EXPECT_EQ(model->GetVertexBuffer(b)->GetVertexCount(), model->GetBuffers()[b].vertexCount);
  }
  ASSERT_NE(model->GetIndexBuffer(), nullptr);
  EXPECT_EQ(model->GetIndexBuffer()->GetIndexCount(), mesh.indices.size());
  const MaterialInstance* instances = model->GetMaterialInstances();
  EXPECT_EQ(instances[0].material, stone_);
  EXPECT_EQ(instances[1].material, bark_);
  EXPECT_EQ(instances[0].textures.overrides[2], texture_) << "category 3 of the box";
  // Categories count from 1 and slots from 0, so category 3 goes to slot 2 and sets bit 2, a mask
  // of 4. The second group overrides nothing and keeps an empty mask.
  EXPECT_EQ(instances[0].overrideMask, 1u << 2);
  EXPECT_EQ(instances[1].overrideMask, 0u);
  EXPECT_EQ(instances[0].opacity, 1.0f);
  EXPECT_EQ(instances[0].depthBoundsMax, 1.0f);
  for (uint32_t g = 0; g < 2; ++g) {
    // The expected state is computed from the mesh's flags and those of the group, so this checks
    // that each group was given its own flags and not a neighbour's.
    const ModelDrawState expected = MakeModelDrawState(mesh.flags, model->GetGroups()[g].flags);
    EXPECT_EQ(ModelDrawStateOf(model->GetDrawStates()[g]).passFilter, expected.passFilter);
    EXPECT_EQ(ModelDrawStateOf(model->GetDrawStates()[g]).cascadeMask, expected.cascadeMask);
  }
  float centre[4] = {};
  float radius = 0.0f;
  EXPECT_TRUE(model->GetBoundingSphere(centre, &radius));
  EXPECT_GT(radius, 0.0f);
  float first = -1.0f;
  float second = 0.0f;
  model->GetDrawDistances(&first, &second);
  EXPECT_EQ(first, mesh.distances[0]);
  EXPECT_EQ(second, mesh.distances[1]);
  EXPECT_EQ(model->GetBoneRemap(0), 0u) << "a rigid mesh maps no bones";
}

TEST_F(PCRenderModelTest, MeshesReachingOutsideTheirDataAreRefusedBeforeAnythingIsBuilt) {
  struct Case {
    const char* what;
    uint32_t offset;
    uint32_t word;
  };
  // Each case overwrites one 32-bit word of an otherwise good header. 0x7FFFFFF0 lies just 16
  // below 2^31, far past the end of the block, and 0x00FFFFFF claims 16777215 indices.
  const Case cases[] = {
      {"groups past the block", offsetof(MeshHeader, groupsOffset), 0x7FFFFFF0u},
      {"buffers past the block", offsetof(MeshHeader, buffersOffset), 0x7FFFFFF0u},
      {"indices past the block", offsetof(MeshHeader, indexCount), 0x00FFFFFFu},
      {"index data past the block", offsetof(MeshHeader, indicesOffset), 0x7FFFFFF0u},
  };
  for (const Case& c : cases) {
    PCRenderModel* model = BuildWithHeaderWord(c.offset, c.word);
    EXPECT_FALSE(model->IsUsable()) << c.what;
    EXPECT_NE(model->GetProblem(), nullptr) << c.what;
    // The refusal is also noted in the mesh header itself, so code that sees only the header can
    // tell that the mesh is not to be drawn.
    EXPECT_EQ(model->GetMeshHeader()->state, MeshHeader::kNeverDrawn) << c.what;
    EXPECT_EQ(model->GetVertexBuffer(0), nullptr) << c.what;
    EXPECT_EQ(model->GetIndexBuffer(), nullptr) << c.what;
  }
  // A group naming a material or a texture past its table.
  packer::RenderMeshSource mesh = Crate();
  // These indices are wrong in the source mesh already, so an ordinary Build carries them to the
  // model's own checks.
  mesh.buffers[1].groups[0].material = 5;
  EXPECT_FALSE(Build(mesh)->IsUsable());
  mesh = Crate();
  mesh.buffers[0].groups[0].textures[0] = 3;
  EXPECT_FALSE(Build(mesh)->IsUsable());
}

TEST_F(PCRenderModelTest, BoneListsPastFortyTwoEntriesAreRefused) {
  packer::RenderMeshSource mesh;
  mesh.materials = {kStoneId};
  packer::AddSkinnedStrip(mesh, 50, 42, 0);
  // Gives one bone a target other than the default, so the remap lookup below has a value of its
  // own to find.
  mesh.boneMap[5] = 17;
  PCRenderModel* fits = Build(mesh);
  ASSERT_TRUE(fits->IsUsable()) << fits->GetProblem();
  ASSERT_NE(fits->GetBoneList(0), nullptr);
  // Exactly 42 entries still fit; the limit itself is allowed.
  EXPECT_EQ(fits->GetBoneList(0)->count, 42u);
  EXPECT_EQ(fits->GetBoneRemap(5), 17u);
  EXPECT_EQ(fits->GetBoneRemap(42), 0u) << "past the bone count";

  // The writer never makes a longer list: lengthen the written one by hand.
  packer::RenderMeshData data = packer::WriteRenderMesh(mesh);
  MeshHeader header;
  std::memcpy(&header, data.bytes.data() + data.headerOffset, sizeof(header));
  MeshBuffer buffer;
  // Offsets in the mesh count from its header and not from the start of the bytes, so headerOffset
  // is added each time.
  std::memcpy(&buffer, data.bytes.data() + data.headerOffset + header.buffersOffset, sizeof(buffer));
  const uint16_t tooMany = 43;
  // The list begins with its 16-bit count. Raising that from 42 to 43 adds no entry, so the model
  // has to refuse on the count alone.
  std::memcpy(data.bytes.data() + data.headerOffset + buffer.boneListOffset, &tooMany, sizeof(tooMany));
  PCRenderModel* refused = Load(data);
  refused->Construct();
  EXPECT_FALSE(refused->IsUsable());
  EXPECT_STREQ(refused->GetProblem(), "a bone list longer than the skinning registers hold");
  // The bone lists are checked before the buffers are made, so a refusal here leaves nothing
  // built.
  EXPECT_EQ(refused->GetVertexBuffer(0), nullptr);
}

TEST_F(PCRenderModelTest, ASkinnedMeshOverMoreBonesThanTheRegistersHoldIsWrittenSplitToFit) {
  packer::RenderMeshSource mesh;
  mesh.materials = {kStoneId};
  // One bone more than a list can hold, which is the smallest mesh that has to be split.
  packer::AddSkinnedStrip(mesh, 43, 43, 0);
  PCRenderModel* model = Build(mesh);
  ASSERT_TRUE(model->IsUsable()) << model->GetProblem();
  ASSERT_EQ(model->GetBufferCount(), 2u);
  uint32_t bones = 0;
  for (uint32_t b = 0; b < model->GetBufferCount(); ++b) {
    ASSERT_NE(model->GetVertexBuffer(b), nullptr);
    EXPECT_LE(model->GetBoneList(b)->count, kModelMaxBoneListEntries);
    bones += model->GetBoneList(b)->count;
  }
  // The sum may exceed 43, because triangles on both sides of the split can need the same bone and
  // then list it twice.
  EXPECT_GE(bones, 43u) << "every bone is in some buffer's list";
}

TEST_F(PCRenderModelTest, AMissingMaterialKeepsTheMeshLoadedButUnusable) {
  // A material id the loader found nothing for, and a material this back end did not build.
  PCRenderModel* missing = Load(packer::WriteRenderMesh(Crate()), {{kStoneId, stone_}, {kTextureId, texture_}});
  missing->Construct();
  EXPECT_FALSE(missing->IsUsable());
  EXPECT_STREQ(missing->GetProblem(), "a group without its material");
  // Unlike a bad offset or bone list, a missing material is found only after the buffers exist.
  EXPECT_NE(missing->GetIndexBuffer(), nullptr) << "its buffers were made, as a loaded mesh's are";

  EXPECT_EQ(missing->GetMeshHeader()->state, MeshHeader::kNeverDrawn);

  // Built once: a second Construct changes nothing.
  missing->Construct();
  EXPECT_FALSE(missing->IsUsable());
}

// Hair does not count as a problem with the mesh: its group stays in the list, so group numbers
// still match the data, but its pass filter of 0 matches no pass.
TEST_F(PCRenderModelTest, AHairGroupKeepsTheMeshUsableAndIsDrawnInNoPass) {
  // The player's figure: a skinned strip and a tuft of hair, which only Direct3D 11 draws.
  packer::RenderMeshSource mesh;
  mesh.materials = {kStoneId};
  packer::AddSkinnedStrip(mesh, 8, 8, 0);
  packer::AddHairStrands(mesh, 8, 0);
  PCRenderModel* model = Build(mesh);
  ASSERT_TRUE(model->IsUsable()) << model->GetProblem();
  ASSERT_EQ(model->GetGroupCount(), 2u);
  EXPECT_NE(ModelDrawStateOf(model->GetDrawStates()[0]).passFilter, 0u);
  EXPECT_EQ(ModelDrawStateOf(model->GetDrawStates()[1]).passFilter, 0u) << "the hair's pass filter";
}

TEST_F(PCRenderModelTest, AWrongMagicStaysFatal) {
  packer::RenderMeshData data = packer::WriteRenderMesh(Crate());
  // Flips all the bits of the first header byte, so the magic is certain to differ whatever it
  // was.
  data.bytes[data.headerOffset] ^= 0xFF;
  PCRenderModel* model = Load(data);
  // Other bad data only makes the model unusable, but a wrong magic ends the process. Load has to
  // get through it, since only Construct runs inside the death check.
  EXPECT_DEATH(model->Construct(), "Corrupt mesh data passed into PCRenderMesh constructor!");
}

TEST_F(PCRenderModelTest, ANearLayerMeshsGroupsCastNoShadow) {
  packer::RenderMeshSource mesh = Crate();
  mesh.flags = MeshHeader::kFarLayer;
  PCRenderModel* model = Build(mesh);
  ASSERT_TRUE(model->IsUsable());
  EXPECT_EQ(ModelDrawStateOf(model->GetDrawStates()[0]).passFilter & kModelPass7, 0u);
}

// Placed objects whose model has several levels are drawn instanced: the count comes from the
// mesh's level table as on the other back end.
TEST_F(PCRenderModelTest, TheLevelCountComesFromTheMeshsLevelTable) {
  struct Case {
    std::vector<MeshLodLevel> levels;
    uint32_t expected;
  };
  // A mesh without a level table counts as one level, the same as a table with a single entry. The
  // last case has three entries for a crate of two groups, so the count follows the entries and
  // not the groups.
  const Case cases[] = {
      {{}, 1},
      {{{0.0f, 0, 2}}, 1},
      {{{0.0f, 0, 1}, {300.0f, 1, 1}}, 2},
      {{{0.0f, 0, 1}, {300.0f, 1, 1}, {900.0f, 1, 1}}, 3},
  };
  for (const Case& c : cases) {
    packer::RenderMeshSource mesh = Crate();
    mesh.levels = c.levels;
    PCRenderModel* model = Build(mesh);
    ASSERT_TRUE(model->IsUsable()) << model->GetProblem();
    EXPECT_EQ(model->GetLevelCount(), c.expected) << c.levels.size() << " levels";
  }
}

}  // namespace
}  // namespace zyn
