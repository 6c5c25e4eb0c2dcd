// A cell group's data as the packer lays it out (cells with portals to their own group and
// to another, linked cells, occluders, bin grids, placements, instance placements with a
// scaled terrain-group entry, a back-pointer table, exterior placements, a box hull and a
// polygon set occluder, two occluder polygons, light probes under a two-level tree, a written BSP, a cell with two child cells and a cell whose own tree
// selects its bins), placed in a low block and
// mutated by (offset, word) pairs. The check must refuse what does not fit; over an accepted
// record every name, BSP path, portal vertex run, linked cell and occluder point is read as
// a group build and point lookups read them; then the scene builds the group, looks points
// up, walks volumes of every kind through its trees for cells, bins and the void, carves
// every occluder into a view volume, places entities and carries static, dynamic and spot
// lights through its bins, links and portals, samples its light probes, shifts its origin, hangs it beneath the
// global cell and tears it down under them.

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/instance/drawing/Drawable.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/queries/LightProbeLookup.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "fuzz/LowBlock.h"
#include "fuzz/PlacedLayout.h"
#include "tools/packer/units/CellGroupWriter.h"

namespace {

const packer::ByteLayout& GroupLayout() {
  static const packer::ByteLayout layout = [] {
    packer::CellGroupSource group{.name = "harbour"};
    for (int i = 0; i < 4; ++i) {
      const float x = 20.0f * static_cast<float>(i);
      packer::CellGroupCellSource cell{.name = "cell" + std::to_string(i), .id = static_cast<uint16_t>(100 + i),
                                       .centre = {x, 0, 5}, .halfExtent = {10, 10, 5}, .binBits = {2, 2, 1}};
      if (i + 1 < 4) {
        cell.portals.push_back({.vertices = {{x + 10, -1, 0}, {x + 10, 1, 0}, {x + 10, 1, 3}, {x + 10, -1, 3}},
                                .targetCell = i + 1});
        cell.linkedCells = {static_cast<uint32_t>(i + 1)};
      }
      if (i == 0) {
        cell.portals.push_back({.vertices = {{-10, 1, 0}, {-10, -1, 0}, {-10, -1, 3}}, .externalTarget = "north_quay:0pier"});
        cell.occluders.push_back({.id = 900, .planes = {{1, 0, 0, 2}}, .points = {{2, 0, 0}, {2, 1, 0}, {2, 1, 1}}});
        cell.occluders.push_back(packer::BoxHullOccluder(901, {5, 0, 5}, {1, 2, 3}));
        packer::CellGroupOccluderSource set{.id = 902, .kind = zyn::SceneOccluderData::kPolygonSet};
        set.planes = {{-1, 0, 0, -6}, {-1, 0, 0, -6}};
        set.points = {{6, -2, 0}, {6, 0, 0}, {6, 0, 2}, {6, -2, 2}, {6, 2, 0}, {6, 2, 2}};
        const uint16_t none = zyn::SceneOccluderEdge::kNoFace;
        set.edges = {{0, 1, 0, none}, {1, 2, 0, 1}, {2, 3, 0, none}, {3, 0, 0, none},
                     {1, 4, 1, none}, {4, 5, 1, none}, {5, 2, 1, none}};
        cell.occluders.push_back(set);
        cell.occluderPolygons.AddPolygon({{8, -2, 0}, {8, 2, 0}, {8, 2, 3}, {8, -2, 3}});
        cell.occluderPolygons.AddPolygon({{8, 2, 0}, {4, 2, 0}, {4, 2, 3}, {8, 2, 3}});
        cell.placements = {{.words = {1, 2, 3}}, {.hasObject = false}};
        cell.instancePlacements = {{}};
        cell.terrainGroup = 0;
        cell.backPointerSlots = 2;
        cell.childBsp = {{.normal = {1, 0, 0}, .d = 0, .frontValue = static_cast<int32_t>(0x80000005u), .backValue = -1}};
      }
      if (i == 3) {
        cell.firstChildCell = 4;
        cell.childCellCount = 2;
      }
      group.cells.push_back(cell);
    }
    group.cells.push_back({.name = "inner0", .id = 104, .centre = {55, 0, 5}, .halfExtent = {4, 10, 5}});
    group.cells.push_back({.name = "inner1", .id = 105, .centre = {65, 0, 5}, .halfExtent = {4, 10, 5}});
    group.topLevelCells = 4;
    group.exteriorPlacements = {{.words = {7, 0, 0}}};
    group.hasSharedPlacements = true;
    group.sharedPlacements = {{.words = {5, 0, 0}}, {.words = {6, 0, 0}}};
    group.terrainGroups = {{.scaled = true, .resourceId = 1}, {.resourceId = 2, .flags = 2}};
    // Light probes in two groups under a tree two levels deep.
    packer::LightProbeSource& probes = group.lightProbes;
    for (int i = 0; i < 4; ++i) {
      packer::LightProbeCellSource probe{.centre = {20.0f * static_cast<float>(i), 0, 2}};
      probe.coefficients[0] = static_cast<float>(i);
      probe.neighbours = {static_cast<uint32_t>((i + 1) % 4), static_cast<uint32_t>((i + 3) % 4)};
      probes.cells.push_back(probe);
    }
    probes.groups = {{.tintIndex = 1, .cells = {0, 1}}, {.tintIndex = 2, .cells = {2, 3}}};
    probes.nodes = {{.children = {1, 2}},
                    {.centre = {10, 0, 2}, .radius = 11, .children = {3, 4}},
                    {.centre = {50, 0, 2}, .radius = 11, .children = {5, 6}},
                    {.centre = {0, 0, 2}, .group = 0, .cellIndex = 0},
                    {.centre = {20, 0, 2}, .group = 0, .cellIndex = 1},
                    {.centre = {40, 0, 2}, .group = 1, .cellIndex = 0},
                    {.centre = {60, 0, 2}, .group = 1, .cellIndex = 1}};
    return packer::LayOutCellGroup(group);
  }();
  return layout;
}

volatile float sink;

/// A drawable with sphere bounds that takes dynamic lights.
class Ball final : public zyn::IDrawable {
 public:
  void Release() override {}
  void GetBoundingVolume(zyn::BoundingVolume& out) override {
    out.kind = zyn::BoundingVolume::kSphere;
    out.radius = 3.0f;
  }
  uint32_t GetDrawFlags() override { return 0x40; }
  uint32_t GetKind() override { return 1; }
  uint32_t GetLightMask() override { return 1; }
  void ShiftOrigin(const zyn::Vector3&) override {}
  bool SubmitSkinning(const zyn::Matrix&, const zyn::DrawFrame&) override { return false; }
  void Draw(const zyn::Matrix&, const zyn::DrawFrame&) override {}
  bool GetFocusPosition(zyn::Vector3&) override { return false; }
};

class Bulb final : public zyn::LightResource {
 public:
  Bulb(uint32_t kind, float range) {
    parameters_.kind = kind;
    parameters_.range = range;
    parameters_.coneAngle = 0.8f;
  }
  void Release() override {}
  const zyn::LightResourceParameters& GetParameters() const override { return parameters_; }

 private:
  zyn::LightResourceParameters parameters_;
};

zyn::Matrix At(float x, float y, float z) {
  zyn::Matrix m;
  m.BuildTranslation({x, y, z, 1.0f});
  return m;
}

/// Entities over the cells, then lights of every reach among them, moved once.
struct Contents {
  explicit Contents(zyn::Scene& scene) {
    static Ball ball;
    static Bulb point(0, 18.0f), spot(1, 40.0f), sun(2, 1.0f);
    for (int i = 0; i < 4; ++i) {
      entities[i] = scene.CreateEntity();
      entities[i]->SetLightMode(i % 2);
      entities[i]->SetMatrix(At(20.0f * static_cast<float>(i) - 5.0f, 1, 4));
      entities[i]->SetDrawable(&ball);
    }
    zyn::LightResource* resources[] = {&point, &point, &spot, &sun};
    for (int i = 0; i < 4; ++i) {
      lights[i] = scene.CreateSceneLight(resources[i]);
      lights[i]->SetMatrix(At(15.0f * static_cast<float>(i) + 2.0f, 0.5f, 2));
      lights[i]->SetLightMode(i == 0 ? zyn::SceneEntityPublicData::kUnlit : 0);
      lights[i]->SetEnabled(true);
    }
    entities[0]->SetMatrix(At(33, 2, 5));
    lights[1]->SetMatrix(At(47, -2, 3));
  }
  ~Contents() {
    for (zyn::SceneEntity* entity : entities) entity->Release();
    for (zyn::SceneLight* light : lights) light->Release();
  }
  zyn::SceneEntity* entities[4];
  zyn::SceneLight* lights[4];
};

/// A sphere, a box, a capsule and a cone over the cells, and an unbounded volume.
void WalkVolumes(zyn::SceneCellGroup& group) {
  zyn::BasicCullingVolume volumes[5]{};
  volumes[0].kind = zyn::kVolumeSphere;
  volumes[0].sphere = {30, 1, 4, 25};
  volumes[1].kind = zyn::kVolumeOrientedBox;
  zyn::OrientedBox::SetFromAabb(&volumes[1].box, {58, 0, 5, 0}, {5, 3, 2, 0});
  volumes[2].kind = zyn::kVolumeCapsule;
  volumes[2].capsule = {.p = {-15, 0, 5, 0}, .u = {1, 0, 0, 0}, .radius = 1.0f, .length = 90.0f};
  volumes[3].SetCone({10, 0, 5, 0}, {70, 2, 5, 0}, 0.5f, 6.0f);
  volumes[3].kind = zyn::kVolumeCone;
  volumes[4].kind = zyn::kVolumeUnbounded;
  for (const zyn::BasicCullingVolume& volume : volumes) {
    zyn::SceneCell* cells[4];
    uint32_t count = group.GetCellsFromVolume(volume, cells, 4, false);
    for (uint32_t i = 0; i < count; ++i) sink = static_cast<float>(cells[i]->GetId());
    zyn::SceneCellBin* bins[8];
    count = 0;
    float nearest = 1e30f;
    if (group.HasBsp()) group.GetBinsFromVolume(volume, bins, &count, 8, &nearest, false);
    for (uint32_t i = 0; i < count && i < 8; ++i) sink = bins[i]->centre.x;
    sink = group.IsVolumeInVoid(volume) ? nearest : 0.0f;
  }
}

/// The cell of the point by the BSP, or -1 (a walk bounded by the node count).
int32_t LookUp(const zyn::SceneBspNode* nodes, uint32_t count, const float p[3]) {
  if (count == 0) return -1;
  uint32_t at = 0;
  for (uint32_t steps = 0; steps <= count; ++steps) {
    const zyn::SceneBspNode& node = nodes[at];
    const bool front = node.normal[0] * p[0] + node.normal[1] * p[1] + node.normal[2] * p[2] - node.d > 0.0f;
    const int32_t child = front ? node.front : node.back;
    const int32_t value = front ? node.frontValue : node.backValue;
    if (child == zyn::SceneBspNode::kNoChild) return value;
    if (value == zyn::SceneBspNode::kOutside) return -1;
    at = static_cast<uint32_t>(child);
  }
  __builtin_trap();  // the check lets only trees through
}

void ReadAccepted(const zyn::SceneCellGroupRecord& record) {
  const zyn::SceneCellGroupHeader& header = *record.header;
  const uint32_t* names = record.nameTable.Get();
  const char* base = reinterpret_cast<const char*>(names + header.nameCount);
  float total = 0.0f;
  for (uint32_t n = 0; n < header.nameCount; ++n) total += static_cast<float>(std::strlen(base + names[n]));
  const float points[3][3] = {{0, 0, 0}, {35, 2, 1}, {-100, 0, 0}};
  for (const auto& p : points) {
    const int32_t cell = LookUp(record.bsp.Get(), header.bspNodeCount, p);
    if (cell >= 0 && static_cast<uint32_t>(cell) >= header.topLevelCells) __builtin_trap();
  }
  for (uint32_t c = 0; c < header.cellCount; ++c) {
    const zyn::SceneCellData& cell = *record.cells.Get()[c];
    const zyn::SceneCellHeader& cellHeader = *cell.header;
    total += static_cast<float>(std::strlen(cellHeader.name.Get()));
    for (uint32_t p = 0; p < cellHeader.portalCount; ++p) {
      const zyn::ScenePortalData& portal = cell.portals.Get()[p];
      const float* vertices = cell.portalVertices.Get() + 4u * portal.firstVertex;
      for (uint32_t v = 0; v < portal.vertexCount; ++v) total += vertices[4 * v] + vertices[4 * v + 3];
      if (portal.link.Get() != nullptr) total += static_cast<float>(portal.link->kind);
    }
    for (uint32_t l = 0; l < cellHeader.linkedCellCount; ++l) {
      total += static_cast<float>(record.cells.Get()[cell.linkedCells.Get()[l]]->header->cellId);
      if (cell.linkRecords.Get()[l].Get() != nullptr) total += static_cast<float>(cell.linkRecords.Get()[l]->kind);
    }
    for (uint32_t o = 0; o < cellHeader.occluderCount; ++o) {
      const zyn::SceneOccluder& occluder = *cell.occluders.Get()[o];
      total += static_cast<float>(occluder.data->id);
      for (uint32_t k = 0; k < zyn::OccluderVertexCount(occluder); ++k) total += occluder.points.Get()[4 * k];
      for (uint32_t k = 0; k < occluder.planeCount; ++k) total += occluder.planes.Get()[4 * k + 3];
    }
    if (const zyn::SceneOccluderPolygonSet* walls = cellHeader.occluderPolygons.Get()) {
      const uint16_t* index = walls->indices.Get();
      for (uint32_t p = 0; p < walls->polygonCount; ++p) {
        for (uint32_t v = 0; v < walls->polygonSizes.Get()[p]; ++v) total += walls->vertices.Get()[4 * *index++];
      }
    }
    for (uint32_t k = 0; k < cellHeader.placementCount; ++k) total += static_cast<float>(cell.placements.Get()[k].words[0]);
    // The entry is the cell's only with instance placements.
    const zyn::SceneTerrainGroupEntry* entry =
        cellHeader.instancePlacements.Get() != nullptr ? cellHeader.terrainGroupEntry.Get() : nullptr;
    if (entry != nullptr) {
      total += entry->matrix[15] + (entry->scaled.Get() != nullptr ? entry->scaled->scale[3] : 0.0f);
    }
    const float centre[3] = {cellHeader.boundsCentre[0], cellHeader.boundsCentre[1], cellHeader.boundsCentre[2]};
    const int32_t child = LookUp(cell.childBsp.Get(), cellHeader.childBspNodeCount, centre);
    if (child >= 0 && static_cast<uint32_t>(child) >= cellHeader.childCellCount) __builtin_trap();
  }
  if (const zyn::SceneTerrainGroupList* groups = record.terrainGroups.Get()) {
    for (uint32_t g = 0; g < groups->count; ++g) {
      const zyn::SceneTerrainGroupEntry& entry = *groups->entries.Get()[g];
      total += static_cast<float>(entry.resourceId) + entry.renderValues[1];
      if (entry.scaled.Get() != nullptr) total += entry.scaled->matrix[0];
    }
  }
  sink = total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const packer::ByteLayout& layout = GroupLayout();
  const size_t sectionSize = layout.bytes.size();
  fuzz::LowBlock block(layout.bytes.data(), sectionSize);
  fuzz::PlaceMutatedLayout(layout, block.get(), data, size);
  const auto* record = reinterpret_cast<const zyn::SceneCellGroupRecord*>(block.get());
  if (!zyn::CheckCellGroupData(record, block.get(), sectionSize, nullptr)) return 0;
  ReadAccepted(*record);
  static zyn::Scene* scene = new zyn::Scene(nullptr);
  zyn::SceneCellGroup* group = scene->CreateCellGroup(record, block.get(), sectionSize, nullptr);
  if (group == nullptr) __builtin_trap();  // the check passed just now
  const zyn::Vector4 points[3] = {{0, 0, 0, 0}, {35, 2, 1, 0}, {-100, 0, 0, 0}};
  for (const zyn::Vector4& p : points) {
    if (zyn::SceneCell* cell = group->FindCell(p)) sink = static_cast<float>(cell->GetPortalCount());
  }
  WalkVolumes(*group);
  // The probe lookup descends the tree and blends through the neighbours it was given.
  if (zyn::HasLightProbes(group)) {
    float coefficients[zyn::SceneProbeCell::kCoefficientCount];
    zyn::Vector4 tint{};
    float value2 = 0.0f, value1 = 0.0f;
    for (const zyn::Vector4& p : points) {
      if (zyn::SampleLightProbes(p, coefficients, group, &tint, &value2, &value1)) sink = coefficients[0] + tint.x + value2;
    }
  }
  Contents contents(*scene);
  // Every occluder carved into a volume seeing everything from two eyes: the shapes' edges,
  // faces and hull adjacency are walked.
  for (const zyn::Vector4& eye : {zyn::Vector4{-20, 1, 2, 0}, zyn::Vector4{30, -4, 9, 0}}) {
    zyn::ViewVolume volume{};
    volume.Init(&zyn::DefaultCullingAllocator::Shared());
    volume.eye = eye;
    volume.forward = {1, 0, 0, 0};
    for (uint32_t c = 0; c < group->GetCellCount(); ++c) {
      const zyn::SceneCellData& cell = *group->GetCell(c)->GetData();
      for (uint32_t o = 0; o < cell.header->occluderCount; ++o) sink = volume.AddOccluder(*cell.occluders.Get()[o]) ? 1.0f : 0.0f;
      group->GetCell(c)->ApplyOccluderPolygons(volume);
    }
    volume.Reset();
  }
  group->ShiftOrigin({7, -3, 1, 0});
  // Hung beneath the global cell, the group takes the entities lying within it out of that
  // cell's bins; taken down again, they are placed anew.
  group->SetParentCell(scene->GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0));
  contents.entities[2]->SetMatrix(At(-40, 1, 4));
  group->SetParentCell(nullptr);
  for (const zyn::Vector4& p : points) {
    if (zyn::SceneCell* cell = group->FindCell(p)) sink = static_cast<float>(cell->GetBinCount());
  }
  WalkVolumes(*group);
  // Terrain groups whose resources are not loaded: attaching and detaching look them up only.
  if (const zyn::SceneTerrainGroupList* groups = record->terrainGroups.Get()) {
    for (uint32_t g = 0; g < groups->count; ++g) {
      group->AttachTerrainGroup(groups->entries.Get()[g].Get());
      group->DetachTerrainGroup(groups->entries.Get()[g].Get());
    }
  }
  group->Release();
  return 0;
}
