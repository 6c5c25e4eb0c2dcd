// Terrain capture node by node: the frustum brought into each instance's space, the nodes
// with geometry that it reaches handed to the render instance in tree order (no tests below
// a node found inside), the world matrix first and the close last, the query block filled
// for the callback, and the capture scratch a frustum copy of its own.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/render/models/CapturedModel.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/CullingArray.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/queries/CaptureScratch.h"
#include "engine/scene/terrain/TerrainQueryBlock.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"

namespace {

using zyn::Matrix;
using zyn::SceneCellGroup;
using zyn::TerrainNode;

/// What a render instance was handed, in order: "matrix", a node's index, "end".
using Events = std::vector<std::string>;

class RecordingInstance final : public zyn::CommonRenderTerrainInstance {
 public:
  RecordingInstance(zyn::CommonRenderTerrain* terrain, zyn::CommonRenderDevice* device, Events* events)
      : CommonRenderTerrainInstance(terrain, device), events_(events) {}
  void SetMatrix(const Matrix* matrix) override {
    CommonRenderTerrainInstance::SetMatrix(matrix);
    events_->push_back("matrix");
  }
  void CaptureNode(zyn::CapturedModel* model, const void* node) override {
    const auto* nodes = static_cast<const TerrainNode*>(GetTerrain()->GetNodeArray());
    events_->push_back(std::to_string(static_cast<const TerrainNode*>(node) - nodes));
    CommonRenderTerrainInstance::CaptureNode(model, node);
  }
  void EndCapture(zyn::CapturedModel*) override { events_->push_back("end"); }

 private:
  Events* events_;
};

/// Makes recording instances: each instance's events under the order it was made in.
class RecordingDevice final : public zyn::NullRenderDevice {
 public:
  zyn::IRenderTerrainInstance* CreateRenderTerrainInstance(zyn::IRenderTerrain* terrain) override {
    events.emplace_back();
    return new RecordingInstance(static_cast<zyn::CommonRenderTerrain*>(terrain), this, &events.back());
  }
  std::deque<Events> events;  ///< a deque: each instance keeps its own entry's address
};

/// Names each instance in its query (by the record's address) and keeps what it was given.
class NamingQueryBlock final : public zyn::TerrainQueryBlock {
 public:
  void Fill(const zyn::SceneCell* cell, const zyn::SceneTerrainInstance& instance, uint32_t mask,
            zyn::TerrainCallbackQuery* query) override {
    cells.push_back(cell);
    masks.push_back(mask);
    query->data = reinterpret_cast<const zyn::TerrainNodeData*>(&instance);
    query->materials = nullptr;
  }
  std::vector<const zyn::SceneCell*> cells;
  std::vector<uint32_t> masks;
};

/// Refuses one instance, named by the query, in its draw query or its confirmation.
class RefusingOneCallback final : public zyn::ISceneTerrainCallback {
 public:
  bool PrepareNode(const zyn::TerrainCallbackQuery& query, zyn::TerrainDrawRecord&) override {
    return !(refuseDraw && query.data == refused);
  }
  bool PrepareNodeBlend(const zyn::TerrainCallbackQuery& query) override { return refuseDraw || query.data != refused; }
  void BindNodeMaterial(const zyn::TerrainCallbackQuery&) override {}
  bool IsEnabled() const override { return true; }
  const void* refused = nullptr;
  bool refuseDraw = true;
};

/// A root (x in [-64, 64]) with four children of two leaves each; with geometry at the
/// leaves, the root and the second and fourth children. The second child's second leaf is
/// moved far out along x: only a walk that stops testing inside its parent takes it.
std::vector<TerrainNode> CaptureTree() {
  std::vector<TerrainNode> nodes = terrain_test::Tree({4, 2});
  for (uint32_t withGeometry : {0u, 4u, 10u}) {
    nodes[withGeometry].SetPacking(nodes[withGeometry].SubtreeSize(), nodes[withGeometry].ChildCount(), true);
  }
  nodes[6].box.centre.x = 1000.0f;
  return nodes;
}

/// The capture camera at the origin looks along +z; at z = 100 it sees x in about [-40, 40].
const float kCaptureFieldOfView = 2.0f * 0.38050638f;  // atan(0.4)

Matrix Placement(bool halfTurn, const zyn::Vector4& at) {
  Matrix m;
  m.SetIdentity();
  if (halfTurn) {
    m.m[0][0] = -1.0f;
    m.m[2][2] = -1.0f;
  }
  m.SetTranslation({at.x, at.y, at.z, 1.0f});
  return m;
}

class TerrainCaptureTest : public ::testing::Test {
 protected:
  /// Places the capture tree in the global group, with the transform when given.
  zyn::SceneTerrainInstance& Place(const Matrix* placement) {
    SceneCellGroup* global = scene.GetCellGroup(SceneCellGroup::kGlobalGroup);
    zyn::ScenePlacementTransform transform;
    if (placement != nullptr) {
      transform.effective = *placement;
      transform.placement = *placement;
    }
    zyn::SceneCell* cell = global->GetCell(0);
    return cell->AddPlacement(terrains.Add(CaptureTree()), placement != nullptr ? &transform : nullptr, global);
  }
  void Capture() {
    Matrix camera;
    camera.SetIdentity();
    zyn::CapturedModel* model = scene.CaptureGeometry(camera, kCaptureFieldOfView, 1.0f, 500.0f, 0);
    ASSERT_NE(model, nullptr);
    model->Release();
  }

  terrain_test::Terrains terrains;
  RecordingDevice device;
  zyn::Scene scene{&device};
};

TEST_F(TerrainCaptureTest, TheNodesTheFrustumReachesGoToTheRenderInstanceInTreeOrder) {
  // Translated to x = 20 the children span [-44, -12], [-12, 20], [20, 52] and [52, 84]:
  // across the left edge, inside, across the right edge, outside. Turned half round y the
  // order along x is reversed.
  struct Case {
    const char* what;
    bool placed;
    bool halfTurn;
    zyn::Vector4 placedAt;
    zyn::Vector4 origin;
    Events expected;
  };
  const Events translated = {"matrix", "0", "2", "3", "4", "5", "6", "8", "9", "end"};
  const Events turned = {"matrix", "0", "4", "5", "8", "9", "10", "11", "12", "end"};
  const Case cases[] = {
      {"placed", true, false, {20, 0, 100, 0}, {0, 0, 0, 0}, translated},
      {"placed in a moved group", true, false, {10, 0, 40, 0}, {10, 0, 60, 0}, translated},
      {"unplaced in a moved group", false, false, {0, 0, 0, 0}, {20, 0, 100, 0}, translated},
      {"placed turned half round", true, true, {20, 0, 100, 0}, {0, 0, 0, 0}, turned},
      {"placed turned in a moved group", true, true, {5, 0, 30, 0}, {15, 0, 70, 0}, turned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device.events.clear();
    SceneCellGroup* global = scene.GetCellGroup(SceneCellGroup::kGlobalGroup);
    global->ShiftOrigin(c.origin);
    const Matrix placement = Placement(c.halfTurn, c.placedAt);
    zyn::SceneTerrainInstance& record = Place(c.placed ? &placement : nullptr);
    ASSERT_EQ(device.events.size(), 1u);
    Capture();
    EXPECT_EQ(device.events[0], c.expected);
    const Matrix& world = static_cast<zyn::CommonRenderTerrainInstance*>(record.renderInstance)->GetWorldMatrix();
    EXPECT_FLOAT_EQ(world.m[3][0], 20.0f) << "placement and origin";
    EXPECT_FLOAT_EQ(world.m[3][2], 100.0f);
    EXPECT_FLOAT_EQ(world.m[0][0], c.halfTurn ? -1.0f : 1.0f);
    EXPECT_EQ(terrains.Last().collected, c.expected.size() - 2) << "each node's triangles collected once";
    global->GetCell(0)->RemovePlacement(record.entry.object.Get());
    global->ShiftOrigin({-c.origin.x, -c.origin.y, -c.origin.z, 0.0f});
  }
}

TEST_F(TerrainCaptureTest, AnInstanceTheFrustumMissesIsGivenItsMatrixAndClosedWithNoNodes) {
  const Matrix behind = Placement(false, {0, 0, -100, 0});
  Place(&behind);
  Capture();
  ASSERT_EQ(device.events.size(), 1u);
  EXPECT_EQ(device.events[0], (Events{"matrix", "end"}));
}

TEST_F(TerrainCaptureTest, TheCallbackAsksWithEachInstancesQueryBlockAndMayRefuseOne) {
  NamingQueryBlock block;
  zyn::ScopedService<zyn::TerrainQueryBlock> useBlock(zyn::TerrainQueryBlockSlot(), block);
  const Matrix ahead = Placement(false, {20, 0, 100, 0});
  Place(&ahead);
  Place(&ahead);
  zyn::SceneCell* cell = scene.GetCellGroup(SceneCellGroup::kGlobalGroup)->GetCell(0);
  RefusingOneCallback callback;
  scene.SetTerrainCallback(&callback);
  for (bool inTheDrawQuery : {true, false}) {
    SCOPED_TRACE(inTheDrawQuery ? "refused by the draw query" : "refused by the confirmation");
    callback.refused = &cell->GetPlacedObject(1);
    callback.refuseDraw = inTheDrawQuery;
    device.events[0].clear();
    device.events[1].clear();
    block.cells.clear();
    block.masks.clear();
    Capture();
    EXPECT_EQ(device.events[0].size(), 10u) << "the first instance is captured";
    EXPECT_TRUE(device.events[1].empty()) << "the refused one is not touched";
    EXPECT_EQ(block.cells, (std::vector<const zyn::SceneCell*>{cell, cell}));
    EXPECT_EQ(block.masks, (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu})) << "asked under every bit";
  }
  scene.SetTerrainCallback(nullptr);
  block.cells.clear();
  device.events[1].clear();
  Capture();
  EXPECT_TRUE(block.cells.empty()) << "without a callback no block is filled";
  EXPECT_EQ(device.events[1].size(), 10u);
}

TEST_F(TerrainCaptureTest, WithTheLeastQueryBlockTheEnginesCallbackTakesEveryInstance) {
  const Matrix ahead = Placement(false, {20, 0, 100, 0});
  Place(&ahead);
  scene.SetTerrainCallback(&zyn::GetTerrainCallback());
  Capture();
  scene.SetTerrainCallback(nullptr);
  ASSERT_EQ(device.events.size(), 1u);
  EXPECT_EQ(device.events[0].size(), 10u);
}

TEST(CaptureNodesTest, WithoutATestEveryNodeWithGeometryGoesToTheSink) {
  terrain_test::TreeTerrain terrain(CaptureTree());  // outlives the device's instances
  RecordingDevice device;
  zyn::IRenderTerrainInstance* sink = device.CreateRenderTerrainInstance(&terrain);
  zyn::SceneCell::CaptureNodes(nullptr, nullptr, terrain.nodes.data(), static_cast<uint32_t>(terrain.nodes.size()), sink);
  EXPECT_EQ(device.events[0], (Events{"0", "2", "3", "4", "5", "6", "8", "9", "10", "11", "12"}));
  sink->Release();
}

TEST(CaptureScratchTest, TheScratchIsACopyInStorageOfItsOwn) {
  zyn::Frustum first;
  first.Init();
  first.allocator = &zyn::DefaultCullingAllocator::Shared();
  first.SetPerspective(1.0f, 1.0f, 1.0f, 100.0f);
  const zyn::Frustum& copy = zyn::ResetCaptureScratch(first);
  ASSERT_EQ(copy.planes.count, first.planes.count);
  ASSERT_EQ(copy.verts.count, first.verts.count);
  EXPECT_NE(copy.planes.data, first.planes.data);
  EXPECT_EQ(std::memcmp(copy.Verts(), first.Verts(), sizeof(zyn::Vector4) * first.verts.count), 0);
  zyn::Frustum second;
  second.Init();
  second.allocator = &zyn::DefaultCullingAllocator::Shared();
  second.SetPerspective(0.5f, 1.0f, 2.0f, 50.0f);
  const zyn::Frustum& again = zyn::ResetCaptureScratch(second);
  EXPECT_EQ(&again, &copy) << "one entry, reused";
  EXPECT_EQ(std::memcmp(again.Verts(), second.Verts(), sizeof(zyn::Vector4) * second.verts.count), 0);
  EXPECT_EQ(std::memcmp(again.Planes(), second.Planes(), sizeof(zyn::Vector4) * second.planes.count), 0);
}

}  // namespace
