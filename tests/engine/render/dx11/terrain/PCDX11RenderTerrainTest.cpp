/*
 * Packs terrain blocks, loads them as device resources and checks what Construct builds from them:
 * nodes, groups, buffers, pass masks, layer ids, and nothing at all for a damaged block. The tests
 * go through Load, which fills the resource, relocates the block in place and only then constructs
 * it. Sources come from the quay sample or from SmallSource, whose single quads make the expected
 * counts easy to work out by hand. The fixture owns the material and the loaded terrains, and lets
 * the terrains go first because their groups point at the material.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "engine/render/dx11/terrain/PCDX11RenderTerrain.h"
#include "engine/render/dx11/terrain/TerrainBlockCheck.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/support/RenderMeshLoading.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tests/support/QuayTerrainSource.h"
#include "tools/packer/models/TerrainBlockWriter.h"

namespace zyn {
namespace {

// Load's relocation map resolves this id to `paving_`, so it must stay equal to the id in
// SmallSource's "material 9600" line.
constexpr uint32_t kPavingId = 9600;
// The pass mask of a group without shadow flags. Bit 0x80 is part of it (0xBB is 1011 1011), and
// that is the bit the shadow flags keep alone or take away.
constexpr uint32_t kAllButShadows = 0xBEBB;

/// The harbour quay's block as the packer reads it from the sample data.

/// A block of one buffer, a group per entry of `groupFlags` and one node drawing a quad of each.
packer::TerrainBlockSource SmallSource(const std::vector<uint16_t>& groupFlags) {
  packer::TerrainBlockSource block;
  std::string problem;
  for (const char* line : {"material 9600", "buffer", "node 0 0 0 100 100 10 0"}) {
    EXPECT_TRUE(packer::ReadTerrainBlockLine(line, &block, &problem)) << problem;
  }
  for (uint16_t flags : groupFlags) {
    packer::TerrainGroupSource& group = block.groups.emplace_back();
    group.flags = flags;
    // The group just added has index size() - 1, so each quad lands in its own group, while the
    // final 0 puts all of them in the one node. The quads share their corners and differ only by
    // group.
    EXPECT_TRUE(packer::AddTerrainQuad(block, static_cast<uint16_t>(block.groups.size() - 1), {0, 0, 10, 10, 0}, 0));
  }
  return block;
}

// Holds the device, one material and the terrains a test loads, so that tests can return early on
// a failed assertion and still have everything released in TearDown.
class PCDX11RenderTerrainTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    // Constructed in place on the game heap, so TearDown has to call the destructor and free the
    // memory in two separate steps; a plain delete would not match this allocation.
    paving_ = new (GameHeap().Alloc(sizeof(test::FixtureMaterial), kMemMisc)) test::FixtureMaterial(kPavingId, 0x3);
  }
  void TearDown() override {
    // The order matters: the terrains' groups hold pointers to `paving_`, so the terrains are
    // released and a few frames run before the material is destroyed. The base class takes the
    // device down last.
    for (PCDX11RenderTerrain* terrain : terrains_) terrain->Release();
    RunFrames(3);
    paving_->~FixtureMaterial();
    GameHeap().Free(paving_);
    RenderDeviceOnFullHdTest::TearDown();
  }
  /// The block filled, relocated and constructed; `damage` may change the relocated bytes first.
  PCDX11RenderTerrain* Load(const packer::TerrainBlockData& data,
                            const std::function<void(uint8_t*, TerrainHeader*)>& damage = {}) {
    auto* terrain = static_cast<PCDX11RenderTerrain*>(
        device_->CreateRenderResource(kRenderResourceTerrain, static_cast<uint32_t>(data.bytes.size())));
    EXPECT_NE(terrain, nullptr);
    // The fixture keeps the reference that TearDown releases; callers only borrow the returned
    // pointer.
    terrains_.push_back(terrain);
    terrain->Fill(data.bytes.data(), static_cast<uint32_t>(data.bytes.size()), 0);
    auto* block = static_cast<uint8_t*>(terrain->GetData());
    // Relocation writes into the resource's own data, after Fill has put the bytes there, and
    // turns the material id into a pointer to `paving_`. Construct reads those pointers, so it
    // cannot come earlier.
    test::RelocateSectionBlock(block, data.relocations, {{kPavingId, static_cast<CommonMaterial*>(paving_)}});
    // Damage goes in after relocation and before Construct, so the validation in Construct is what
    // meets it. The header is found through the packer's offset, so a test may break the block's
    // own header offset as well.
    if (damage) damage(block, reinterpret_cast<TerrainHeader*>(block + data.headerOffset));
    terrain->Construct();
    return terrain;
  }

  test::FixtureMaterial* paving_ = nullptr;
  std::vector<PCDX11RenderTerrain*> terrains_;
};

TEST_F(PCDX11RenderTerrainTest, TheQuayBlockBuildsItsNodesGroupsAndBuffers) {
  const packer::TerrainBlockSource source = test::QuayTerrainSource();
  PCDX11RenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
  ASSERT_TRUE(terrain->IsBuilt());
  EXPECT_EQ(terrain->GetKind(), kTerrainKindCommon);
  ASSERT_EQ(terrain->GetNodeCount(), 4u);
  // The node tree in pre-order: the quay (4 nodes), its west half, its east half with the kerb.
  const uint8_t* nodes = static_cast<const uint8_t*>(terrain->GetNodeArray());
  // Reads the 16-bit subtree size at byte 60 of a node record. The size counts the node itself, so
  // in pre-order n + size is the next node outside the subtree: node 2 has size 2 and covers nodes
  // 2 and 3. memcpy avoids any alignment demand on the byte array.
  const auto subtree = [&](uint32_t n) {
    uint16_t size = 0;
    std::memcpy(&size, nodes + n * kTerrainNodeBytes + 60, sizeof size);
    return size;
  };
  EXPECT_EQ(subtree(0), 4u);
  EXPECT_EQ(subtree(1), 1u);
  EXPECT_EQ(subtree(2), 2u);
  EXPECT_EQ(subtree(3), 1u);
  EXPECT_EQ(terrain->GetBatchList(0), nullptr) << "the quay node draws nothing of its own";
  ASSERT_NE(terrain->GetBatchList(1), nullptr);
  EXPECT_EQ(terrain->GetBatchList(1)->count, 5u);
  EXPECT_EQ(terrain->GetBatchList(4), nullptr) << "past the array";
  ASSERT_EQ(terrain->GetGroupCount(), 3u);
  EXPECT_EQ(terrain->GetGroup(0).material, paving_);
  EXPECT_EQ(terrain->GetGroup(0).flags, kAllButShadows);
  EXPECT_EQ(terrain->GetGroup(1).flags, kAllButShadows & ~0x80u) << "the kerb casts no shadow";
  EXPECT_EQ(terrain->GetGroup(1).secondWord, 1u) << "groups batch by their vertex buffer";
  // The worn slabs' layer id 1 is the paving's: it takes the paving's index; base groups their own.
  EXPECT_EQ(terrain->GetBlockGroups()[2].layerId, 0u);
  EXPECT_EQ(terrain->GetBlockGroups()[1].layerId, 1u);
  // Feature level 11_0 uploads everything.
  EXPECT_EQ(terrain->GetUploadedIndexCount(), static_cast<uint32_t>(source.indices.size()));
  ASSERT_NE(terrain->GetVertexBuffer(0), nullptr);
  // Four vertices a quad, so nine quads give 36.
  EXPECT_EQ(terrain->GetVertexBuffer(0)->GetCount(), 36u) << "nine quads of the paving and the slabs";
  EXPECT_EQ(terrain->GetVertexFormat(0)->stride0, 20u);
  ASSERT_NE(terrain->GetIndexBuffer(), nullptr);
  EXPECT_EQ(terrain->GetIndexBuffer()->GetCount(), static_cast<uint32_t>(source.indices.size()));
  // The paving's box spans its quads.
  EXPECT_EQ(terrain->GetBlockGroups()[0].boxMinimum[0], -3000.0f);
  EXPECT_EQ(terrain->GetBlockGroups()[0].boxMaximum[1], 3000.0f);
}

TEST_F(PCDX11RenderTerrainTest, ShadowFlagsGiveThePassMasks) {
  PCDX11RenderTerrain* terrain = Load(packer::WriteTerrainBlock(SmallSource({0, 0x2, 0x4, 0x6})));
  ASSERT_TRUE(terrain->IsBuilt());
  // Flag 0x2 leaves only bit 0x80, flag 0x4 removes that bit, and both together leave no pass:
  // 0xBEBB, 0x80, 0xBE3B and 0 for the flags 0, 2, 4 and 6.
  const uint32_t expected[] = {kAllButShadows, 0x80, kAllButShadows & ~0x80u, 0};
  for (uint32_t g = 0; g < 4; ++g) {
    EXPECT_EQ(terrain->GetBlockGroups()[g].passMask, expected[g]) << g;
    EXPECT_EQ(terrain->GetGroup(g).flags, expected[g]) << g;
  }
  // Set and clear act on the bits of all groups. Group 3 goes from 0 to 0x100; group 1 goes from
  // 0x80 to 0x180, and clearing 0x180 then leaves it 0.
  terrain->SetGroupFlags(0x100);
  EXPECT_EQ(terrain->GetGroup(3).flags, 0x100u);
  terrain->ClearGroupFlags(0x100 | 0x80);
  EXPECT_EQ(terrain->GetGroup(1).flags, 0u);
}

TEST_F(PCDX11RenderTerrainTest, ALayerGroupMatchingNoBaseGroupKeepsItsId) {
  packer::TerrainBlockSource source = SmallSource({0, 0, 0});
  source.groups[0].layerId = 7;
  source.groups[1].layerId = 9;
  source.groups[2].layerId = 5;
  // Two base groups, so groups 0 and 1 take their own indices in place of 7 and 9. Group 2 is a
  // layer group whose id 5 equals neither 7 nor 9, so there is no index to replace it with.
  source.layer = {true, 2, 0};
  PCDX11RenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
  ASSERT_TRUE(terrain->IsBuilt());
  EXPECT_EQ(terrain->GetBlockGroups()[0].layerId, 0u);
  EXPECT_EQ(terrain->GetBlockGroups()[1].layerId, 1u);
  EXPECT_EQ(terrain->GetBlockGroups()[2].layerId, 5u);
}

TEST_F(PCDX11RenderTerrainTest, BelowFeatureLevel11OnlyTheBaseGroupsBatchesAreUploaded) {
  // Group 1 (a layer group) draws the block's second quad: vertices 4-7, indices 6-11.
  packer::TerrainBlockSource source = SmallSource({0, 0});
  source.layer = {true, 1, 0};
  struct Case {
    uint32_t featureLevel;
    uint32_t mode;
    uint32_t indices;
    uint32_t vertices;
  };
  // One quad is 6 indices and 4 vertices. With one base group, the lower level uploads just the
  // first quad unless the mode keeps the layers; level 11_0 uploads both quads, 12 and 8.
  const Case cases[] = {
      {platform::d3d::kFeatureLevel10_0, 0, 6, 4},
      {platform::d3d::kFeatureLevel10_0, TerrainLayerRecord::kLayersAlwaysKept, 12, 8},
      {platform::d3d::kFeatureLevel11_0, 0, 12, 8},
  };
  for (const Case& c : cases) {
    // These terrains came from the device that MakeDevice is about to replace, so they are
    // released and frames run while it still exists. Clearing the list keeps TearDown from
    // releasing them a second time.
    for (PCDX11RenderTerrain* terrain : terrains_) terrain->Release();
    terrains_.clear();
    RunFrames(3);
    // The adapter's level has to be set before the device is made from it.
    platform::d3d::GetD3DSystem().adapters[0].featureLevel = c.featureLevel;
    MakeDevice(640, 480);
    source.layer.mode = c.mode;
    PCDX11RenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
    ASSERT_TRUE(terrain->IsBuilt());
    EXPECT_EQ(terrain->GetUploadedIndexCount(), c.indices) << std::hex << c.featureLevel << " mode " << c.mode;
    EXPECT_EQ(terrain->GetUploadedVertexCount(0), c.vertices) << std::hex << c.featureLevel << " mode " << c.mode;
    EXPECT_EQ(terrain->GetVertexBuffer(0)->GetCount(), c.vertices);
  }
}

TEST_F(PCDX11RenderTerrainTest, ABlockWhoseWordsLeaveItOrWhatTheyNameIsRefusedAndDrawsNothing) {
  const packer::TerrainBlockData data = packer::WriteTerrainBlock(test::QuayTerrainSource());
  struct Case {
    const char* name;
    std::function<void(uint8_t*, TerrainHeader*)> damage;
  };
  const auto group = [](TerrainHeader* h, uint32_t g) { return TerrainAt<TerrainBlockGroup>(h, h->groups) + g; };
  // Takes the list of node 1, because node 0 of the quay has no batches and so no list to damage.
  const auto firstBatch = [](TerrainHeader* h) {
    const uint32_t list = TerrainAt<uint32_t>(h, h->batchLists)[1];
    return const_cast<TerrainBatch*>(TerrainAt<TerrainBatchList>(h, list)->Batches());
  };
  // Each entry breaks one word and leaves the rest intact. Some values sit just past a limit:
  // group 3 of 3 groups, 4 base groups of 3, or a first index that leaves two indices, less than a
  // triangle. Others are huge so that sums and products overflow: 2^30 vertices of 20 bytes are 5
  // * 2^32 bytes, which is 0 in 32 bits, so a size check that wraps would let the block through.
  const Case cases[] = {
      {"header outside", [](uint8_t* b, TerrainHeader*) { reinterpret_cast<uint32_t*>(b)[1] = 16; }},
      {"node count", [](uint8_t*, TerrainHeader* h) { h->nodeCount = 0x10000000; }},
      {"nodes misaligned", [](uint8_t*, TerrainHeader* h) { h->nodes += 4; }},
      {"group count", [](uint8_t*, TerrainHeader* h) { h->groupCount = 1000; }},
      {"material index", [&](uint8_t*, TerrainHeader* h) { group(h, 0)->material = 1; }},
      {"vertex buffer index", [&](uint8_t*, TerrainHeader* h) { group(h, 1)->vertexBuffer = 2; }},
      {"texture index", [&](uint8_t*, TerrainHeader* h) { group(h, 2)->textures[0] = 0; }},
      {"format index", [](uint8_t*, TerrainHeader* h) { TerrainAt<TerrainVertexBufferRecord>(h, h->vertexBuffers)->format = 5; }},
      {"vertex data", [](uint8_t*, TerrainHeader* h) { TerrainAt<TerrainVertexBufferRecord>(h, h->vertexBuffers)->vertexCount = 1u << 30; }},
      {"batch list", [](uint8_t*, TerrainHeader* h) { TerrainAt<uint32_t>(h, h->batchLists)[2] = 0x7FFFFFF0; }},
      {"batch group", [&](uint8_t*, TerrainHeader* h) { firstBatch(h)->group = 3; }},
      {"batch indices", [&](uint8_t*, TerrainHeader* h) { firstBatch(h)->firstIndex = h->indexCount - 2; }},
      {"batch vertices", [&](uint8_t*, TerrainHeader* h) { firstBatch(h)->highestVertex = 40; }},
      {"index count", [](uint8_t*, TerrainHeader* h) { h->indexCount = 0x40000000; }},
      {"layer record", [](uint8_t*, TerrainHeader* h) { h->layer = 0xFFFFFF00; }},
      {"base groups", [](uint8_t*, TerrainHeader* h) { TerrainAt<TerrainLayerRecord>(h, h->layer)->baseGroupCount = 4; }},
  };
  for (const Case& c : cases) {
    PCDX11RenderTerrain* terrain = Load(data, c.damage);
    EXPECT_FALSE(terrain->IsBuilt()) << c.name;
    // A refused block must look empty through the getters, since callers that loop over the counts
    // then touch none of the damaged words.
    EXPECT_EQ(terrain->GetNodeCount(), 0u) << c.name;
    EXPECT_EQ(terrain->GetNodeArray(), nullptr) << c.name;
    EXPECT_EQ(terrain->GetGroupCount(), 0u) << c.name;
    EXPECT_EQ(terrain->GetIndexBuffer(), nullptr) << c.name;
  }
  // The undamaged block builds.
  EXPECT_TRUE(Load(data)->IsBuilt());
}

TEST_F(PCDX11RenderTerrainTest, TheDeviceMakesCommonInstancesOfItsTerrain) {
  PCDX11RenderTerrain* terrain = Load(packer::WriteTerrainBlock(test::QuayTerrainSource()));
  IRenderTerrainInstance* instance = device_->CreateRenderTerrainInstance(terrain);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetTerrain(), terrain);
  auto* common = static_cast<CommonRenderTerrainInstance*>(instance);
  ASSERT_EQ(common->GetGroupCount(), 3u);
  EXPECT_EQ(common->GetGroupRecords()[0].material, paving_);
  // The instance goes before the terrain it refers to, which stays in `terrains_` until TearDown.
  instance->Release();
  EXPECT_EQ(device_->CreateRenderTerrainInstance(nullptr), nullptr);
}

}  // namespace
}  // namespace zyn
