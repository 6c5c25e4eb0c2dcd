/*
 * Writes small meshes with the packer, in some tests damages the source or the written bytes,
 * loads them with fixture materials and textures, constructs the model and checks the result.
 * Depending on the damage, the model is drawable, never drawn, or ends the process. Build covers
 * the usual path of write, load and Construct; tests that need other objects, or must reach the
 * block before construction, load for themselves. Models stay in models_ until TearDown. The hair
 * tests reuse the fixture and compare the generated buffers with the strands' source vertices.
 */
#include "engine/render/dx11/models/PCDX11RenderModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "engine/render/dx11/models/RenderMeshCheck.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "platform/d3d/RecordingDevice.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/support/RenderMeshCrate.h"
#include "tests/support/RenderMeshLoading.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tools/packer/models/RenderMeshShapes.h"

namespace zyn {
namespace {

using test::kBarkId;
using test::kStoneId;
using test::kTextureId;

/// A fixture material in low memory, where loaded data words can point at it.
test::FixtureMaterial* NewLowMaterial(uint32_t id) {
  return new (GameHeap().Alloc(sizeof(test::FixtureMaterial), kMemMisc)) test::FixtureMaterial(id, 0x3);
}
void DeleteLowMaterial(test::FixtureMaterial* material) {
  // Placement new on heap memory has to be undone in two steps; a plain delete would give the
  // block to the wrong allocator.
  material->~FixtureMaterial();
  GameHeap().Free(material);
}

class PCDX11RenderModelTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    stone_ = NewLowMaterial(kStoneId);
    bark_ = NewLowMaterial(kBarkId);
    texture_ = NewStandInBytes(16);
  }
  void TearDown() override {
    // Models go first, then three frames let their released resources pass through the device's
    // release chain. The materials and the texture the models pointed at are freed only after
    // that, before the base class tears down.
    for (PCDX11RenderModel* model : models_) model->Release();
    RunFrames(3);
    DeleteLowMaterial(stone_);
    DeleteLowMaterial(bark_);
    FreeStandInBytes(texture_);
    RenderDeviceOnFullHdTest::TearDown();
  }

  static packer::RenderMeshSource Crate() { return test::CrateMesh(); }
  PCDX11RenderModel* Build(const packer::RenderMeshData& data) {
    PCDX11RenderModel* model =
        test::LoadRenderMesh(device_.get(), data, {{kStoneId, stone_}, {kBarkId, bark_}, {kTextureId, texture_}});
    // Stored before Construct, so TearDown releases the model whatever construction makes of it.
    models_.push_back(model);
    model->Construct();
    return model;
  }
  PCDX11RenderModel* Build(const packer::RenderMeshSource& mesh) { return Build(packer::WriteRenderMesh(mesh)); }

  test::FixtureMaterial* stone_ = nullptr;
  test::FixtureMaterial* bark_ = nullptr;
  void* texture_ = nullptr;
  std::vector<PCDX11RenderModel*> models_;
};

TEST_F(PCDX11RenderModelTest, AWrittenCrateBuildsItsBuffersGroupsAndDefaults) {
  PCDX11RenderModel* model = Build(Crate());
  ASSERT_TRUE(model->IsDrawable());
  EXPECT_EQ(model->GetGroupCount(), 2u);
  EXPECT_EQ(model->GetBufferCount(), 2u);
  ASSERT_NE(model->GetVertexBuffer(0), nullptr);
  // Twenty-four vertices and 36 indices are what a box with four vertices a face needs; the second
  // group's 48 indices start right after them, at 36.
  EXPECT_EQ(model->GetVertexBuffer(0)->GetStride(), 32u);
  EXPECT_EQ(model->GetVertexBuffer(0)->GetCount(), 24u);
  EXPECT_EQ(model->GetVertexBuffer(1)->GetCount(), 18u);
  ASSERT_NE(model->GetIndexBuffer(), nullptr);
  EXPECT_EQ(model->GetIndexBuffer()->GetCount(), 36u + 48u);
  EXPECT_EQ(model->GetMatrixCount(), 1u);
  EXPECT_EQ(model->GetGroups()[1].firstIndex, 36u);

  const GroupRecord* records = model->GetDefaultGroupRecords();
  EXPECT_EQ(records[0].material, stone_);
  EXPECT_EQ(records[1].material, bark_);
  EXPECT_EQ(records[0].textures.textures[2], texture_);
  EXPECT_EQ(records[0].textures.textures[0], nullptr);
  EXPECT_EQ(records[0].textures.value, 1.0f);
  const GroupState& state = model->GetDefaultGroupStates()[0];
  EXPECT_EQ(state.word, PCDX11RenderModel::kPassMaskNeither);
  EXPECT_EQ(state.secondWord, 0x8u);
  EXPECT_EQ(state.value, 0.0f);

  float minimum[3];
  float maximum[3];
  ASSERT_TRUE(model->GetBoundingBox(minimum, maximum));
  EXPECT_FLOAT_EQ(minimum[0], -50.0f);
  EXPECT_FLOAT_EQ(maximum[2], 200.0f);
  RenderMesh& mesh = model->GetMesh();
  EXPECT_EQ(mesh.groupCount, 2u);
  EXPECT_EQ(mesh.groups[1].material, bark_);
  EXPECT_EQ(mesh.batches[0].vertexStride, 32u);

  // The uploads run when the next frame is taken over: the pool page then holds the vertices.
  RunFrames(1);
  const platform::d3d::Subresource* page = model->GetVertexBuffer(0)->GetD3DBuffer()->GetSubresource(0);
  ASSERT_NE(page, nullptr);
  const MeshHeader* header = model->GetMeshHeader();
  const uint8_t* vertices = MeshAt<const uint8_t>(header, model->GetBuffers()[0].verticesOffset);
  // The page is shared, so the vertices are compared from the allocation's own offset, 24 * 32 =
  // 768 bytes.
  EXPECT_EQ(std::memcmp(page->bytes.data() + model->GetVertexBuffer(0)->GetAllocation().offset, vertices, 24 * 32), 0);
}

TEST_F(PCDX11RenderModelTest, GroupPassAndCascadeMasksFollowTheirFlagBits) {
  struct Case {
    uint32_t groupFlags;
    uint32_t meshFlags;
    uint32_t passMask;
    uint32_t cascadeMask;
  };
  // Flag 0x1 keeps 0xC0 of the pass mask and 0x2 clears 0x80; with both, 0xC0 loses 0x80 and 0x40
  // remains. A far-layer mesh clears 0x80 too, as in the fifth row. Bits 0x30 act as a number from
  // 0 to 3 that adds cascades from the high bit down: 0x8, 0xC, 0xE, 0xF. They are not independent
  // flags, since the masks of 0x10 and 0x20 joined by OR would give 0xE, not 0xF.
  const Case cases[] = {
      {0x0, 0x0, 0xFFFFFFFF, 0x8},        {0x1, 0x0, 0xC0, 0x8},
      {0x2, 0x0, 0xFFFFFF7F, 0x8},        {0x3, 0x0, 0x40, 0x8},
      {0x1 | 0x10, MeshHeader::kFarLayer, 0x40, 0xC},
      {0x20, MeshHeader::kFarLayer, 0xFFFFFF7F, 0xE},
      {0x30, 0x0, 0xFFFFFFFF, 0xF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PCDX11RenderModel::GroupPassMask(c.groupFlags, c.meshFlags), c.passMask) << c.groupFlags;
    EXPECT_EQ(PCDX11RenderModel::GroupCascadeMask(c.groupFlags), c.cascadeMask) << c.groupFlags;
  }
}

TEST_F(PCDX11RenderModelTest, AMeshReachingOutsideItsDataIsNeverDrawnAndBuildsNothing) {
  using Edit = std::function<void(packer::RenderMeshSource&)>;
  struct Case {
    const char* name;
    Edit edit;
  };
  // The edits make a reference point past what the mesh holds: material 2 of two, texture 1 of
  // one, vertex 24 of 24. The second group has 48 indices, enough for 16 triangles, so 17 would
  // read beyond them. At most three levels are accepted, and the added strip has bones 0 to 2, so
  // a list entry of 3 names no bone.
  const Case cases[] = {
      {"material index", [](auto& m) { m.buffers[0].groups[0].material = 2; }},
      {"texture index", [](auto& m) { m.buffers[1].groups[0].textures[4] = 1; }},
      {"indices past the count", [](auto& m) { m.buffers[1].groups[0].triangleCount = 17; }},
      {"index past the vertices", [](auto& m) { m.indices[3] = 24; }},
      {"fade index", [](auto& m) { m.buffers[0].fadeIndex = 1; }},
      {"four levels", [](auto& m) { m.levels.assign(4, {100.0f, 0, 1}); }},
      {"mask rows", [](auto& m) {
         m.levels = {{100.0f, 0, 1}};
         m.maskRows = {{1, 1, 1}};
         m.buffers[1].groups[0].lodRow = 7;
       }},
      {"bone list entry", [](auto& m) {
         packer::AddSkinnedStrip(m, 2, 3, 0);
         m.buffers[2].boneList[1] = 3;
       }},
  };
  for (const Case& c : cases) {
    packer::RenderMeshSource mesh = Crate();
    c.edit(mesh);
    PCDX11RenderModel* model = Build(mesh);
    // The header stays readable: it is where the mark that the mesh is never drawn is kept.
    ASSERT_NE(model->GetMeshHeader(), nullptr) << c.name;
    EXPECT_FALSE(model->IsDrawable()) << c.name;
    EXPECT_EQ(model->GetIndexBuffer(), nullptr) << c.name;
    EXPECT_EQ(model->GetVertexBuffer(0), nullptr) << c.name;
    EXPECT_EQ(model->GetDefaultGroupRecords(), nullptr) << c.name;
    model->Construct();  // never rebuilt
    EXPECT_EQ(model->GetIndexBuffer(), nullptr) << c.name;
  }
}

TEST_F(PCDX11RenderModelTest, OffsetsAndCountsPastTheBlockAreRefusedBeforeAnythingIsRead) {
  const packer::RenderMeshData good = packer::WriteRenderMesh(Crate());
  struct Case {
    const char* name;
    uint32_t offset;  // from the header
    uint32_t value;
    uint32_t bytes;
  };
  const uint32_t size = static_cast<uint32_t>(good.bytes.size());
  // An offset of size starts right at the end of the block. With size - 8 or size - 4 the table
  // starts inside but cannot fit, so a check of its start alone would miss it.
  const Case cases[] = {
      {"groups", offsetof(MeshHeader, groupsOffset), size, 4},
      {"buffers", offsetof(MeshHeader, buffersOffset), size - 8, 4},
      {"indices", offsetof(MeshHeader, indicesOffset), size, 4},
      {"index count", offsetof(MeshHeader, indexCount), 0x10000000, 4},
      {"group count", offsetof(MeshHeader, groupCount), 0xFFFF, 2},
      {"buffer count", offsetof(MeshHeader, bufferCount), 0x7FFF, 2},
      {"level table", offsetof(MeshHeader, lodOffset), size - 4, 4},
      {"fade groups", offsetof(MeshHeader, fadeCount), 0xFFFF, 2},
  };
  for (const Case& c : cases) {
    packer::RenderMeshData data = good;
    // Copies the low bytes of value, which for the two-byte fields relies on a little-endian
    // machine.
    std::memcpy(data.bytes.data() + data.headerOffset + c.offset, &c.value, c.bytes);
    PCDX11RenderModel* model = Build(data);
    EXPECT_FALSE(model->IsDrawable()) << c.name;
    EXPECT_EQ(model->GetIndexBuffer(), nullptr) << c.name;
  }
  // Buffers that own more groups than the mesh has.
  packer::RenderMeshData owning = good;
  const auto* header = reinterpret_cast<const MeshHeader*>(good.bytes.data() + good.headerOffset);
  // The crate has two groups, so a first buffer that claims three takes more than exist.
  const uint32_t groupsOwned = 3;
  std::memcpy(owning.bytes.data() + good.headerOffset + header->buffersOffset, &groupsOwned, sizeof(groupsOwned));
  EXPECT_FALSE(Build(owning)->IsDrawable());
  // A prefix pointing outside the block leaves no header to mark.
  packer::RenderMeshData data = good;
  data.relocations.internalPointers[0].target = size;
  EXPECT_EQ(Build(data)->GetMeshHeader(), nullptr);
}

TEST_F(PCDX11RenderModelTest, ATextureTableOverlappingAGroupIsReadBeforeTheGroupsWordsAreReplaced) {
  // Damaged data: the texture table's first entry is the first group's material word, which
  // construction replaces with the material. The texture must come from the word as loaded.
  const packer::RenderMeshData data = packer::WriteRenderMesh(Crate());
  PCDX11RenderModel* model =
      test::LoadRenderMesh(device_.get(), data, {{kStoneId, stone_}, {kBarkId, bark_}, {kTextureId, texture_}});
  models_.push_back(model);
  auto* block = static_cast<uint8_t*>(model->GetData());
  const MeshHeader* header = FindMeshHeader(block, static_cast<uint32_t>(data.bytes.size()));
  ASSERT_NE(header, nullptr);
  PrimitiveGroup* first = MeshAt<PrimitiveGroup>(header, header->groupsOffset);
  // Slot 2 must refer to table entry 0, or the overlap set up below would not be reached.
  ASSERT_EQ(first->textureIndices[2], 0u);
  first->reserved44[2] = 1;  // the table's count, just before its entry
  auto* prefix = reinterpret_cast<RenderMeshSection*>(block);
  prefix->textures = reinterpret_cast<RenderMeshTable<RenderTexture>*>(&first->reserved44[2]);
  model->Construct();
  ASSERT_TRUE(model->IsDrawable());
  // The material is in place, so the word was indeed replaced; the null texture then shows that it
  // had been read beforehand.
  EXPECT_EQ(model->GetGroups()[0].material.Get(), static_cast<Material*>(stone_));
  // The entry held material index 0 when the groups were read: the null word, no texture.
  EXPECT_EQ(model->GetGroups()[0].textures[2].Get(), nullptr);
  EXPECT_EQ(model->GetMesh().groups[0].textures[2], nullptr);
}

TEST_F(PCDX11RenderModelTest, AWrongMagicStaysFatal) {
  packer::RenderMeshData data = packer::WriteRenderMesh(Crate());
  data.bytes[data.headerOffset] ^= 0xFF;
  PCDX11RenderModel* model =
      test::LoadRenderMesh(device_.get(), data, {{kStoneId, stone_}, {kBarkId, bark_}, {kTextureId, texture_}});
  models_.push_back(model);
  // The death test runs Construct in a child process; here the model stays unconstructed and is
  // released by TearDown like the others.
  EXPECT_DEATH(model->Construct(), "Corrupt mesh data passed into PCDX11RenderMesh constructor!");
}

TEST_F(PCDX11RenderModelTest, AMaterialTheBackEndDidNotBuildMarksTheMeshNeverDrawn) {
  // Only the bark id gets this material, so a single one that the back end did not build is enough
  // to rule out the whole mesh.
  Material* standIn = NewStandInMaterial();
  PCDX11RenderModel* model =
      test::LoadRenderMesh(device_.get(), packer::WriteRenderMesh(Crate()), {{kStoneId, stone_}, {kBarkId, standIn}});
  models_.push_back(model);
  model->Construct();
  EXPECT_FALSE(model->IsDrawable());
  EXPECT_EQ(model->GetMeshHeader()->state, MeshHeader::kNeverDrawn);
  // Its buffers were made before the materials were judged, as a loaded mesh's are.
  EXPECT_NE(model->GetIndexBuffer(), nullptr);
  standIn->Release();
}

TEST_F(PCDX11RenderModelTest, ATessellatedMaterialMarksGroupsOfTheFirstPassChoice) {
  stone_->flagsA = PCDX11RenderModel::kTessellatedMaterial;
  packer::RenderMeshSource mesh = Crate();
  mesh.buffers[0].groups[0].flags = PrimitiveGroup::kPassChoiceA;
  mesh.buffers[1].groups[0].flags = PrimitiveGroup::kNoTessellationMark;
  PCDX11RenderModel* model = Build(mesh);
  // Group 0 uses the tessellated stone and carries the first pass choice, so it gets both marks.
  // Group 1 uses bark and asks not to be marked.
  const uint32_t marks = PrimitiveGroup::kTessellationMarkA | PrimitiveGroup::kTessellationMarkB;
  EXPECT_EQ(model->GetGroups()[0].flags & marks, marks);
  EXPECT_EQ(model->GetGroups()[1].flags & marks, 0u);

  mesh.flags = MeshHeader::kFarLayer;  // far-layer meshes are never marked
  EXPECT_EQ(Build(mesh)->GetGroups()[0].flags & marks, 0u);
}

TEST_F(PCDX11RenderModelTest, ASkinnedStripReportsItsBonesAndTheirMap) {
  packer::RenderMeshSource mesh;
  mesh.materials = {kStoneId};
  packer::AddSkinnedStrip(mesh, 50, 43, 0);
  mesh.boneMap[5] = 17;
  PCDX11RenderModel* model = Build(mesh);
  ASSERT_TRUE(model->IsDrawable());
  EXPECT_EQ(model->GetMatrixCount(), 43u);
  EXPECT_EQ(model->GetBoneCount(), 43u);
  EXPECT_EQ(model->GetBoneMapEntry(5), 17u);
  // Bones run from 0 to 42; entry 43 is past the end and reads as 0.
  EXPECT_EQ(model->GetBoneMapEntry(43), 0u);
  // The writer splits a list longer than one draw uploads.
  ASSERT_EQ(model->GetBufferCount(), 2u);
  for (uint32_t b = 0; b < 2; ++b) {
    ASSERT_NE(model->GetBoneList(b), nullptr);
    EXPECT_LE(model->GetBoneList(b)->count, MeshBoneList::kUploadLimit);
  }
}

TEST_F(PCDX11RenderModelTest, EverySampleMeshSourceBuildsADrawableModel) {
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VALLORN_SOURCE_DATA_PATH "/models")) {
    std::ifstream file(entry.path());
    packer::RenderMeshSource mesh;
    std::string line;
    std::string problem;
    while (std::getline(file, line)) {
      if (line.empty() || line[0] == '#') continue;
      ASSERT_TRUE(packer::ReadRenderMeshLine(line, &mesh, &problem)) << entry.path() << ": " << problem;
    }
    std::map<uint32_t, void*> objects;
    // Construction needs some object behind each id but not different ones, so one material and
    // one texture serve for all.
    for (uint32_t id : mesh.materials) objects[id] = stone_;
    for (uint32_t id : mesh.textures) objects[id] = texture_;
    PCDX11RenderModel* model = test::LoadRenderMesh(device_.get(), packer::WriteRenderMesh(mesh), objects);
    models_.push_back(model);
    model->Construct();
    EXPECT_TRUE(model->IsDrawable()) << entry.path();
    EXPECT_NE(model->GetMeshHeader()->groupCount, 0u) << entry.path();
    ++read;
  }
  // Guards against an empty folder, with which the loop would pass without checking a thing.
  EXPECT_GE(read, 4);
}

TEST(RenderMeshSourceTest, MalformedLinesAreRefusedWithTheirProblem) {
  const char* const lines[] = {"box 1 2 0", "box 1 2 3 x", "cylinder 1", "groupflags 1", "fade 1",
                               "level 1 2", "maskrow 1 0", "spline 3", "strip 4 4 0 9"};
  for (const char* line : lines) {
    packer::RenderMeshSource mesh;
    std::string problem;
    EXPECT_FALSE(packer::ReadRenderMeshLine(line, &mesh, &problem)) << line;
    EXPECT_FALSE(problem.empty()) << line;
  }
  packer::RenderMeshSource mesh;
  std::string problem;
  for (const char* line : {"level 1 0 1", "level 2 0 1", "level 3 0 1"}) {
    ASSERT_TRUE(packer::ReadRenderMeshLine(line, &mesh, &problem));
  }
  // Three levels are the limit, so this well-formed fourth line is refused because of what the
  // mesh already holds.
  EXPECT_FALSE(packer::ReadRenderMeshLine("level 4 0 1", &mesh, &problem));
}

class PCDX11HairObjectTest : public PCDX11RenderModelTest {
 protected:
  static packer::RenderMeshSource Strands(uint32_t strands) {
    packer::RenderMeshSource mesh;
    mesh.materials = {kStoneId};
    // The mesh and its group are both flagged out of shadow views on purpose, so a test can see
    // construction clear the two flags for hair.
    mesh.flags = MeshHeader::kNotInShadowViews;
    packer::AddHairStrands(mesh, strands, 0);
    mesh.buffers[0].groups[0].flags |= PrimitiveGroup::kNotInShadowViews;
    return mesh;
  }
  static std::vector<float> Floats(const platform::d3d::Resource* buffer) {
    const platform::d3d::Subresource* bytes = buffer->GetSubresource(0);
    std::vector<float> out(bytes->bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes->bytes.data(), out.size() * sizeof(float));
    return out;
  }
};

TEST_F(PCDX11HairObjectTest, AHairGroupGetsItsTenBuffersWithTheStrandsTripled) {
  PCDX11RenderModel* model = Build(Strands(2));
  ASSERT_TRUE(model->IsDrawable());
  ASSERT_EQ(model->GetHairGroupCount(), 1u);
  EXPECT_EQ(model->GetMeshHeader()->flags & MeshHeader::kNotInShadowViews, 0u);
  EXPECT_EQ(model->GetGroups()[0].flags & PrimitiveGroup::kNotInShadowViews, 0u);
  const PCDX11HairObject& hair = model->GetHairRecords()[0];
  EXPECT_EQ(hair.strandCount, 6u);  // 3 x 32 vertices / 16
  // A strand of 16 vertices has 15 segments, each a line of two indices, hence 30.
  EXPECT_EQ(hair.indexCount, 30u * 6u);
  const uint32_t elementBytes[] = {16, 16, 4, 16, 12, 4, 4, 12, 16, 16};
  // 136 is 128 + 8, unordered access and shader resource in Direct3D 11; 8 alone is a shader
  // resource, and those buffers get no access view. Byte widths are the element size times 96
  // entries, so the first buffer has 1536 bytes.
  const uint32_t bindFlags[] = {136, 136, 8, 136, 136, 8, 8, 8, 136, 136};
  for (uint32_t b = 0; b < PCDX11HairObject::kBufferCount; ++b) {
    ASSERT_NE(hair.buffers[b], nullptr) << b;
    EXPECT_EQ(hair.buffers[b]->Buffer().byteWidth, elementBytes[b] * 96) << b;
    EXPECT_EQ(hair.buffers[b]->Buffer().bindFlags, bindFlags[b]) << b;
    EXPECT_EQ(hair.accessViews[b] != nullptr, bindFlags[b] == 136) << b;
  }
  EXPECT_NE(hair.shaderViews[0], nullptr);
  EXPECT_EQ(hair.shaderViews[1], nullptr);

  // The first 32 entries keep their exact positions; each copied strand moves as one, within 0.2.
  const std::vector<float> positions = Floats(hair.buffers[0]);
  const MeshHeader* header = model->GetMeshHeader();
  const auto* vertices = MeshAt<const float>(header, model->GetBuffers()[0].verticesOffset);
  for (uint32_t v = 0; v < 32; ++v) {
    // A vertex is 19 floats, 76 bytes: the position comes first, and float 7 is carried into the
    // fourth component.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(positions[v * 4 + i], vertices[v * 19 + i]) << v;
    EXPECT_EQ(positions[v * 4 + 3], vertices[v * 19 + 7]) << v;
  }
  // Strands 2 to 5 are the copies. Entry v comes from source vertex v % 32, so strand 2 starts at
  // entry 32 and copies vertex 0. The offset measured at a strand's first vertex must hold for the
  // other fifteen, or the copy would be bent.
  for (uint32_t strand = 2; strand < 6; ++strand) {
    const uint32_t first = strand * 16;
    const float dx = positions[first * 4] - vertices[(first % 32) * 19];
    EXPECT_LE(std::fabs(dx), 0.2f);
    for (uint32_t v = first; v < first + 16; ++v) {
      EXPECT_FLOAT_EQ(positions[v * 4] - vertices[(v % 32) * 19], dx) << v;
    }
  }
  // Rest lengths: straight strands of 1.5-unit segments.
  const std::vector<float> next = Floats(hair.buffers[5]);
  // Buffer 5 holds the distance to the next vertex and buffer 6 that to the one after, 2 * 1.5 =
  // 3. Entry 95 ends the last strand and has no next vertex, so it is 0.
  EXPECT_FLOAT_EQ(next[0], 1.5f);
  EXPECT_EQ(next[95], 0.0f);
  EXPECT_FLOAT_EQ(Floats(hair.buffers[6])[0], 3.0f);
}

TEST_F(PCDX11HairObjectTest, AFailedBufferCreationIsSkippedAndTheOthersAreStillMade) {
  Build(Strands(1));  // the static pools' pages exist from here on
  // With the pages in place, the next CreateBuffer is the hair object's first, so the single
  // injected failure lands on buffer 0 and not on a pool page.
  platform::d3d::InjectFailure(platform::d3d::CallKind::CreateBuffer, platform::d3d::kErrorOutOfMemory);
  const PCDX11HairObject& hair = Build(Strands(1))->GetHairRecords()[0];
  EXPECT_EQ(hair.buffers[0], nullptr);
  EXPECT_EQ(hair.shaderViews[0], nullptr);
  for (uint32_t b = 1; b < PCDX11HairObject::kBufferCount; ++b) EXPECT_NE(hair.buffers[b], nullptr) << b;
  EXPECT_EQ(hair.strandCount, 3u);
}

TEST_F(PCDX11HairObjectTest, TheJitterIsTheSameOnEveryBuild) {
  const PCDX11HairObject& first = Build(Strands(3))->GetHairRecords()[0];
  const PCDX11HairObject& second = Build(Strands(3))->GetHairRecords()[0];
  // Equal values from two builds within one process mean that the jitter carries no state from one
  // model to the next.
  EXPECT_EQ(Floats(first.buffers[0]), Floats(second.buffers[0]));
  EXPECT_EQ(Floats(first.buffers[9]), Floats(second.buffers[9]));
}

TEST_F(PCDX11HairObjectTest, AHairGroupItCannotReadGetsNoBuffersAndTheModelStillBuilds) {
  using Edit = std::function<void(packer::RenderMeshSource&)>;
  const std::pair<const char*, Edit> cases[] = {
      {"no RefVecs", [](auto& m) { std::erase_if(m.buffers[0].elements, [](const VertexDeclElement& e) {
                                     return e.semantic == VertexDecl::SemanticId("RefVecs");
                                   }); }},
      {"short stride", [](auto& m) {
         m.buffers[0].elements.back().type = 2;  // GlobalRot as three floats: 72-byte vertices
         // 19 floats per vertex become 18 with the vertex count unchanged, so the data still
         // agrees with the shortened declaration.
         m.buffers[0].vertices.resize(m.buffers[0].vertices.size() / 19 * 18);
       }},
      {"range past the buffer", [](auto& m) { m.buffers[0].groups[0].firstIndex = 20; }},
  };
  for (const auto& [name, edit] : cases) {
    packer::RenderMeshSource mesh = Strands(2);
    edit(mesh);
    PCDX11RenderModel* model = Build(mesh);
    EXPECT_TRUE(model->IsDrawable()) << name;
    // The group still has its record, with a strand count of zero and null buffers, so code that
    // walks the records meets an empty entry instead of a gap.
    ASSERT_EQ(model->GetHairGroupCount(), 1u) << name;
    const PCDX11HairObject& hair = model->GetHairRecords()[0];
    EXPECT_EQ(hair.strandCount, 0u) << name;
    for (const auto* buffer : hair.buffers) EXPECT_EQ(buffer, nullptr) << name;
  }
}

}  // namespace
}  // namespace zyn
