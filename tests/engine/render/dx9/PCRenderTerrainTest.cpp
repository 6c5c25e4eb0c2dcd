// The Direct3D 9 terrain on the recording device: what Resolve makes of a packer-written
// block (pass masks, the group limit and its kind, the buffers' sizes), the blocks it refuses,
// and the drawables a view's walk makes (sorted and merged runs, LOD weights, mirrored views,
// shadow casters of nodes outside the view, per-light drawables in the lights' own pass
// lists, draws for the lights' shadows alone, full work lists).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/terrain/TerrainBlockCheck.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStaticVertexBuffer.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCDrawableMaterials.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCShadowTiles.h"
#include "engine/render/dx9/terrain/PCRenderTerrain.h"
#include "engine/render/dx9/terrain/PCTerrainDrawRequest.h"
#include "engine/render/dx9/terrain/PCTerrainView.h"
#include "engine/render/dx9/terrain/PCTerrainWorkLists.h"
#include "engine/render/models/CapturedModel.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/engine/render/dx9/D3D9TerrainPassLog.h"
#include "tests/engine/render/dx9/LoadedMaterials.h"
#include "tests/support/QuayTerrainSource.h"
#include "tests/support/RenderMeshLoading.h"
#include "tools/packer/models/TerrainBlockWriter.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kTerrainWindow = 1;
// The id that the "material" source lines name. Load maps the same id to paving_, so the two have
// to stay equal for the relocation to find the material.
constexpr uint32_t kPavingId = 9600;
constexpr uint32_t kAllPasses = 0xFFFF;
/// The material flag that gives a material the shadow pass.
constexpr uint32_t kCastsShadows = 0x40000000;

using TerrainPassLog = test::D3D9TerrainPassLog;

/// One buffer, one group per entry of `groupFlags` and one node drawing a quad of each.
packer::TerrainBlockSource SmallSource(const std::vector<uint16_t>& groupFlags) {
  packer::TerrainBlockSource block;
  std::string problem;
  // The node line ends with its number of children, 0 here, so the block is a single leaf.
  for (const char* line : {"material 9600", "buffer", "node 0 0 0 100 100 10 0"}) {
    EXPECT_TRUE(packer::ReadTerrainBlockLine(line, &block, &problem)) << problem;
  }
  for (uint16_t flags : groupFlags) {
    packer::TerrainGroupSource& group = block.groups.emplace_back();
    group.flags = flags;
    // The group was added just above, so its index is the size minus one. Group i therefore always
    // draws batch i of the node.
    EXPECT_TRUE(packer::AddTerrainQuad(block, static_cast<uint16_t>(block.groups.size() - 1), {0, 0, 10, 10, 0}, 0));
  }
  return block;
}

// Loads packer-written blocks into terrain resources and walks them with a view whose scene is a
// log. The log keeps each drawable with its pass mask, so a test sees exactly what the walk added
// without anything being drawn. Terrains, node views and the view stay alive as members because
// the view points at them.
class PCRenderTerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d::ResetD3DSystem();
    ASSERT_NE(CreateD3D9CommonRenderDevice(kTerrainWindow, 640, 360), nullptr);
    device_ = GetPCRenderDevice();
    std::string reason;
    // The built-in shader tables come before the materials, which are made on the same device
    // right after.
    ASSERT_TRUE(device_->CreateBuiltInShaderTables(BuiltInShaderSectionBytes(), &reason)) << reason;
    materials_ = std::make_unique<test::LoadedMaterials>(device_);
    packer::MaterialSource source = test::LoadedMaterials::Source();
    // A lit pass and the shadow flag give the paving both ordinary passes and the shadow pass.
    // Many tests below would have nothing to compare without either.
    test::LoadedMaterials::PassOf(source, kMaterialSlotTwoFlagsSlot).mode = kMaterialLit;
    source.flagsB = kCastsShadows;
    paving_ = materials_->Make(source);
    // The frame stays open for the whole test and TearDown closes it. A test that ends the frame
    // itself has to begin another.
    device_->BeginFrame(1.0f / 30.0f);
    view_.scene = &scene_;
    // Lets every pass through, so that the masks in the log come from the group and the material
    // alone.
    view_.viewPassMask = kAllPasses;
    view_.viewMatrix.SetIdentity();
  }
  void TearDown() override {
    // The order matters: terrains name the materials, and both were made on the device, so
    // terrains are released first, then the frame ends, then the materials go and the device last.
    for (PCRenderTerrain* terrain : terrains_) terrain->Release();
    device_->EndFrame();
    materials_.reset();
    DestroyD3D9CommonRenderDevice();
    d3d::ResetD3DSystem();
  }
  /// The block filled, relocated and resolved; `damage` may change the relocated bytes first.
  PCRenderTerrain* Load(const packer::TerrainBlockData& data, const std::function<void(TerrainHeader*)>& damage = {}) {
    auto* terrain = static_cast<PCRenderTerrain*>(
        device_->CreateRenderResource(kRenderResourceTerrain, static_cast<uint32_t>(data.bytes.size())));
    EXPECT_NE(terrain, nullptr);
    // Kept here at once, so TearDown also releases blocks that refuse to resolve.
    terrains_.push_back(terrain);
    terrain->Fill(data.bytes.data(), static_cast<uint32_t>(data.bytes.size()), 0);
    auto* block = static_cast<uint8_t*>(terrain->GetData());
    // Relocation writes the paving's address where the block names the material id. It needs the
    // bytes in the resource's own memory, so it follows Fill.
    test::RelocateSectionBlock(block, data.relocations, {{kPavingId, static_cast<Material*>(paving_)}});
    // Damage is done after relocation, so it is not overwritten, and before Construct, which is
    // the step that checks and resolves the block.
    if (damage) damage(reinterpret_cast<TerrainHeader*>(block + data.headerOffset));
    terrain->Construct();
    return terrain;
  }
  /// Every node visible (`flags`) and reached by light bit 0 when `lit`.
  void SeeNodes(const PCRenderTerrain& terrain, uint32_t flags, bool lit) {
    // All views are replaced, so light masks set by hand for an earlier walk are lost.
    nodes_.assign(terrain.GetNodeCount(), PCTerrainNodeView{});
    for (PCTerrainNodeView& node : nodes_) {
      node.flags = flags;
      // Bit 0 stands for the first entry of the view's lights.
      if (lit) node.lightMasks[0] = 1;
    }
    // Taken again on every call, because assigning to the vector may move its storage.
    view_.nodes = nodes_.data();
    view_.nodeCount = static_cast<uint32_t>(nodes_.size());
  }
  uint32_t AddedMask() const {
    uint32_t mask = 0;
    // A pass counts once however many drawables carry it, so this shows which passes were reached
    // and not how often.
    for (const TerrainPassLog::Added& added : scene_.added) mask |= added.mask;
    return mask;
  }

  PCRenderDevice* device_ = nullptr;
  std::unique_ptr<test::LoadedMaterials> materials_;
  PCMaterial* paving_ = nullptr;
  std::vector<PCRenderTerrain*> terrains_;
  std::vector<PCTerrainNodeView> nodes_;
  TerrainPassLog scene_;
  PCTerrainView view_;
};

// Uses the full quay block: four nodes, a paving of eight quads and a layer quad in buffer 0, and
// a kerb quad in buffer 1. The layer's group lies past the limit, which is what makes the buffer
// sizes differ from a plain count of drawn quads.
TEST_F(PCRenderTerrainTest, TheQuayBlockResolvesItsGroupsLimitAndOnlyTheBuffersItsDrawnGroupsNeed) {
  const packer::TerrainBlockSource source = test::QuayTerrainSource();
  ASSERT_FALSE(source.nodes.empty());
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
  ASSERT_TRUE(terrain->IsResolved());
  EXPECT_EQ(terrain->GetNodeCount(), 4u);
  EXPECT_EQ(terrain->GetGroupLimit(), 2u);  // the layer group 2 is never drawn
  EXPECT_EQ(terrain->GetGroups()[0].passMask, 0xBEBBu);
  // 0xBEBB and 0xBE3B differ in 0x80 alone, which is bit 7, the shadow pass.
  EXPECT_EQ(terrain->GetGroups()[1].passMask, 0xBE3Bu);  // casts no shadow
  EXPECT_EQ(terrain->GetGroupMaterial(0), paving_);
  // A buffer holds up to the highest vertex its drawn batches use: the paving's last quad
  // lies after the layer's four vertices in buffer 0 (36 of them), the kerb's quad is buffer 1.
  EXPECT_EQ(terrain->GetNeededVertices(0), 9u * 4);
  EXPECT_EQ(terrain->GetNeededVertices(1), 4u);
  // Nine quads are drawn, but the layer's quad lies between them in the index data: the
  // buffer reaches to the end of the last drawn batch so that no draw reads past it.
  EXPECT_EQ(terrain->GetNeededIndices(), 10u * 6);
  ASSERT_NE(terrain->GetVertexBuffer(0), nullptr);
  // The device buffers are made with exactly the sizes worked out above, not with the sizes stored
  // in the block.
  EXPECT_EQ(terrain->GetVertexBuffer(0)->GetVertexCount(), 36u);
  ASSERT_NE(terrain->GetIndexBuffer(), nullptr);
  EXPECT_EQ(terrain->GetIndexBuffer()->GetIndexCount(), 60u);
}

TEST_F(PCRenderTerrainTest, WithLimitKindOneEveryBufferHoldsAllItsVerticesAndEveryIndex) {
  struct Case {
    uint32_t kind;
    uint32_t vertices;
    uint32_t indices;
  };
  // Two quads of one buffer; the second one's group is past the limit of 1.
  for (const Case& c : {Case{0, 4, 6}, Case{TerrainLayerRecord::kLayersAlwaysKept, 8, 12}}) {
    SCOPED_TRACE(c.kind);
    packer::TerrainBlockSource source = SmallSource({0, 0});
    // The fields say that a limit is present, that it is 1, and of which kind it is. Group 0 is
    // below the limit and group 1 is not.
    source.layer = {true, 1, c.kind};
    PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
    ASSERT_TRUE(terrain->IsResolved());
    EXPECT_EQ(terrain->GetGroupLimit(), 1u);
    // With kind 0 the first quad alone counts, 4 vertices and 6 indices. With the other kind both
    // quads do, 8 and 12, although the limit itself stays at 1.
    EXPECT_EQ(terrain->GetNeededVertices(0), c.vertices);
    EXPECT_EQ(terrain->GetNeededIndices(), c.indices);
    ASSERT_NE(terrain->GetVertexBuffer(0), nullptr);
    EXPECT_EQ(terrain->GetVertexBuffer(0)->GetVertexCount(), c.vertices);
  }
}

// Each case breaks one field of a block that is otherwise well formed. Construct must refuse the
// whole block, because later walks and draws use these offsets and counts as they are.
TEST_F(PCRenderTerrainTest, ABlockItCannotTrustResolvesToNothingAndDrawsNothing) {
  struct Case {
    const char* name;
    std::function<void(TerrainHeader*)> damage;
  };
  // Header fields such as groups are offsets within the block. TerrainAt turns them into pointers,
  // so the damage lands in the very records that Construct reads.
  const auto group = [](TerrainHeader* h) { return TerrainAt<TerrainBlockGroup>(h, h->groups); };
  const auto firstBatch = [](TerrainHeader* h) {
    // The first batch of the first node. The cast is needed since Batches gives read-only records,
    // and the bytes behind it are the test's own copy.
    return const_cast<TerrainBatch*>(
        TerrainAt<TerrainBatchList>(h, TerrainAt<uint32_t>(h, h->batchLists)[0])->Batches());
  };
  const auto node = [](TerrainHeader* h, uint32_t n) {
    return TerrainAt<uint8_t>(h, h->nodes) + n * kTerrainNodeBytes;
  };
  // The block has one node, one group and one quad of 6 indices, so small numbers are enough. A
  // batch starting at 6 - 2 = 4 would end at 10. A subtree of 2 leaves the array, and one of 0
  // would keep a walk from ever moving on.
  const std::vector<Case> cases = {
      {"node count past the data", [](TerrainHeader* h) { h->nodeCount = 1u << 20; }},
      {"group count past the data", [](TerrainHeader* h) { h->groupCount = 0x10000000; }},
      {"group's vertex buffer", [&](TerrainHeader* h) { group(h)[0].vertexBuffer = 7; }},
      {"group's material", [&](TerrainHeader* h) { group(h)[0].material = 3; }},
      {"group's texture", [&](TerrainHeader* h) { group(h)[0].textures[2] = 9; }},
      {"batch's group", [&](TerrainHeader* h) { firstBatch(h)->group = 40; }},
      {"batch past the indices", [&](TerrainHeader* h) { firstBatch(h)->firstIndex = h->indexCount - 2; }},
      {"batch past its vertices", [&](TerrainHeader* h) { firstBatch(h)->highestVertex = 500; }},
      {"subtree of no nodes", [&](TerrainHeader* h) { node(h, 0)[PCRenderTerrain::kNodeSubtreeOffset] = 0; }},
      {"subtree past the array", [&](TerrainHeader* h) { node(h, 0)[PCRenderTerrain::kNodeSubtreeOffset] = 2; }},
      {"index data offset", [](TerrainHeader* h) { h->indices = 0x7FFFFFF0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(SmallSource({0})), c.damage);
    EXPECT_FALSE(terrain->IsResolved());
    EXPECT_EQ(terrain->GetNodeCount(), 0u);
    EXPECT_EQ(terrain->GetNodeArray(), nullptr);
    // A refused terrain reports no nodes, so the view describes none either. The walk has to cope
    // with both being empty.
    view_.nodeCount = 0;
    const PCTerrainViewCounts counts = PCRenderTerrain::BuildViewDrawables(terrain, view_);
    EXPECT_EQ(counts.drawables + counts.sortedDrawables + counts.casterDrawables, 0u);
  }
  // Checked once after the loop, since the log gathers what every case added.
  EXPECT_TRUE(scene_.added.empty());
}

// These blocks have valid offsets for their groups and batches but carry a vertex format or LOD
// levels that cannot be used. They must be refused before a vertex declaration is requested, and a
// refusal must not affect terrains loaded afterwards.
TEST_F(PCRenderTerrainTest, AVertexFormatOrLodLevelsNoDeviceCanUseAreRefusedAndTheOtherTerrainsStillDraw) {
  struct Case {
    const char* name;
    std::function<void(TerrainHeader*)> damage;
  };
  // The elements of the first vertex format. They follow the declaration's own head, so Elements
  // finds them from the relocated block.
  const auto element = [](TerrainHeader* h) { return TerrainAt<VertexDecl>(h, h->vertexFormats)->Elements(); };
  const std::vector<Case> cases = {
      {"element type without a format", [&](TerrainHeader* h) { element(h)[0].type = 18; }},
      {"element type past the known", [&](TerrainHeader* h) { element(h)[1].type = 0xC8; }},
      {"element of a third stream", [&](TerrainHeader* h) { element(h)[0].stream = 2; }},
      {"element past its vertex",
       [&](TerrainHeader* h) { element(h)[1].offset = TerrainAt<VertexDecl>(h, h->vertexFormats)->stride0; }},
      {"more elements than a shader reads",
       [](TerrainHeader* h) { TerrainAt<VertexDecl>(h, h->vertexFormats)->count = VertexDecl::kMaxStoredElements + 1; }},
      {"LOD levels past the data", [](TerrainHeader* h) { h->lodLevels = 0x7FFFFFF0; }},
      {"more LOD levels than the keys hold", [](TerrainHeader* h) { h->lodLevelCount = kMaxTerrainLodLevels + 1; }},
      {"a LOD level's distance not a number",
       [](TerrainHeader* h) { TerrainAt<LodEntry>(h, h->lodLevels)->maximum = std::nanf(""); }},
  };
  packer::TerrainBlockSource source = SmallSource({0});
  std::string problem;
  // Without a stored level the three LOD cases would have no record to damage.
  ASSERT_TRUE(packer::ReadTerrainBlockLine("lod 0 0 0 0 100 0 80", &source, &problem)) << problem;
  const packer::TerrainBlockData data = packer::WriteTerrainBlock(source);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same written block is used for every case. Load copies it into a new resource, so damage
    // does not carry over.
    PCRenderTerrain* terrain = Load(data, c.damage);
    EXPECT_FALSE(terrain->IsResolved());
    EXPECT_EQ(terrain->GetVertexBuffer(0), nullptr) << "no declaration is asked of the device";
  }
  // The device stays up and the sound block beside them draws.
  PCRenderTerrain* sound = Load(data);
  ASSERT_TRUE(sound->IsResolved());
  SeeNodes(*sound, PCTerrainNodeView::kVisible, false);
  EXPECT_GT(PCRenderTerrain::BuildViewDrawables(sound, view_).drawables, 0u);
  // The recorded device counts the calls it rejects. Zero means that no bad declaration got as far
  // as the device.
  EXPECT_EQ(device_->GetManager()->GetDeviceErrors(), 0u);
}

TEST_F(PCRenderTerrainTest, AGroupFlaggedTwoAndFourHasNoPassAndItsBatchesReachNoList) {
  // Flag 0x2 limits a group to the shadow passes and 0x4 takes those away, so together they leave
  // a mask of 0. The second group has 0x2 alone for comparison.
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(SmallSource({0x2 | 0x4, 0x2})));
  ASSERT_TRUE(terrain->IsResolved());
  EXPECT_EQ(terrain->GetGroups()[0].passMask, 0u);
  EXPECT_EQ(terrain->GetGroups()[1].passMask, PCRenderTerrain::kShadowCasterPasses);
  SeeNodes(*terrain, PCTerrainNodeView::kVisible, false);
  PCRenderTerrain::BuildViewDrawables(terrain, view_);
  // Only the shadow-only group draws, in the shadow pass alone.
  ASSERT_FALSE(scene_.added.empty());
  for (const TerrainPassLog::Added& added : scene_.added) {
    // A drawable's passes are those that both the material and the group allow, so the material's
    // other passes are gone.
    EXPECT_EQ(added.mask, paving_->GetFullPassMask() & PCRenderTerrain::kShadowCasterPasses);
    EXPECT_EQ(static_cast<const TerrainBlockGroup*>(added.drawable->group), &terrain->GetGroups()[1]);
  }
}

TEST_F(PCRenderTerrainTest, BatchesOfOneRunShareADrawableAndTheGatheredPassesGetOneMore) {
  packer::TerrainBlockSource source = SmallSource({0});
  // Same group and same node as the first quad, so both batches get the same key and can be merged
  // into one run.
  ASSERT_TRUE(packer::AddTerrainQuad(source, 0, {20, 20, 30, 30, 0}, 0));
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
  ASSERT_TRUE(terrain->IsResolved());
  SeeNodes(*terrain, PCTerrainNodeView::kVisible | PCTerrainNodeView::kNear, false);
  const PCTerrainViewCounts counts = PCRenderTerrain::BuildViewDrawables(terrain, view_);
  // 0xBEBB is the pass mask of a group without flags, as the quay's paving shows.
  const uint32_t passes = paving_->GetFullPassMask() & 0xBEBB;
  // 0x80C1 is bits 0, 6, 7 and 15. Passes from this set are gathered into one extra drawable for
  // the run. Bit 6 is not in 0xBEBB, so here at most 0, 7 and 15 remain.
  const uint32_t gathered = passes & 0x80C1;
  // The first drawable exists when the run has a pass outside the gathered set. Otherwise the
  // gathered one stands alone.
  ASSERT_EQ(counts.drawables, (passes & ~0x80C1u) != 0 ? 2u : 1u);
  ASSERT_EQ(scene_.added.size(), counts.drawables);
  for (const TerrainPassLog::Added& added : scene_.added) {
    EXPECT_EQ(added.drawable->batchCount, 2u);  // both quads of the node
    EXPECT_TRUE(added.near);
    EXPECT_EQ(added.drawable->cullFlags, 4u);
    EXPECT_EQ(added.drawable->lodWeight, 1.0f);
    EXPECT_EQ(added.drawable->terrain, &terrain->GetBuffers());
  }
  // The gathered drawable is added after the other, which is why the last entry is compared.
  EXPECT_EQ(scene_.added.back().mask, gathered);
  // Splitting the passes over two drawables must not lose one of them.
  EXPECT_EQ(AddedMask(), passes);
}

TEST_F(PCRenderTerrainTest, ALodWeightOfAHalfSortsEveryPassAndAWeightOfOneOnlyTheSortedPasses) {
  packer::TerrainBlockSource source = SmallSource({0});
  // This batch gets level 1, which reads the first weight. The quad added next stays at level 0,
  // which needs no weight and counts as 1.
  source.nodes[0].batches[0].lodLevel = 1;
  ASSERT_TRUE(packer::AddTerrainQuad(source, 0, {20, 20, 30, 30, 0}, 0));  // level 0
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
  SeeNodes(*terrain, PCTerrainNodeView::kVisible, false);
  const float weights[] = {0.5f};
  view_.lodWeights = weights;
  view_.lodWeightCount = 1;
  // 0x8 is pass 3. It is the one pass that has to be sorted for a drawable of full weight.
  view_.sortedPassMask = 0x8;
  // The row picks out z, so a point's depth is its z plus the offset of 2.
  view_.cameraRow = {0.0f, 0.0f, 1.0f, 0.0f};
  view_.cameraOffset = 2.0f;
  view_.farDistance = 100.0f;
  const PCTerrainViewCounts counts = PCRenderTerrain::BuildViewDrawables(terrain, view_);
  const uint32_t fading = paving_->GetFadePassMask() & 0xBEBB;
  const uint32_t full = paving_->GetFullPassMask() & 0xBEBB;
  for (const TerrainPassLog::Added& added : scene_.added) {
    if (added.drawable->lodWeight == 0.5f) {
      // Below a weight of 1 the material's fade passes apply in place of its full ones.
      EXPECT_EQ(added.mask, fading);  // all of its passes
      // The depth is 0 for the quad, plus the camera offset of 2, plus the far distance of 100: a
      // sort value of 102.
      EXPECT_FLOAT_EQ(added.drawable->sortValue, 0.0f + 2.0f + 100.0f);
    }
  }
  // The fading batch always gives one sorted drawable. The full one adds a second when its
  // material has pass 3.
  EXPECT_EQ(counts.sortedDrawables, (full & 0x8) != 0 ? 2u : 1u);
  // Past the view's weights a level weighs 0 and draws nothing.
  scene_.added.clear();
  view_.lodWeightCount = 0;
  const PCTerrainViewCounts none = PCRenderTerrain::BuildViewDrawables(terrain, view_);
  for (const TerrainPassLog::Added& added : scene_.added) EXPECT_EQ(added.drawable->lodWeight, 1.0f);
  // The fading batch is gone, so what remains is the sorted pass of the full one, if it has it.
  EXPECT_EQ(none.sortedDrawables, (full & 0x8) != 0 ? 1u : 0u);
}

TEST_F(PCRenderTerrainTest, AMirroredViewMatrixGivesEveryDrawableCullValueTwo) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(SmallSource({0, 0})));
  SeeNodes(*terrain, PCTerrainNodeView::kVisible, false);
  struct Case {
    float xScale;
    float passListScale;
    uint32_t cull;
  };
  // The view matrix and the pass list can each mirror. The cull value changes from 4 to 6 when one
  // of them does, and two mirrorings cancel: -1 and -1 give 4 again.
  for (const Case& c : {Case{1, 1, 4}, Case{-1, 1, 6}, Case{-1, -1, 4}, Case{1, -1, 6}}) {
    // The log is emptied for each case, or the drawables of the case before would be checked
    // against the new value.
    scene_.added.clear();
    view_.viewMatrix.SetIdentity();
    view_.viewMatrix.m[0][0] = c.xScale;
    view_.passListScale = c.passListScale;
    PCRenderTerrain::BuildViewDrawables(terrain, view_);
    ASSERT_FALSE(scene_.added.empty());
    for (const TerrainPassLog::Added& added : scene_.added) EXPECT_EQ(added.drawable->cullFlags, c.cull);
  }
}

TEST_F(PCRenderTerrainTest, ReflectionViewsLeaveOutGroupsFlaggedForThem) {
  // Group 0 has 0x100 and is left out of reflections. Group 1 has 0x200 and is left out of the
  // other views. Each walk therefore keeps exactly one group.
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(SmallSource({0x100, 0x200})));
  SeeNodes(*terrain, PCTerrainNodeView::kVisible, false);
  for (const bool reflection : {false, true}) {
    scene_.added.clear();
    view_.passListFlags = reflection ? PCTerrainView::kReflectionFlag : 0;
    PCRenderTerrain::BuildViewDrawables(terrain, view_);
    ASSERT_FALSE(scene_.added.empty());
    const TerrainBlockGroup* kept = &terrain->GetGroups()[reflection ? 1 : 0];
    for (const TerrainPassLog::Added& added : scene_.added) EXPECT_EQ(added.drawable->group, kept);
  }
}

// Capturing collects triangles on the processor side for the groups that would be seen.
// Shadow-only groups and groups past the limit must be left out, just as they are when the node
// draws.
TEST_F(PCRenderTerrainTest, ACapturedNodeGivesTheTrianglesOfItsDrawnGroupsInTheInstancesWorld) {
  struct Case {
    const char* name;
    std::vector<uint16_t> groupFlags;
    bool limitOne;
    uint32_t groupsCaptured;
  };
  const Case cases[] = {{"one group", {0}, false, 1},
                        {"two groups", {0, 0}, false, 2},
                        {"a shadow-only group", {0, TerrainBlockGroup::kShadowCasterOnly}, false, 1},
                        {"a group past the limit", {0, 0}, true, 1}};
  size_t oneGroup = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    packer::TerrainBlockSource source = SmallSource(c.groupFlags);
    if (c.limitOne) source.layer = {true, 1, 0};
    PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
    ASSERT_TRUE(terrain->IsResolved());
    IRenderTerrainInstance* instance = device_->CreateRenderTerrainInstance(terrain);
    ASSERT_NE(instance, nullptr);
    // The quad lies in front of the capture's camera only once the instance moves it there.
    Matrix world;
    world.SetIdentity();
    // Row 3 holds the translation, so the quad moves from z = 0 to z = 50, between the near
    // distance of 1 and the far distance of 1000. Left at 0, it would lie before the near plane.
    world.m[3][2] = 50.0f;
    instance->SetMatrix(&world);
    Matrix camera;
    camera.SetIdentity();
    auto* captured = new CapturedModel;  // deleted by its Release
    CapturedModel& model = *captured;
    model.SetProjection(camera, 1.5f, 1.0f, 1000.0f, 0);
    instance->CaptureNode(&model, terrain->GetNodeArray());
    // The first case sets the measure, so it has to stay the one with a single group. The others
    // are compared with multiples of it, whatever number of vertices a captured quad gives.
    if (oneGroup == 0) oneGroup = model.GetVertices().size();
    ASSERT_GT(oneGroup, 0u);
    EXPECT_EQ(model.GetVertices().size(), c.groupsCaptured * oneGroup);
    instance->CaptureNode(&model, nullptr);  // no node: nothing more
    EXPECT_EQ(model.GetVertices().size(), c.groupsCaptured * oneGroup);
    captured->Release();
    // The instance is released in each round, before TearDown releases the terrain it was made
    // from.
    instance->Release();
  }
  EXPECT_EQ(device_->CreateRenderTerrainInstance(nullptr), nullptr);
}

// This path skips the drawables and the device's buffers: it prepares each batch's material for
// the pass and draws straight from the block's memory. The test compares the recorded calls with
// the block's own records.
TEST_F(PCRenderTerrainTest, ANodesBatchesDrawAtOnceFromTheBlockEachAfterItsMaterialPreparesThePass) {
  struct Case {
    const char* name;
    std::vector<uint16_t> groupFlags;
    bool limitOne;
    std::vector<uint32_t> drawnGroups;
  };
  const Case cases[] = {{"one group", {0}, false, {0}},
                        {"two groups", {0, 0}, false, {0, 1}},
                        {"a shadow-only group", {TerrainBlockGroup::kShadowCasterOnly, 0}, false, {1}},
                        {"a group past the limit", {0, 0}, true, {0}}};
  d3d::Device9* d3d9 = device_->GetManager()->GetDevice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    packer::TerrainBlockSource source = SmallSource(c.groupFlags);
    if (c.limitOne) source.layer = {true, 1, 0};
    PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
    ASSERT_TRUE(terrain->IsResolved());
    const TerrainHeader& header = *terrain->GetHeader();
    // Read through the header's offsets, the same data that the draws are expected to hand over.
    const auto* records = TerrainAt<const TerrainVertexBufferRecord>(&header, header.vertexBuffers);
    const auto* indices = TerrainAt<const uint16_t>(&header, header.indices);
    uint32_t batchCount = 0;
    const TerrainBatch* batches = terrain->GetBatches(0, &batchCount);
    // One batch per group in the same order, so an entry of drawnGroups also serves as the batch's
    // index below.
    ASSERT_EQ(batchCount, c.groupFlags.size());

    // Loading has made device calls of its own. Clearing them leaves only the calls of this draw.
    d3d9->ClearCalls();
    const uint32_t drawn = terrain->DrawNodeBatches(1, view_, terrain->GetNodeArray());
    std::vector<d3d::CallRecord9> draws;
    // The number of calls stands for "not found yet". If no shader is ever set, firstShader stays
    // at the end and the comparison with the first draw fails.
    size_t firstShader = d3d9->GetCalls().size();
    size_t firstDraw = firstShader;
    for (size_t i = 0; i < d3d9->GetCalls().size(); ++i) {
      const d3d::CallRecord9& call = d3d9->GetCalls()[i];
      if (call.call == d3d::Call9::SetPixelShader && firstShader == d3d9->GetCalls().size()) firstShader = i;
      if (call.call != d3d::Call9::DrawIndexedPrimitiveUP) continue;
      if (draws.empty()) firstDraw = i;
      draws.push_back(call);
    }
    ASSERT_EQ(draws.size(), c.drawnGroups.size());
    EXPECT_LT(firstShader, firstDraw) << "the material prepares the pass before the first draw";
    EXPECT_NE(d3d9->GetVertexDeclaration(), nullptr) << "the pass's declaration is applied";
    EXPECT_EQ(d3d9->CountCalls(d3d::Call9::DrawIndexedPrimitive), 0u) << "no buffer draw";
    uint32_t triangles = 0;
    for (size_t i = 0; i < draws.size(); ++i) {
      const TerrainBatch& batch = batches[c.drawnGroups[i]];
      EXPECT_EQ(draws[i].a, d3d::kPrimitive9TriangleList);
      // The recorded count is in primitives: a quad's 6 indices make 2 triangles.
      EXPECT_EQ(draws[i].b, batch.indexCount / 3u);
      // The vertex count handed over is that of the whole buffer in the block, not the number of
      // vertices that the batch uses.
      EXPECT_EQ(draws[i].c, records[terrain->GetGroups()[batch.group].vertexBuffer].vertexCount);
      triangles += draws[i].b;
    }
    // The return value is the total over the batches, for example 4 for two groups of one quad
    // each.
    EXPECT_EQ(drawn, triangles);
    // The last draw read its batch's indices and its buffer's vertices from the data block.
    const TerrainBatch& last = batches[c.drawnGroups.back()];
    const TerrainVertexBufferRecord& record = records[terrain->GetGroups()[last.group].vertexBuffer];
    const std::vector<uint32_t>& userIndices = d3d9->GetLastUserIndices();
    ASSERT_EQ(userIndices.size(), last.indexCount);
    // The indices must start at the batch's own first index. With two groups the second batch
    // starts at 6, so a draw from the start of the data would fail here.
    for (uint32_t i = 0; i < last.indexCount; ++i) EXPECT_EQ(userIndices[i], indices[last.firstIndex + i]) << i;
    const std::vector<uint8_t>& userVertices = d3d9->GetLastUserVertices();
    ASSERT_FALSE(userVertices.empty());
    // The byte count divided by the vertex count is the stride, so a remainder would mean that a
    // vertex was cut short.
    EXPECT_EQ(userVertices.size() % record.vertexCount, 0u);
    EXPECT_EQ(std::memcmp(userVertices.data(), TerrainAt<const uint8_t>(&header, record.data), userVertices.size()),
              0);
  }
}

// The node is passed as a bare pointer, so the call has to check that it is the start of a node in
// this terrain's array before reading from it.
TEST_F(PCRenderTerrainTest, ANodeDrawsNothingInAPassWithoutASetUpOrForAPointerThatIsNoNodeAndOnlyPreparesWhenLost) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(SmallSource({0})));
  ASSERT_TRUE(terrain->IsResolved());
  d3d::Device9* d3d9 = device_->GetManager()->GetDevice();
  const auto* node = static_cast<const uint8_t*>(terrain->GetNodeArray());
  struct Case {
    const char* name;
    uint32_t pass;
    const void* node;
  };
  // The pointers are made from the real array: 4 bytes in is not a node's start, and one node
  // length past the end or before the start lies outside it.
  const Case cases[] = {{"a pass with no material set-up", 0, node},
                        {"no node", 1, nullptr},
                        {"inside a node", 1, node + 4},
                        {"past the node array", 1, node + kTerrainNodeBytes * terrain->GetNodeCount()},
                        {"before the node array", 1, node - kTerrainNodeBytes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d3d9->ClearCalls();
    EXPECT_EQ(terrain->DrawNodeBatches(c.pass, view_, c.node), 0u);
    EXPECT_EQ(d3d9->CountCalls(d3d::Call9::DrawIndexedPrimitiveUP), 0u);
  }
  // The same terrain and view draw with a valid node and pass, which shows that the zeros above
  // came from the arguments.
  EXPECT_GT(terrain->DrawNodeBatches(1, view_, node), 0u);
  // Losing the device stops the draw call but not the material's set-up, so the count of shader
  // calls still rises.
  GetPCDeviceManager()->MarkLost();
  d3d9->ClearCalls();
  EXPECT_EQ(terrain->DrawNodeBatches(10, view_, node), 0u);
  EXPECT_GT(d3d9->CountCalls(d3d::Call9::SetPixelShader), 0u) << "the material still prepares";
  EXPECT_EQ(d3d9->CountCalls(d3d::Call9::DrawIndexedPrimitiveUP), 0u) << "a lost device draws nothing";
}

TEST_F(PCRenderTerrainTest, ANodeDrawsInTheNearSliceWhenTheViewMarksItNearAndWithTheViewsWinding) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(SmallSource({0})));
  ASSERT_TRUE(terrain->IsResolved());
  d3d::Device9* d3d9 = device_->GetManager()->GetDevice();
  PCStateManager* states = device_->GetManager()->GetStateManager();
  states->SetDepthRange(0.0f, 1.0f);
  // With the partition on, the depth range is divided: ordinary geometry gets 0 to 0.98 and the
  // near layer 0.98 to 1.
  states->SetDepthPartition(true);
  states->SetNearLayer(false);
  states->ApplyViewport(true);  // as a scene does when its passes start
  struct Step {
    uint32_t flags;
    float minimum, maximum;
  };
  // The third step repeats the first. It shows that an ordinary node puts the range back after a
  // near one and does not inherit its slice.
  for (const Step step : {Step{PCTerrainNodeView::kVisible, 0.0f, 0.98f},
                          Step{PCTerrainNodeView::kVisible | PCTerrainNodeView::kNear, 0.98f, 1.0f},
                          Step{PCTerrainNodeView::kVisible, 0.0f, 0.98f}}) {
    SeeNodes(*terrain, step.flags, false);
    EXPECT_GT(terrain->DrawNodeBatches(1, view_, terrain->GetNodeArray()), 0u);
    EXPECT_FLOAT_EQ(d3d9->GetViewport().minZ, step.minimum);
    EXPECT_FLOAT_EQ(d3d9->GetViewport().maxZ, step.maximum);
  }
  // The depth slices play no part in the winding check that follows, so the partition is turned
  // off again.
  states->SetDepthPartition(false);
  // A mirrored view turns the cull mode the material sets.
  terrain->DrawNodeBatches(1, view_, terrain->GetNodeArray());
  const uint32_t plain = d3d9->GetRenderState(d3d::kRenderState9CullMode);
  // A negative x scale reverses the winding on screen. The cull mode has to turn with it, or the
  // front faces would be dropped.
  view_.viewMatrix.m[0][0] = -1.0f;
  terrain->DrawNodeBatches(1, view_, terrain->GetNodeArray());
  EXPECT_NE(d3d9->GetRenderState(d3d::kRenderState9CullMode), plain);
}

// Draw does not build anything itself: inside a scene it queues a request, and
// BuildQueuedTerrainDraws turns the queue into drawables later. The test follows a draw through
// each of these states.
TEST_F(PCRenderTerrainTest, ALitDrawQueuedInASceneBecomesDrawablesBeforeTheFrameDraws) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(SmallSource({0})));
  ASSERT_TRUE(terrain->IsResolved());
  IRenderTerrainInstance* instance = device_->CreateRenderTerrainInstance(terrain);
  ASSERT_NE(instance, nullptr);
  // The first word holds the passes. The zeros after it leave out the optional inputs, such as
  // node flags and LOD weights.
  const TerrainDrawArgs args{{kAllPasses, 0, 0, 0, 0, 0, 0}};
  instance->Draw(args);
  device_->BuildQueuedTerrainDraws();
  EXPECT_EQ(device_->GetCounts().terrainDrawables, 0u) << "outside a scene nothing is queued";

  SceneViewDesc view{};
  view.nearDistance = 1.0f;
  view.farDistance = 100.0f;
  view.fieldOfView = 1.0f;
  view.aspect = 16.0f / 9.0f;
  view.camera.SetIdentity();
  view.passMask = kAllPasses;
  // From here until EndScene there is a scene for a draw to be queued in.
  ASSERT_NE(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  instance->Draw(args);
  instance->Draw(TerrainDrawArgs{{0, 0, 0, 0, 0, 0, 0}});  // a draw of no passes makes nothing
  ASSERT_TRUE(device_->EndScene());
  device_->BuildQueuedTerrainDraws();
  EXPECT_GT(device_->GetCounts().terrainDrawables, 0u);
  const uint64_t made = device_->GetCounts().terrainDrawables;
  // The second call must find an empty queue, or every draw would be made twice and the count
  // would rise.
  device_->BuildQueuedTerrainDraws();
  EXPECT_EQ(device_->GetCounts().terrainDrawables, made) << "the list is walked once";
  instance->Release();
}

// Checks how a queued request is turned into the per-node view: light bits, cascade bits,
// visibility and the camera row. It calls MakeTerrainRequestView directly and builds no drawables.
TEST_F(PCRenderTerrainTest, ARequestsViewSeesEveryNodeLitByItsOwnMaskOrByEveryLightOfTheDraw) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(test::QuayTerrainSource()));
  ASSERT_EQ(terrain->GetNodeCount(), 4u);
  LightFrameRecord records[14];
  PCTerrainDrawRequest request;
  request.terrain = terrain;
  request.lightCount = 14;
  for (uint32_t i = 0; i < request.lightCount; ++i) request.lights[i] = &records[i];
  request.lights[3] = nullptr;  // another back end's light keeps its place but lights nothing
  // Node 0 names lights 1 and 13 (bit 1 of its second word); node 2's mask is not its own.
  std::vector<uint16_t> masks(4 * TerrainDrawArgs::kNodeLightWords, 0);
  masks[0] = TerrainDrawArgs::kOwnMaskBit | 0x2;
  // The first word reaches lights 0 to 11, so light 13 is bit 13 - 12 = 1 of the second.
  masks[1] = 0x2;
  // Names light 0 but without the own-mask bit, so the word is ignored and the node is lit by all.
  masks[2 * TerrainDrawArgs::kNodeLightWords] = 0x1;
  request.nodeLightMasks = masks.data();
  // Four bits per node are kept. The 0x18 of node 2 becomes 0x8, because bit 4 lies past the
  // fourth cascade.
  const uint32_t cascades[4] = {0x3, 0, 0x18, 0};
  request.nodeShadowViews = cascades;
  request.transform.SetIdentity();
  request.transform.m[3][2] = 5.0f;
  Matrix camera;
  camera.SetIdentity();
  camera.m[3][2] = -2.0f;

  PCTerrainNodeView nodes[4];
  PCTerrainViewLight lights[14];
  // The far distance of 0 is what sets noFarDistance in the result.
  const PCTerrainView view = MakeTerrainRequestView(request, camera, 0.0f, nodes, lights, nullptr);
  EXPECT_EQ(view.nodeCount, 4u);
  EXPECT_EQ(view.lightCount, 14u);
  EXPECT_EQ(view.lights[13].record, &records[13]);
  // Fourteen lights give 0x3FFF. Without the missing light 3 that leaves 0x3FF7. The other lights
  // keep their bit positions.
  const uint64_t everyLight = ((uint64_t{1} << 14) - 1) & ~uint64_t{1 << 3};
  const uint64_t expected[4] = {(1u << 1) | (1u << 13), everyLight, everyLight, everyLight};
  for (uint32_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(nodes[n].flags, PCTerrainNodeView::kVisible);
    EXPECT_EQ(nodes[n].lightMasks[0], expected[n]);
    EXPECT_EQ(nodes[n].lightMasks[1], 0u);
    EXPECT_EQ(nodes[n].splitWord >> PCTerrainNodeView::kSplitShift, cascades[n] & 0xF) << "four cascades kept";
  }
  EXPECT_TRUE(view.noFarDistance) << "a camera of no far distance";
  // Depth along the camera's forward axis of a point the transform placed 5 ahead of the
  // origin, seen from 2 behind it: 7 + the point's own z.
  EXPECT_FLOAT_EQ(view.cameraRow.z, 1.0f);
  EXPECT_FLOAT_EQ(view.cameraOffset, 7.0f);
}

// Adds one spot light to the view. The record and the view's light are members, so they outlive
// every walk that stores a pointer to them.
class PCRenderTerrainLightsTest : public PCRenderTerrainTest {
 protected:
  void SetUp() override {
    // Runs first, since it makes the device that the light manager is taken from.
    PCRenderTerrainTest::SetUp();
    record_.kind = LightKind::Spot;
    light_.record = &record_;
    view_.lights = &light_;
    view_.lightCount = 1;
    view_.lightManager = &device_->GetLightManager();
  }
  LightFrameRecord record_;
  PCTerrainViewLight light_;
};

TEST_F(PCRenderTerrainLightsTest, ANodeOutsideTheViewThatALightReachesStillCastsItsShadow) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(test::QuayTerrainSource()));
  // With no flags the nodes are not visible. The light bit alone gets them into the walk, and then
  // for casting only.
  SeeNodes(*terrain, 0, true);  // nothing visible, every node lit
  const PCTerrainViewCounts counts = PCRenderTerrain::BuildViewDrawables(terrain, view_);
  EXPECT_TRUE(scene_.added.empty());
  ASSERT_NE(paving_->GetFullPassMask() & PCRenderTerrain::kShadowCasterPasses, 0u);
  // The paving of nodes 1 and 2 casts, as one run of one key; the kerb (group 1) casts no
  // shadow and the layer is past the limit.
  EXPECT_EQ(counts.casterDrawables, 1u);
  EXPECT_TRUE(record_.hasCasters);
  ASSERT_EQ(record_.casters[0].count, 1u);
  // All eight paving quads of the quay are in the one drawable, although they come from two nodes.
  EXPECT_EQ(static_cast<PCTerrainDrawable*>(record_.casters[0].head->drawable)->batchCount, 8u);
  // Without lights reaching them the nodes add nothing.
  SeeNodes(*terrain, 0, false);
  // Emptied by hand, because the record keeps its casters from one walk to the next.
  record_.casters[0] = {};
  EXPECT_EQ(PCRenderTerrain::BuildViewDrawables(terrain, view_).casterDrawables, 0u);
  // A camera without a far distance considers no lights.
  SeeNodes(*terrain, 0, true);
  // The nodes are still lit, so the zero below comes from the missing far distance.
  view_.noFarDistance = true;
  EXPECT_EQ(PCRenderTerrain::BuildViewDrawables(terrain, view_).casterDrawables, 0u);
}

TEST_F(PCRenderTerrainLightsTest, LitNodesShareOneLightSet) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(test::QuayTerrainSource()));
  SeeNodes(*terrain, PCTerrainNodeView::kVisible, true);
  const PCTerrainViewCounts counts = PCRenderTerrain::BuildViewDrawables(terrain, view_);
  // All four nodes have the same light mask, so one set serves them all and no copy is made per
  // node.
  EXPECT_EQ(counts.lightSets, 1u);
  ASSERT_FALSE(scene_.added.empty());
  const LightSet* set = scene_.added.front().drawable->lightSet;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->count, 1u);
  EXPECT_EQ(set->Records()[0], &record_);
  // The mark tells the rest of the frame that a drawable refers to this record.
  EXPECT_TRUE(record_.usedByLightSet);
  EXPECT_EQ(counts.lightDrawables, 0u) << "no light has pass lists of its own";
}

/// The batches of a light's shadow-pass list.
uint32_t ShadowPassBatches(const PassDrawableLists& lists) {
  uint32_t batches = 0;
  // Walks the linked nodes of the shadow pass. The cast holds because the tests here put nothing
  // but terrain drawables in these lists.
  for (const PassNode* node = lists.BucketOf(kShadowCasterPassId).head; node != nullptr;
       node = node->next) {
    batches += static_cast<const PCTerrainDrawable*>(node->drawable)->batchCount;
  }
  return batches;
}

TEST_F(PCRenderTerrainLightsTest, ANodeReachesOnlyThePassListsOfItsOwnLights) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(test::QuayTerrainSource()));
  // Makes the nodes visible and clears their light masks, which are then set one by one.
  SeeNodes(*terrain, PCTerrainNodeView::kVisible, false);
  // Node 1 is lit by light 0, node 2 by both, node 3 (the kerb, which casts no shadow) by 1,
  // and the root, whose subtree they are, by both.
  nodes_[0].lightMasks[0] = 0x3;
  nodes_[1].lightMasks[0] = 0x1;
  nodes_[2].lightMasks[0] = 0x3;
  nodes_[3].lightMasks[0] = 0x2;
  // Counts a node's batches of group 0. The kerb and the layer are other groups, which cast
  // nothing here, so this is the number a light should receive.
  auto pavingBatches = [&](uint32_t node) {
    uint32_t count = 0;
    const TerrainBatch* batches = terrain->GetBatches(node, &count);
    uint32_t paving = 0;
    for (uint32_t b = 0; b < count; ++b) paving += batches[b].group == 0 ? 1u : 0u;
    return paving;
  };
  ASSERT_GT(pavingBatches(1), 0u);
  ASSERT_GT(pavingBatches(2), 0u);
  // Light sets keep their records in 32-bit words: the records live on the heap.
  std::vector<LightFrameRecord> records(2);
  PCTerrainViewLight lights[2];
  for (uint32_t i = 0; i < 2; ++i) {
    records[i].kind = LightKind::Spot;
    lights[i].record = &records[i];
    // Having its own pass lists changes where a light's casters go, which the last part of the
    // test turns around.
    lights[i].passLists = device_->MakeLightPassLists(records[i], kAllPasses);
    ASSERT_NE(lights[i].passLists, nullptr);
  }
  view_.lights = lights;
  view_.lightCount = 2;
  // Says which passes may go into the lights' lists. It comes from the device, so the view and the
  // lists made above agree.
  view_.lightPassMask = device_->GetLightPassMask();
  const PCTerrainViewCounts counts = PCRenderTerrain::BuildViewDrawables(terrain, view_);
  EXPECT_EQ(counts.lightDrawables, 2u) << "one run per light";
  // Light 0 reaches nodes 1 and 2, so it gets the sum of both. The root is lit as well but adds no
  // paving of its own.
  EXPECT_EQ(ShadowPassBatches(*lights[0].passLists), pavingBatches(1) + pavingBatches(2));
  EXPECT_EQ(ShadowPassBatches(*lights[1].passLists), pavingBatches(2)) << "node 1 is not light 1's";
  // Their casters come through their pass lists alone: drawn once, and still counted as casters.
  EXPECT_EQ(counts.casterDrawables, 0u);
  for (const LightFrameRecord& record : records) {
    EXPECT_EQ(record.casters[0].count, 0u);
    EXPECT_TRUE(record.hasCasters);
  }

  // A light without pass lists of its own keeps its casters in its caster list.
  lights[1].passLists = nullptr;
  const PCTerrainViewCounts second = PCRenderTerrain::BuildViewDrawables(terrain, view_);
  // Light 0 still has its lists and gives the one light drawable. Light 1 falls back to its caster
  // list and gives the one caster.
  EXPECT_EQ(second.lightDrawables, 1u);
  EXPECT_EQ(second.casterDrawables, 1u);
  EXPECT_EQ(records[0].casters[0].count, 0u);
  ASSERT_EQ(records[1].casters[0].count, 1u);
  EXPECT_EQ(static_cast<PCTerrainDrawable*>(records[1].casters[0].head->drawable)->batchCount, pavingBatches(2));
}

// Sends three requests for the same terrain and light through BuildTerrainDrawRequests: an
// ordinary draw, a draw for the shadow pass alone and a distant draw. The pass word and the flags
// are the only things that change between them.
TEST_F(PCRenderTerrainTest, ADrawForTheShadowPassAloneFeedsOnlyItsLightsAndADistantDrawCastsNoShadow) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(test::QuayTerrainSource()));
  SceneViewDesc desc{};
  desc.nearDistance = 1.0f;
  desc.farDistance = 100.0f;
  desc.fieldOfView = 1.0f;
  desc.aspect = 16.0f / 9.0f;
  desc.camera.SetIdentity();
  desc.passMask = kAllPasses;
  // The request names this scene, so it must be open while the requests are built.
  IRenderScene* scene = device_->BeginScene(&desc, nullptr, nullptr, 0, 0, 0);
  ASSERT_NE(scene, nullptr);
  auto record = std::make_unique<LightFrameRecord>();  // light sets keep it in a 32-bit word
  LightFrameRecord& spot = *record;
  spot.kind = LightKind::Spot;
  PCTerrainDrawRequest request;
  request.terrain = terrain;
  request.scene = scene;
  request.lightCount = 1;
  request.lights[0] = &spot;
  request.transform.SetIdentity();

  // An ordinary draw feeds both the view and the light, and its counts are the measure for the two
  // that follow.
  request.passWord = kAllPasses;
  const PCTerrainViewCounts seen = BuildTerrainDrawRequests(*device_, &request);
  EXPECT_GT(seen.drawables + seen.sortedDrawables, 0u);
  ASSERT_NE(spot.passLists, nullptr) << "the light of the draw takes its own pass lists";
  EXPECT_EQ(seen.lightDrawables, 1u);
  const uint32_t batches = ShadowPassBatches(*spot.passLists);
  EXPECT_GT(batches, 0u);

  // The front's draw of an instance that only a light brings into the view.
  request.passWord = PCRenderTerrain::kShadowCasterPasses;
  const PCTerrainViewCounts shadowed = BuildTerrainDrawRequests(*device_, &request);
  EXPECT_EQ(shadowed.drawables + shadowed.sortedDrawables, 0u) << "the view sees none of its nodes";
  EXPECT_EQ(shadowed.lightDrawables, 1u);
  // The light's lists belong to the record and keep growing: the same batches were added a second
  // time, hence twice the count.
  EXPECT_EQ(ShadowPassBatches(*spot.passLists), 2 * batches);
  EXPECT_TRUE(spot.hasCasters);

  // A distant instance casts no shadow, through either list.
  request.passWord = kAllPasses;
  request.flags = TerrainDrawArgs::kDistant;
  const PCTerrainViewCounts distant = BuildTerrainDrawRequests(*device_, &request);
  // Being distant takes away the shadow and nothing else, so the view gets as many drawables as
  // from the first request.
  EXPECT_EQ(distant.drawables + distant.sortedDrawables, seen.drawables + seen.sortedDrawables);
  EXPECT_EQ(distant.lightDrawables + distant.casterDrawables, 0u);
  EXPECT_EQ(spot.casters[0].count, 0u);
  ASSERT_TRUE(device_->EndScene());
  // The scene draws while the record its drawables' light sets name is alive.
  device_->EndFrame();
  // The record is gone when the test returns, before TearDown runs, so the frame had to end above.
  // A new one is opened because TearDown ends a frame.
  device_->BeginFrame(1.0f / 30.0f);
}

TEST_F(PCRenderTerrainTest, EntriesPastTheWorkListsCapacityAreDroppedAndCounted) {
  packer::TerrainBlockSource source = SmallSource({0});
  const packer::TerrainBatchSource batch = source.nodes[0].batches[0];
  // Two nodes give 2 * 40000 = 80000 entries, more than one work list holds.
  constexpr uint32_t kPerNode = 40000;
  source.nodes[0].children = 1;
  source.nodes[0].batches.assign(kPerNode, batch);
  // push_back accepts an element of the vector itself, even if it has to move the storage. The
  // copy brings the 40000 batches along.
  source.nodes.push_back(source.nodes[0]);
  // The copy also took over the child count of 1. Left as it is, it would name a child past the
  // last node.
  source.nodes[1].children = 0;
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
  ASSERT_TRUE(terrain->IsResolved());
  SeeNodes(*terrain, PCTerrainNodeView::kVisible, false);
  const PCTerrainViewCounts counts = PCRenderTerrain::BuildViewDrawables(terrain, view_);
  EXPECT_EQ(counts.droppedEntries, 2 * kPerNode - PCTerrainWorkList::kCapacity);
  // The shared work lists keep a running total, which may include drops from other walks, so it is
  // compared as a lower bound.
  EXPECT_GE(GetTerrainWorkLists().GetDropped(), counts.droppedEntries);
  ASSERT_FALSE(scene_.added.empty());
  uint32_t batches = 0;
  for (const TerrainPassLog::Added& added : scene_.added) {
    // The gathered passes repeat the batches of the run in an extra drawable. Leaving those out
    // counts every batch once.
    if ((added.mask & 0x80C1) == 0) batches += added.drawable->batchCount;
  }
  // What was kept and what was dropped add up to the 80000 entries: the lists are filled to the
  // end before anything is lost.
  EXPECT_EQ(batches, PCTerrainWorkList::kCapacity);
}

TEST_F(PCRenderTerrainTest, TheDrawsNodeFlagsCullAndMarkNearNodesAndItsWeightsDrawLevelOne) {
  // A root over three leaves, each drawing a quad; the last draws a second quad at level 1.
  packer::TerrainBlockSource source;
  std::string problem;
  // A quad belongs to the node line before it. The root has three children and no quad, so quads 0
  // and 1 belong to nodes 1 and 2, and quads 2 and 3 to node 3.
  for (const char* line : {"material 9600", "buffer", "group 0 0", "node 0 0 0 100 100 10 3", "node 0 0 0 10 10 10 0",
                           "quad 0 0 0 10 10 0", "node 20 0 0 10 10 10 0", "quad 0 20 0 30 10 0",
                           "node 40 0 0 10 10 10 0", "quad 0 40 0 50 10 0", "quad 0 40 20 50 30 0"}) {
    ASSERT_TRUE(packer::ReadTerrainBlockLine(line, &source, &problem)) << problem;
  }
  source.nodes[3].batches[1].lodLevel = 1;
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
  ASSERT_EQ(terrain->GetNodeCount(), 4u);
  constexpr uint32_t kQuadIndices = 6;
  // Each quad takes 6 indices in the order written, so a batch is known by its first index: 0 for
  // the culled node, 6 for the near one and 3 * 6 = 18 for the level 1 quad.
  constexpr uint32_t kCulledFirst = 0, kNearFirst = kQuadIndices, kLevelOneFirst = 3 * kQuadIndices;

  // The front's words: node 1 culled, node 2 seen in the near layer; level 1 weighs a half.
  const uint32_t flags[4] = {TerrainDrawArgs::kNodeVisible, 0, TerrainDrawArgs::kNodeVisible | TerrainDrawArgs::kNodeNear,
                             TerrainDrawArgs::kNodeVisible | 0xF000000Fu};
  const float weights[] = {0.5f};
  Matrix identity;
  identity.SetIdentity();
  TerrainDrawArgs args{};
  args.words[TerrainDrawArgs::kPassWordArg] = kAllPasses;
  // The words carry addresses as integers, so the matrix, the flags and the weights have to stay
  // alive for as long as the request is used.
  args.words[TerrainDrawArgs::kTransformArg] = reinterpret_cast<uintptr_t>(&identity);
  args.words[TerrainDrawArgs::kNodeFlagsArg] = reinterpret_cast<uintptr_t>(flags);
  args.words[TerrainDrawArgs::kLodWeightsArg] = reinterpret_cast<uintptr_t>(weights);
  args.words[TerrainDrawArgs::kLodWeightCountArg] = 1;
  PCTerrainDrawRequest request;
  request.terrain = terrain;
  EXPECT_EQ(FillTerrainDrawRequest(&request, args, nullptr), 0u);
  PCTerrainNodeView nodes[4];
  PCTerrainView view = MakeTerrainRequestView(request, identity, 100.0f, nodes, nullptr, nullptr);
  EXPECT_EQ(nodes[3].flags, PCTerrainNodeView::kVisible) << "the other marks stay the front's";
  // The request view comes without a log or a pass mask. The test adds them so that the walk
  // reports to it and not to a scene.
  view.scene = &scene_;
  view.viewPassMask = kAllPasses;
  const PCTerrainViewCounts counts = PCRenderTerrain::BuildViewDrawables(terrain, view);
  EXPECT_EQ(counts.sortedDrawables, 1u) << "the level-1 batch alone, by its weight below 1";

  bool sawNear = false, sawLevelOne = false;
  for (const TerrainPassLog::Added& added : scene_.added) {
    for (uint32_t b = 0; b < added.drawable->batchCount; ++b) {
      const uint32_t first = added.drawable->batches[b]->firstIndex;
      SCOPED_TRACE(first);
      EXPECT_NE(first, kCulledFirst) << "a culled node draws nothing";
      // Checked in both directions: the near node's batch must be near and no other batch may be.
      EXPECT_EQ(added.near, first == kNearFirst) << "only the near node's batches are near";
      if (first == kNearFirst) sawNear = true;
      if (first == kLevelOneFirst) {
        sawLevelOne = true;
        EXPECT_EQ(added.drawable->lodWeight, 0.5f);
      } else {
        EXPECT_EQ(added.drawable->lodWeight, 1.0f);
      }
    }
  }
  EXPECT_TRUE(sawNear);
  EXPECT_TRUE(sawLevelOne) << "level 1 draws by the draw's weight";

  // Without weights level 1 weighs 0; without flags every node is seen and none is near.
  args.words[TerrainDrawArgs::kNodeFlagsArg] = 0;
  args.words[TerrainDrawArgs::kLodWeightsArg] = 0;
  // The request and the view are both filled again, because they were made from the old words.
  FillTerrainDrawRequest(&request, args, nullptr);
  view = MakeTerrainRequestView(request, identity, 100.0f, nodes, nullptr, nullptr);
  view.scene = &scene_;
  view.viewPassMask = kAllPasses;
  // Emptied so that the near and level 1 drawables of the first walk are not found again.
  scene_.added.clear();
  PCRenderTerrain::BuildViewDrawables(terrain, view);
  bool sawCulled = false;
  for (const TerrainPassLog::Added& added : scene_.added) {
    EXPECT_FALSE(added.near);
    for (uint32_t b = 0; b < added.drawable->batchCount; ++b) {
      EXPECT_NE(added.drawable->batches[b]->firstIndex, kLevelOneFirst);
      // The node that was culled before must now appear, since without flags all nodes are
      // visible.
      sawCulled |= added.drawable->batches[b]->firstIndex == kCulledFirst;
    }
  }
  EXPECT_TRUE(sawCulled);
}


TEST_F(PCRenderTerrainTest, ANearAndAFarNodeDrawByTheWeightsTheirLevelsGetFromTheCamera) {
  // A root over two leaves 100 units apart: the near leaf's quad is LOD level 1, the far
  // leaf's level 2, each level drawn within 60 units of its leaf, fading out past 40.
  packer::TerrainBlockSource source;
  std::string problem;
  // A "lod" line gives a centre, then its distances: drawn up to 60 and fading from 40. The last
  // number of a "quad" line is its level, 1 or 2.
  for (const char* line : {"material 9600", "buffer", "group 0 0", "lod 5 5 0 0 60 0 40", "lod 105 5 0 0 60 0 40",
                           "node 50 0 0 100 100 10 2", "node 5 5 0 10 10 10 0", "quad 0 0 0 10 10 0 0 1",
                           "node 105 5 0 10 10 10 0", "quad 0 100 0 110 10 0 0 2"}) {
    ASSERT_TRUE(packer::ReadTerrainBlockLine(line, &source, &problem)) << problem;
  }
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(source));
  ASSERT_TRUE(terrain->IsResolved());
  uint32_t levels = 0;
  ASSERT_NE(terrain->GetLodLevels(&levels), nullptr);
  EXPECT_EQ(levels, 2u);
  IRenderTerrainInstance* instance = device_->CreateRenderTerrainInstance(terrain);
  ASSERT_NE(instance, nullptr);
  // The two quads are told apart by their first index, 0 and 6.
  constexpr uint32_t kNearFirst = 0, kFarFirst = 6;

  // What each node's batch draws with, by its first index: the weight of its drawable.
  auto drawnWeights = [&](const Matrix& camera) {
    SceneViewDesc desc{};
    desc.nearDistance = 1.0f;
    desc.farDistance = 1000.0f;
    desc.fieldOfView = 1.0f;
    desc.aspect = 16.0f / 9.0f;
    desc.camera = camera;
    desc.passMask = kAllPasses;
    std::map<uint32_t, float> drawn;
    // Gives an empty map, which no caller expects, so a scene that does not start still fails the
    // test.
    if (device_->BeginScene(&desc, nullptr, nullptr, 0, 0, 0) == nullptr) return drawn;
    instance->Draw(TerrainDrawArgs{{kAllPasses, 0, 0, 0, 0, 0, 0}});
    device_->EndScene();
    // Read before the queue is built, since building empties it. The LOD weights were worked out
    // when the instance was drawn in the scene.
    const PCTerrainDrawRequest* request = device_->GetQueuedTerrainDraws();
    if (request == nullptr) return drawn;
    PCTerrainNodeView nodes[3];
    PCTerrainView view = MakeTerrainRequestView(*request, camera, desc.farDistance, nodes, nullptr, nullptr);
    view.scene = &scene_;
    view.viewPassMask = kAllPasses;
    scene_.added.clear();
    PCRenderTerrain::BuildViewDrawables(terrain, view);
    for (const TerrainPassLog::Added& added : scene_.added) {
      for (uint32_t b = 0; b < added.drawable->batchCount; ++b) {
        drawn[added.drawable->batches[b]->firstIndex] = added.drawable->lodWeight;
      }
    }
    // Empties the queue, so that the next call reads its own request and not this one with the old
    // camera.
    device_->BuildQueuedTerrainDraws();
    return drawn;
  };
  Matrix camera;
  camera.SetIdentity();
  // The camera is 20 from the near level's centre, inside 40, so it weighs 1. The other centre is
  // about 102 away, past 60, and weighs 0.
  camera.SetTranslation({5.0f, 5.0f, 20.0f, 1.0f});
  EXPECT_EQ(drawnWeights(camera), (std::map<uint32_t, float>{{kNearFirst, 1.0f}}))
      << "beside the near node its level draws whole and the far node's level not at all";
  camera.SetTranslation({105.0f, 5.0f, 20.0f, 1.0f});
  EXPECT_EQ(drawnWeights(camera), (std::map<uint32_t, float>{{kFarFirst, 1.0f}}));
  // Both centres are 50 away. The size of the weight is (60 - 50) / (60 - 40) = 0.5, and the minus
  // sign goes with fading out at the far end.
  camera.SetTranslation({55.0f, 5.0f, 0.0f, 1.0f});
  const std::map<uint32_t, float> between = drawnWeights(camera);
  ASSERT_EQ(between.size(), 2u) << "halfway both levels fade";
  EXPECT_NEAR(between.at(kNearFirst), -0.5f, 1e-5f);
  EXPECT_NEAR(between.at(kFarFirst), -0.5f, 1e-5f);
  instance->Release();
}

// An instance can have its own materials. Its group records carry them into the view, together
// with the order in which the instance sorts and batches its groups.
TEST_F(PCRenderTerrainTest, AnInstancesGroupRecordsGiveTheViewItsMaterialsInTheCommonBatchOrder) {
  PCRenderTerrain* terrain = Load(packer::WriteTerrainBlock(SmallSource({0, 0})));
  ASSERT_EQ(terrain->GetGroupCount(), 2u) << "the instances start from the terrain's groups";
  EXPECT_EQ(terrain->GetGroup(1).material, paving_);
  auto* instance = static_cast<CommonRenderTerrainInstance*>(device_->CreateRenderTerrainInstance(terrain));
  ASSERT_NE(instance, nullptr);
  PCTerrainDrawRequest request;
  request.terrain = terrain;
  // Starts at 1, so the 0 below shows that the call writes the count even when it gives no
  // records.
  uint32_t count = 1;
  EXPECT_EQ(MakeInstanceGroupRecords(*device_, request, &count), nullptr) << "no instance, no records";
  EXPECT_EQ(count, 0u);

  request.instance = instance;
  const PCTerrainRenderRecord* records = MakeInstanceGroupRecords(*device_, request, &count);
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(count, 2u);
  for (uint32_t g = 0; g < count; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(records[g].material->material, paving_);
    // The sort position and the batch number are taken over from the instance as they are, so the
    // drawables follow the order that all back ends share.
    EXPECT_EQ(records[g].sortKey, instance->GetGroupRecords()[g].sortPosition);
    EXPECT_EQ(records[g].drawOrder, instance->GetGroupRecords()[g].batch);
  }
  EXPECT_EQ(records[0].drawOrder, records[1].drawOrder) << "one material on one buffer: one batch";

  // The instance's material replaces the group's for this view's drawables.
  packer::MaterialSource source = test::LoadedMaterials::Source();
  PCMaterial* stone = materials_->Make(source);
  // The null first argument names no single material to replace, and every group changes to the
  // new one.
  instance->SetMaterial(nullptr, stone);
  // Made again, because the records above still hold the paving.
  records = MakeInstanceGroupRecords(*device_, request, &count);
  ASSERT_NE(records, nullptr);
  SeeNodes(*terrain, PCTerrainNodeView::kVisible, false);
  // With records in the view, the walk takes each group's material from them and no longer from
  // the terrain.
  view_.groupRecords = records;
  view_.groupRecordCount = count;
  PCRenderTerrain::BuildViewDrawables(terrain, view_);
  ASSERT_FALSE(scene_.added.empty());
  for (const TerrainPassLog::Added& added : scene_.added) EXPECT_EQ(added.drawable->GetMaterial()->material, stone);
  instance->Release();
}

}  // namespace
}  // namespace zyn
