// A cell's occluder polygons against the shared terrain seen through it: the terrain is drawn
// through a copy of the cell's volume with the polygons carved in, so the nodes behind a wall
// that faces the eye are not marked as seen, while a wall seen from behind hides nothing; the
// cell's own volume keeps what it saw, the polygons move with their group's origin, and the
// marks are the same at every worker count.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/terrain/SharedTerrainContainer.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/visibility/TerrainNodeJob.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"
#include "tests/engine/scene/visibility/TerrainDrawFixtures.h"
#include "tests/engine/scene/volumes/ViewVolumeTestSupport.h"

namespace occluder_polygons_test {

/// The terrain tree: a root, four children and two grandchildren under each, in pre-order.
const std::vector<uint32_t> kFanouts = {4, 2};
constexpr uint32_t kNodes = 13;
/// Placed at x = 70 its root spans x 6 to 134 at the eye's height; the wall stands at x = 40.
constexpr float kTerrainX = 70.0f;
constexpr float kWallX = 40.0f;
constexpr float kEyeX = -6.0f;
constexpr float kHeight = 5.0f;
/// Nodes wholly before the wall (the first child and its two) and wholly behind it (the
/// second child's second, the third and fourth children and theirs).
constexpr uint32_t kBeforeWall[] = {1, 2, 3};
constexpr uint32_t kBehindWall[] = {6, 7, 8, 9, 10, 11, 12};
/// The device's tag of the node marks and the bytes before them.
constexpr uint32_t kMarkTag = 10;
constexpr uint32_t kMarkHeaderBytes = 32;

/// A hall x -30 to 130 with a wall across the view at x = 40, wound to face the eye (west)
/// or away from it.
packer::CellGroupSource Hall(bool facingTheEye) {
  packer::CellGroupSource group{.name = "hall"};
  packer::CellGroupCellSource hall{.name = "hall", .id = 401, .centre = {50, 0, 10}, .halfExtent = {80, 60, 15}};
  std::vector<std::array<float, 3>> wall = {
      {kWallX, 10, -5}, {kWallX, -10, -5}, {kWallX, -10, 15}, {kWallX, 10, 15}};
  if (!facingTheEye) std::swap(wall[1], wall[3]);
  hall.occluderPolygons.AddPolygon(wall);
  group.cells = {hall};
  return group;
}

zyn::RenderParams LookEast() {
  zyn::RenderParams view;
  view.fieldOfView = 1.0f;
  view.nearDistance = 0.5f;
  view.farDistance = 500.0f;
  view.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {kEyeX, 0, kHeight, 1});
  return view;
}

/// Keeps the node marks of every terrain draw the view submits.
class MarkingDevice final : public visibility_test::TerrainDrawDevice {
 public:
  void* AllocFrame(uint32_t size, uint32_t tag) override {
    void* block = TerrainDrawDevice::AllocFrame(size, tag);
    if (tag == kMarkTag && size == kMarkHeaderBytes + kNodes * sizeof(uint32_t)) markBlocks.push_back(block);
    return block;
  }
  /// Whether the view saw each node, by the last marks handed out.
  std::vector<bool> SeenNodes() const {
    std::vector<bool> seen;
    if (markBlocks.empty()) return seen;
    const auto* marks = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(markBlocks.back()) + kMarkHeaderBytes);
    for (uint32_t n = 0; n < kNodes; ++n) seen.push_back((marks[n] & zyn::TerrainNodeQuery::kViewTreeMask) != 0);
    return seen;
  }
  std::vector<void*> markBlocks;
};

/// The hall's data, a scene over it and one shared terrain instance listed in the hall.
struct WalledScene {
  explicit WalledScene(const packer::CellGroupSource& source) : data(packer::LayOutCellGroup(source)) {
    const char* why = nullptr;
    group = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, &why);
    EXPECT_NE(group, nullptr) << why;
    hall = group->GetCell(0);
    scene.SetTerrainCallback(&zyn::GetTerrainCallback());
    container.Resize(1, zyn::SharedTerrainInstance{});
    shared().container = &container;
    zyn::ScenePlacementTransform transform;
    transform.placement.SetIdentity();
    transform.placement.SetTranslation({kTerrainX, 0, kHeight, 1});
    transform.effective = transform.placement;
    shared().record.Place(terrains.Add(terrain_test::Tree(kFanouts)), group, &transform);
    hall->AddSharedInstance(&shared());
  }
  ~WalledScene() { hall->RemoveSharedInstance(&shared()); }
  zyn::SharedTerrainInstance& shared() { return container.Instance(0); }

  cells_test::PlacedGroup data;
  terrain_test::Terrains terrains;
  MarkingDevice device;
  zyn::Scene scene{&device};
  zyn::SharedTerrainContainer container{&scene};
  zyn::SceneCellGroup* group = nullptr;
  zyn::SceneCell* hall = nullptr;
};

TEST(OccluderPolygonsTest, AWallFacingTheEyeHidesTheSharedTerrainBehindItAndOneSeenFromBehindHidesNothing) {
  for (const bool facing : {true, false}) {
    SCOPED_TRACE(facing ? "facing the eye" : "seen from behind");
    WalledScene walled(Hall(facing));
    ASSERT_TRUE(walled.hall->HasOccluderPolygons());
    walled.scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
    // What the view left behind lives until the next view.
    zyn::SharedTerrainInstance& shared = walled.shared();
    EXPECT_EQ(shared.view.visible, 1) << "its box is seen before the wall";
    ASSERT_EQ(shared.view.volumes.count, 1u);
    const zyn::ViewVolume& through = *shared.view.volumes.data[0];
    const zyn::ViewVolume& cells = *walled.hall->view.volume;
    EXPECT_NE(&through, &cells) << "the cell's own volume is not carved";
    const zyn::Vector4 behind = volume_test::P(kTerrainX, 0, kHeight);
    EXPECT_TRUE(volume_test::SeesPoint(cells, behind));
    EXPECT_EQ(volume_test::SeesPoint(through, behind), !facing);
    EXPECT_TRUE(volume_test::SeesPoint(through, volume_test::P(kTerrainX, 30, kHeight))) << "beside the wall";

    const std::vector<bool> seen = walled.device.SeenNodes();
    ASSERT_EQ(seen.size(), kNodes) << "the instance was drawn";
    EXPECT_TRUE(seen[0]);
    for (uint32_t n : kBeforeWall) EXPECT_TRUE(seen[n]) << "node " << n;
    for (uint32_t n : kBehindWall) EXPECT_EQ(seen[n], !facing) << "node " << n;
  }
}

TEST(OccluderPolygonsTest, ACellWithoutPolygonsHandsSharedTerrainItsOwnVolume) {
  packer::CellGroupSource plain = Hall(true);
  plain.cells[0].occluderPolygons = {};
  WalledScene open(plain);
  EXPECT_FALSE(open.hall->HasOccluderPolygons());
  EXPECT_EQ(open.hall->GetData()->header->occluderPolygons.Get(), nullptr) << "no set is written";
  open.scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
  ASSERT_EQ(open.shared().view.volumes.count, 1u);
  EXPECT_EQ(open.shared().view.volumes.data[0], open.hall->view.volume);
  const std::vector<bool> seen = open.device.SeenNodes();
  EXPECT_EQ(seen, std::vector<bool>(kNodes, true));
}

TEST(OccluderPolygonsTest, ThePolygonsMoveWithTheirGroupsOrigin) {
  cells_test::PlacedGroup data(packer::LayOutCellGroup(Hall(true)));
  zyn::Scene scene{nullptr};
  const char* why = nullptr;
  zyn::SceneCellGroup* group = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, &why);
  ASSERT_NE(group, nullptr) << why;
  constexpr float kLift = 100.0f;
  group->ShiftOrigin({0, 0, kLift, 0});
  volume_test::CountingAllocator allocator;
  zyn::ViewVolume volume;
  volume_test::InitOpenVolume(&volume, &allocator);
  volume.eye = volume_test::P(kEyeX, 0, kHeight + kLift);
  volume.forward = volume_test::P(1, 0, 0);
  volume.right = volume_test::P(0, -1, 0);
  group->GetCell(0)->ApplyOccluderPolygons(volume);
  EXPECT_FALSE(volume_test::SeesPoint(volume, volume_test::P(kTerrainX, 0, kHeight + kLift))) << "behind the moved wall";
  EXPECT_TRUE(volume_test::SeesPoint(volume, volume_test::P(kTerrainX, 0, kHeight))) << "where the wall stood";
  volume.Reset();
}

TEST(OccluderPolygonsTest, TheWallHidesTheSameNodesAtEveryWorkerCount) {
  std::vector<std::vector<bool>> results;
  for (const uint32_t workers : {0u, 1u, 4u, 7u}) {
    SCOPED_TRACE(workers);
    jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers));
    WalledScene walled(Hall(true));
    for (int round = 0; round < 3; ++round) walled.scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
    results.push_back(walled.device.SeenNodes());
    ASSERT_EQ(results.back().size(), kNodes);
  }
  for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "run " << i;
  for (uint32_t n : kBehindWall) EXPECT_FALSE(results[0][n]) << "node " << n;
}

}  // namespace occluder_polygons_test
