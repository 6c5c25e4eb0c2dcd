// The planner's side of box obstacles: validation, placement with nudged retries, removal,
// and the per-layer cut that replaces the touched areas by pieces and refreshes the layer's
// islands, links and change count.
#include <cmath>
#include <cstdint>

#include "bfx/planner/crossgraph/XGraph.h"
#include "bfx/planner/cutter/AreaCutter.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/AreaRecords.h"
#include "bfx/planner/obstacles/BoxObstacle.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/geometry/SideTests.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr float kLowestPenalty = 1.0f;
constexpr float kHighestPenalty = 15.0f;
constexpr uint32_t kMaskBits = 0xFFFFu;
constexpr int32_t kNudgeCount = 6;
constexpr float kNudgeShareOfUnit = 0.05f;
constexpr float kNudgeShareOfDistance = 5.96e-6f;
/// A layer with this few island ids left takes no more obstacles.
constexpr int32_t kFewestFreeIslands = 20;
constexpr int32_t kIslandIds = 32 * IslandTable::kIdWords;
constexpr float kCollectShareOfUnit = 0.1f;
constexpr float kCollectClearanceFactor = 1.7320508f;

/// The directions a refused placement is retried along, each at twice the step before.
constexpr Vec3 kObstacleNudgeTable[kNudgeCount] = {
    {0.6324555f, 0.6324555f, 0.4472136f},   {0.6324555f, 0.6324555f, -0.4472136f},
    {-0.6830127f, 0.1830126f, 0.7071068f},  {-0.6830127f, 0.1830126f, -0.7071068f},
    {0.1157476f, -0.4319751f, 0.8944272f},  {0.1157476f, -0.4319751f, -0.8944272f},
};

bool IsFiniteVector(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFiniteQuaternion(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

bool LayerTakesObstacles(PlannerLayer* layer) {
  return layer != nullptr && layer->GetTileCount() > 0 &&
         kIslandIds - layer->GetIslands().GetUsedCount() > kFewestFreeIslands;
}

/// The whole areas in use of the layer's tiles that the obstacle grown by the clearance
/// may touch, each once.
void CollectAreas(PlannerLayer& layer, const ObstacleImpl& obstacle, float clearance, const NavTile* skipped,
                  Array<Area*>* out) {
  Box bounds;
  obstacle.GetBounds(&bounds);
  Array<NavTile*> tiles(kCategoryPlanner);
  layer.TilesInBox(GrowBox(bounds, GetWorldScale() * kCollectShareOfUnit + clearance * kCollectClearanceFactor),
                   &tiles);
  const Box reach = GrowBox(bounds, clearance);
  for (NavTile* tile : tiles) {
    if (tile == skipped) continue;
    auto consider = [&](Area* area) {
      if (!BoxesDisjoint(BoundsOfArea(*area), reach)) out->Push(area);
    };
    for (Area* a = FirstArea(tile->chunk); a != AreaBlockEnd(tile->chunk); a = NextArea(a)) consider(a);
    for (Area* a : tile->extraAreas) consider(a);
  }
}

}  // namespace

ObstacleImpl* Planner::InsertObstacle(const Vec3& position, const Quaternion& orientation, const Vec3& size,
                                      const ObstacleDat& requested, int32_t serial) {
  ObstacleDat params = requested;
  params.m_penaltyMult = std::fmin(std::fmax(params.m_penaltyMult, kLowestPenalty), kHighestPenalty);
  params.m_mask &= kMaskBits;
  if (params.m_mask == 0 || params.m_penaltyMult == kLowestPenalty || std::isnan(requested.m_penaltyMult) ||
      !IsFiniteVector(position) || !IsFiniteQuaternion(orientation) || !IsFiniteVector(size)) {
    return nullptr;
  }
  const Vec3 half = size * 0.5f;
  const Box local{half * -1.0f, half};
  const float step = std::fmax(GetWorldScale() * kNudgeShareOfUnit, Vec3Length(position) * kNudgeShareOfDistance);
  for (int32_t attempt = 0; attempt <= kNudgeCount; ++attempt) {
    Vec3 at = position;
    if (attempt > 0) at = at + kObstacleNudgeTable[attempt - 1] * (step * std::ldexp(1.0f, attempt - 1));
    const int32_t number = obstacles_.AllocateObstacleNumber();
    if (number == 0) return nullptr;
    auto* obstacle = new (kCategoryObstacles)
        BoxObstacle(this, number, serial, MatrixFromQuatPosition(orientation, at), local, params);
    obstacles_.RegisterObstacle(obstacle);
    int32_t result = kCutDone;
    for (uint32_t i = 0; i < kLayerCount && result == kCutDone; ++i) {
      if ((params.m_layers & (1u << i)) == 0 || !LayerTakesObstacles(layers_[i])) continue;
      result = CutObstacleIntoLayer(obstacle, i, false, nullptr);
    }
    if (result == kCutDone) return obstacle;
    for (uint32_t i = 0; i < kLayerCount; ++i) {
      if ((obstacle->insertedLayers & (1u << i)) != 0 && layers_[i] != nullptr && layers_[i]->GetTileCount() > 0) {
        CutObstacleIntoLayer(obstacle, i, true, nullptr);
      }
    }
    obstacles_.UnregisterObstacle(obstacle);
    delete obstacle;
    if (result != kCutRefused) return nullptr;
  }
  return nullptr;
}

void Planner::RemoveObstacle(ObstacleImpl* obstacle) {
  if (obstacle == nullptr || obstacle->id < 1 || obstacle->id > ObstacleRegistry::kLastNumber) return;
  bool failed = false;
  for (uint32_t i = 0; i < kLayerCount; ++i) {
    if ((obstacle->insertedLayers & (1u << i)) == 0 || layers_[i] == nullptr || layers_[i]->GetTileCount() == 0) {
      continue;
    }
    failed |= CutObstacleIntoLayer(obstacle, i, true, nullptr) != kCutDone;
  }
  if (failed) return;
  obstacles_.UnregisterObstacle(obstacle);
  delete obstacle;
}

int32_t Planner::CutObstacleIntoLayer(ObstacleImpl* obstacle, uint32_t index, bool removing, const NavTile* tile) {
  PlannerLayer* layer = GetLayer(index);
  if (layer == nullptr) return kCutFailed;
  const float clearance = layer->GetParameters()[0];
  Array<Area*> areas(kCategoryPlanner);
  CollectAreas(*layer, *obstacle, clearance, tile, &areas);

  AreaCutter cutter;
  // Too many edges for one operation: no placement nearby would fit either.
  if (cutter.AddAreas(areas.begin(), areas.Count()) != kCutDone) return kCutFailed;
  const int32_t result = removing ? cutter.UncutObstacle(*obstacle, clearance)
                                  : cutter.CutObstacle(MakeObstacleCutShape(*obstacle, clearance));
  // Geometry that gives no clean cut or no convex pieces here may do so a little way off.
  if (result != kCutDone) return kCutRefused;

  // The links with an end on these areas come off while the areas change under them.
  Array<LinkBase*> links(kCategoryPlanner);
  CollectLinksOnAreas(*this, *layer, areas, &links);
  const uint32_t layerBit = 1u << index;
  DetachLinks(*this, links, layerBit);
  layer->GetIslands().ReleaseAreaList(areas);
  // The cross-graph follows the areas' records while it is on; off, it is rebuilt before
  // its next search.
  const bool followCrossGraph = GetPlannerInstance()->crossGraphSwitch != 0;
  XGraph& crossGraph = layer->GetCrossGraph();
  if (followCrossGraph) {
    Array<Area*> going(kCategoryPlanner);
    Array<Area*> staying(kCategoryPlanner);
    AppendRecordsInUse(areas, &going);
    AppendAdjacentRecords(areas, &staying);
    crossGraph.RemoveAreas(going, staying);
  }
  cutter.UpdateObstacleLists(obstacle, !removing);
  cutter.RebuildAreas(areas.begin(), areas.Count());
  layer->GetIslands().FloodAreaList(areas);
  if (removing) {
    obstacle->insertedLayers &= ~layerBit;
  } else {
    obstacle->insertedLayers |= layerBit;
  }
  if (followCrossGraph) {
    Array<Area*> added(kCategoryPlanner);
    AppendRecordsInUse(areas, &added);
    crossGraph.AddAreas(added);
  } else {
    crossGraph.MarkOutOfDate();
  }
  AttachLinks(*this, links, layerBit);
  layer->NoteChange();
  return kCutDone;
}

}  // namespace bfx
