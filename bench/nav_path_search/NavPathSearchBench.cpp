// FindAreaPath with stored costs over a generated mesh of 16 tiles of 37 x 37 cells (100
// world units; about a tenth left out as holes; cost factors 1 to 4 by row band), the tiles
// joined across their seams by three links each, for 2,000 seeded start and goal pairs;
// beside it Boost.Graph's astar_search over the same area graph with the same integer step
// costs (stored edge costs, link costs) and the same heuristic. Both report the summed route
// cost of every pair, the routes found, and how many pairs' costs differ from the other's.
// Then the locator's nearest area for 10,000 seeded points beside a brute-force scan of every
// area, with the count of points whose nearest distances differ.

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/HalfLinkPairs.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/mesh/TileAreaCursor.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaPathSearch.h"
#include "bfx/planner/search/TraversalCost.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "tests/support/RecordLink.h"
#include "tools/packer/navigation/NavMeshSource.h"
#include "tools/packer/navigation/NavMeshWriter.h"

namespace {

constexpr size_t kMiddlewareBytes = 32u << 20;
constexpr float kUnitLength = 200.0f;
constexpr int kTilesPerSide = 4;
constexpr int kCellsPerSide = 37;
constexpr float kCell = 100.0f;
// 37 cells of 100 units make a tile 3,700 units wide, so the whole mesh runs from 0 to 14,800 on
// both axes.
constexpr float kTileSpan = kCellsPerSide * kCell;
constexpr int kHoleOneIn = 10;
constexpr int kRowsPerCostBand = 5;
constexpr uint32_t kCostFactors = 4;
constexpr int kLinksPerSeam = 3;
constexpr int kPairs = 2000;
constexpr int kPoints = 10000;
// Stands for "no route" in both cost lists and is also the infinity of the Boost search, so a real
// route cost has to stay below it.
constexpr uint32_t kNoRoute = 0xFFFFFFFFu;

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, uint32_t>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// The generated mesh loaded into a middleware context, its areas numbered, its links made,
// and the same graph for Boost.
struct Mesh {
  // The order matters: areas can be listed only once the resource is loaded, links need the areas,
  // and BuildGraph reads both indexOf and the half links that MakeLinks creates.
  Mesh() {
    bfx::SystemParams params;
    params.worldScale = kUnitLength;
    bfx::CreateSystem(nullptr, kMiddlewareBytes, params, nullptr);
    bfx::RegisterPlanner();
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
    std::string error;
    packer::NavMeshSource source;
    packer::ParseNavMeshSource(Source(), "bench.nav.txt", &source, &error);
    image = packer::WriteNavMeshImage(source, packer::WordOrder::kLittle);
    bfx::AddResource(&handle, image.data(), image.size(), bfx::PlacementRecord{});
    layer = bfx::GetPlanner(bfx::GetDefaultSpace())->GetLayer(0);
    for (int32_t slot = 0; slot < layer->GetHighWater(); ++slot) {
      bfx::TileAreaCursor cursor(*layer->GetTile(slot));
      while (bfx::Area* area = cursor.Next()) {
        area->searchParent = nullptr;
        areas.push_back(area);
      }
    }
    // The graph's vertex of each area.
    for (size_t i = 0; i < areas.size(); ++i) indexOf[areas[i]] = static_cast<Vertex>(i);
    MakeLinks();
    BuildGraph();
    std::mt19937 random(2026);
    std::uniform_int_distribution<size_t> pick(0, areas.size() - 1);
    // The fixed seed gives both searches the same pairs. The draws are independent, so a pair may
    // have the same area as start and goal.
    for (int i = 0; i < kPairs; ++i) pairs.push_back({areas[pick(random)], areas[pick(random)]});
  }
  // Takes things down in reverse: links are detached while the layer still exists, then the
  // resource goes, then the system. Members are destroyed after this body, so image is still alive
  // when the resource is removed.
  ~Mesh() {
    for (test::RecordLink* link : links) {
      bfx::DetachLinkFromLayer(*link, *layer, nullptr);
      delete link;
    }
    bfx::RemoveResource(&handle);
    handle.Reset();
    bfx::DestroySystem();
  }

  // Writes the mesh as source text. The raw mt19937 values are used without a distribution, and
  // the standard fixes that sequence, so every standard library generates the same holes.
  static std::string Source() {
    std::mt19937 random(7);
    std::ostringstream text;
    for (int ty = 0; ty < kTilesPerSide; ++ty) {
      for (int tx = 0; tx < kTilesPerSide; ++tx) {
        text << "tile layer 0\n";
        for (int row = 0; row < kCellsPerSide; ++row) {
          // Each row is a grid of its own, one cell high, so that it can carry its own cost. Rows
          // 0 to 4 cost 1, rows 5 to 9 cost 2, rows 20 to 24 cost 1 again, and row 36 costs 1 + 7
          // % 4 = 4. Coordinates reach 14,700 at most, which the stream's default six digits print
          // exactly.
          text << "grid " << tx * kTileSpan << " " << ty * kTileSpan + row * kCell << " 0 " << kCellsPerSide << " 1 "
               << kCell << " cost " << 1 + (row / kRowsPerCostBand) % kCostFactors;
          std::string holes;
          for (int column = 0; column < kCellsPerSide; ++column) {
            // One draw per cell, hole or not. The row in "column,0" is 0 because the grid has a
            // single row.
            if (random() % kHoleOneIn == 0) holes += " " + std::to_string(column) + ",0";
          }
          text << (holes.empty() ? "" : " holes" + holes) << "\n";
        }
      }
    }
    return text.str();
  }

  // The reach of one cell lets a point that falls in a hole settle on a neighbouring cell instead.
  // The result is null when nothing lies that near, and Link skips it.
  bfx::Area* AreaAt(float x, float y) const { return layer->FindClosestArea({x, y, 0.0f}, {}, kCell); }

  // Three links across each seam between neighbouring tiles, between the cells on either side.
  void MakeLinks() {
    for (int ty = 0; ty < kTilesPerSide; ++ty) {
      for (int tx = 0; tx < kTilesPerSide; ++tx) {
        for (int k = 1; k <= kLinksPerSeam; ++k) {
          // For k = 1, 2, 3 this gives 975, 1,900 and 2,825 units from the tile's corner. 1,900 is
          // the line between cells 18 and 19, so there the locator decides which of the two gets
          // the link.
          const float along = (static_cast<float>(k) * kCellsPerSide / (kLinksPerSeam + 1) + 0.5f) * kCell;
          // Each tile links only towards higher x and higher y, so a seam is handled once. With 24
          // seams that makes 72 links at most.
          if (tx + 1 < kTilesPerSide) {
            const float seam = (tx + 1) * kTileSpan;
            // Half a cell either side of the seam is the middle of the cells that touch it: for
            // the seam at 3,700, x = 3,650 and x = 3,750.
            Link(AreaAt(seam - kCell / 2, ty * kTileSpan + along), AreaAt(seam + kCell / 2, ty * kTileSpan + along));
          }
          if (ty + 1 < kTilesPerSide) {
            const float seam = (ty + 1) * kTileSpan;
            Link(AreaAt(tx * kTileSpan + along, seam - kCell / 2), AreaAt(tx * kTileSpan + along, seam + kCell / 2));
          }
        }
      }
    }
  }
  void Link(bfx::Area* a, bfx::Area* b) {
    // Holes beside a seam can leave an end without an area, or bring both ends to the same one.
    // Such a link is dropped, so the reported link count can be below 72.
    if (a == nullptr || b == nullptr || a == b) return;
    // The links vector owns the link from here on; the destructor detaches and deletes it. Both
    // ends are given as segments of zero length at the area's centre.
    links.push_back(new (bfx::kCategoryPlanner) test::RecordLink(bfx::GetPlanner(bfx::GetDefaultSpace()), {}));
    bfx::CreateHalfLinkPair(*links.back(), *layer, a, {a->centre, a->centre}, b, {b->centre, b->centre}, nullptr);
  }

  // The area graph with the search's own step costs: stored edge costs and link costs.
  void BuildGraph() {
    // With vecS storage, vertices are numbered 0, 1, 2 and so on as they are added, so vertex i is
    // areas[i]. indexOf and CentreHeuristic both depend on this.
    for (size_t i = 0; i < areas.size(); ++i) boost::add_vertex(graph);
    const bfx::SearchFilter working = bfx::MakeSearchFilter(Filter());
    for (bfx::Area* area : areas) {
      for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
        const bfx::AreaEdge& edge = area->Edges()[i];
        // The graph is directed and each area adds only its outgoing steps, so the way back comes
        // from the neighbour's own edge with its own stored cost. Edges without a neighbour are
        // borders and add nothing.
        if (edge.neighbour != nullptr) boost::add_edge(indexOf[area], indexOf[edge.neighbour], edge.cost, graph);
      }
      // The other end of a half link is its twin's area. A link becomes two graph edges when both
      // of its halves are usable, each costed from its own side.
      for (const bfx::HalfLink* half = area->halfLinks; half != nullptr; half = half->next) {
        if (!half->IsUsable()) continue;
        const uint32_t cost = bfx::TraversalCost(nullptr, *area, *half->twin->area, working, half->link, false);
        boost::add_edge(indexOf[area], indexOf[half->twin->area], cost, graph);
      }
    }
  }

  // Shared by the planner's search, the link costs in BuildGraph and the heuristic's scale. A
  // change made here reaches all three, which keeps the two searches comparable.
  static bfx::AreaFilter Filter() {
    bfx::AreaFilter filter;
    filter.linkKinds = 0xFFFFFFFFu;
    return filter;
  }

  std::vector<uint8_t> image;
  bfx::ResourceHandle handle;
  bfx::PlannerLayer* layer = nullptr;
  std::vector<bfx::Area*> areas;
  std::map<bfx::Area*, Vertex> indexOf;
  std::vector<test::RecordLink*> links;
  Graph graph;
  std::vector<std::pair<bfx::Area*, bfx::Area*>> pairs;
};

// Built on the first call and shared by all benchmarks. Each one calls this before its timed loop,
// so loading is never timed.
Mesh& TheMesh() {
  static Mesh mesh;
  return mesh;
}

uint32_t PlannerRouteCost(bfx::Area* from, bfx::Area* to) {
  bfx::Path* path = bfx::FindAreaPath(from->centre, from, to->centre, to, Mesh::Filter(), true);
  if (path == nullptr) return kNoRoute;
  delete path;
  // The cost is read from the goal area, where the search leaves it, so it has to be taken before
  // another search runs. The area belongs to the mesh, not to the path, and outlives the delete.
  return to->searchCost;
}

// Thrown to end Boost's search at the goal, since astar_search has no early exit of its own.
struct GoalReached {};

class GoalVisitor : public boost::default_astar_visitor {
 public:
  explicit GoalVisitor(Vertex goal) : goal_(goal) {}
  // Called when a vertex is taken off the queue, not when it is first seen. By then the goal's
  // distance is final, provided the heuristic never overestimates; stopping at discovery could
  // return a dearer route.
  void examine_vertex(Vertex v, const Graph&) const {
    if (v == goal_) throw GoalReached{};
  }

 private:
  Vertex goal_;
};

// The same heuristic as the planner's: trunc(distance to the goal x scale), less one.
class CentreHeuristic : public boost::astar_heuristic<Graph, uint32_t> {
 public:
  CentreHeuristic(const Mesh& mesh, const bfx::Vec3& goal, float scale) : mesh_(&mesh), goal_(goal), scale_(scale) {}
  uint32_t operator()(Vertex v) const { return bfx::Heuristic(*mesh_->areas[v], goal_, scale_); }

 private:
  const Mesh* mesh_;
  bfx::Vec3 goal_;
  float scale_;
};

// Buffers reused for a whole run of pairs. They need no clearing in between, because astar_search
// resets every vertex's entries at the start of each call, and that reset is part of the measured
// time.
struct BoostSearch {
  explicit BoostSearch(const Mesh& mesh)
      : distance(mesh.areas.size()), cost(mesh.areas.size()), predecessor(mesh.areas.size()) {}
  std::vector<uint32_t> distance;
  std::vector<uint32_t> cost;
  std::vector<Vertex> predecessor;
};

uint32_t BoostRouteCost(Mesh& mesh, BoostSearch& search, bfx::Area* from, bfx::Area* to) {
  // Both areas must come from mesh.areas: operator[] on the map would quietly add an unknown one
  // as vertex 0.
  const Vertex start = mesh.indexOf[from];
  const Vertex goal = mesh.indexOf[to];
  const float scale = bfx::MakeSearchFilter(Mesh::Filter()).scale;
  try {
    // closed_plus keeps infinity plus anything at infinity. Plain uint32_t addition would wrap,
    // 0xFFFFFFFF + 5 giving 4, and an unreached vertex would look cheap.
    boost::astar_search(
        mesh.graph, start, CentreHeuristic(mesh, to->centre, scale),
        boost::visitor(GoalVisitor(goal))
            .predecessor_map(boost::make_iterator_property_map(search.predecessor.begin(), boost::get(boost::vertex_index, mesh.graph)))
            .distance_map(boost::make_iterator_property_map(search.distance.begin(), boost::get(boost::vertex_index, mesh.graph)))
            .rank_map(boost::make_iterator_property_map(search.cost.begin(), boost::get(boost::vertex_index, mesh.graph)))
            .distance_inf(kNoRoute)
            .distance_combine(boost::closed_plus<uint32_t>(kNoRoute)));
  } catch (const GoalReached&) {
    // The usual way out. The property maps write straight into the search's vectors, so the
    // distances survive the throw. When start and goal are the same area, the start is examined
    // first and the cost is 0.
    return search.distance[goal];
  }
  // The queue ran empty without meeting the goal, as when holes cut it off from the start.
  return kNoRoute;
}

// Both lists must follow the order of mesh.pairs and have equal length. A route found by only one
// search counts as a difference, while a pair neither can join does not. The sum is 64-bit because
// 2,000 costs may not fit in 32.
void ReportRoutes(benchmark::State& state, const std::vector<uint32_t>& costs, const std::vector<uint32_t>& other) {
  uint64_t total = 0;
  int64_t found = 0;
  int64_t differ = 0;
  for (size_t i = 0; i < costs.size(); ++i) {
    if (costs[i] != kNoRoute) {
      total += costs[i];
      ++found;
    }
    if (costs[i] != other[i]) ++differ;
  }
  state.counters["pairs"] = static_cast<double>(costs.size());
  state.counters["routes"] = static_cast<double>(found);
  state.counters["cost_sum"] = static_cast<double>(total);
  state.counters["cost_differs"] = static_cast<double>(differ);
  state.counters["areas"] = static_cast<double>(TheMesh().areas.size());
  state.counters["links"] = static_cast<double>(TheMesh().links.size());
}

std::vector<uint32_t> AllPlannerCosts(Mesh& mesh) {
  std::vector<uint32_t> costs;
  for (const auto& [from, to] : mesh.pairs) costs.push_back(PlannerRouteCost(from, to));
  return costs;
}

std::vector<uint32_t> AllBoostCosts(Mesh& mesh) {
  BoostSearch search(mesh);
  std::vector<uint32_t> costs;
  for (const auto& [from, to] : mesh.pairs) costs.push_back(BoostRouteCost(mesh, search, from, to));
  return costs;
}

void BM_FindAreaPath(benchmark::State& state) {
  Mesh& mesh = TheMesh();
  std::vector<uint32_t> costs;
  for (auto _ : state) {
    costs = AllPlannerCosts(mesh);
    benchmark::DoNotOptimize(costs.data());
  }
  // The other search runs once here, after the timed loop, only to supply the costs to compare
  // with.
  ReportRoutes(state, costs, AllBoostCosts(mesh));
}
BENCHMARK(BM_FindAreaPath)->Unit(benchmark::kMillisecond);

void BM_BoostAStar(benchmark::State& state) {
  Mesh& mesh = TheMesh();
  std::vector<uint32_t> costs;
  for (auto _ : state) {
    costs = AllBoostCosts(mesh);
    benchmark::DoNotOptimize(costs.data());
  }
  ReportRoutes(state, costs, AllPlannerCosts(mesh));
}
BENCHMARK(BM_BoostAStar)->Unit(benchmark::kMillisecond);

std::vector<bfx::Vec3> Points() {
  std::mt19937 random(99);
  // Points range from -200 to 15,000, so some fall outside the mesh, and their heights put them up
  // to 100 units above or below its flat surface.
  std::uniform_real_distribution<float> across(-200.0f, kTilesPerSide * kTileSpan + 200.0f);
  std::uniform_real_distribution<float> up(-100.0f, 100.0f);
  std::vector<bfx::Vec3> points;
  for (int i = 0; i < kPoints; ++i) points.push_back({across(random), across(random), up(random)});
  return points;
}

// Both the locator's answer and the scan are measured with this same function, so choosing the
// same area gives bit-identical floats and ReportNearest can compare them exactly.
float DistanceTo(const bfx::Area& area, const bfx::Vec3& point) {
  bfx::Vec3 closest;
  bfx::ClosestPointOnArea(&closest, area, point, nullptr);
  return bfx::Vec3Length(closest - point);
}

std::vector<float> LocatorDistances(Mesh& mesh, const std::vector<bfx::Vec3>& points) {
  std::vector<float> nearest;
  for (const bfx::Vec3& point : points) {
    bfx::Area* area = mesh.layer->FindClosestArea(point, {}, bfx::kMaxFloat);
    // No real distance is negative, so -1 for "no area found" shows up as a difference from the
    // scan.
    nearest.push_back(area != nullptr ? DistanceTo(*area, point) : -1.0f);
  }
  return nearest;
}

std::vector<float> ScanDistances(Mesh& mesh, const std::vector<bfx::Vec3>& points) {
  std::vector<float> nearest;
  for (const bfx::Vec3& point : points) {
    float best = bfx::kMaxFloat;
    for (bfx::Area* area : mesh.areas) {
      const float d = DistanceTo(*area, point);
      // Only the distance is kept, so two areas equally near a point, as on a shared edge, do not
      // count as a disagreement with the locator.
      if (d < best) best = d;
    }
    nearest.push_back(best);
  }
  return nearest;
}

void ReportNearest(benchmark::State& state, const std::vector<float>& distances, const std::vector<float>& other) {
  int64_t differ = 0;
  double total = 0.0;
  for (size_t i = 0; i < distances.size(); ++i) {
    if (distances[i] != other[i]) ++differ;
    total += distances[i];
  }
  state.counters["points"] = static_cast<double>(distances.size());
  state.counters["distance_sum"] = total;
  state.counters["nearest_differs"] = static_cast<double>(differ);
}

void BM_FindClosestArea(benchmark::State& state) {
  Mesh& mesh = TheMesh();
  const std::vector<bfx::Vec3> points = Points();
  std::vector<float> nearest;
  for (auto _ : state) {
    nearest = LocatorDistances(mesh, points);
    benchmark::DoNotOptimize(nearest.data());
  }
  ReportNearest(state, nearest, ScanDistances(mesh, points));
}
BENCHMARK(BM_FindClosestArea)->Unit(benchmark::kMillisecond);

// One iteration measures 10,000 points against roughly 19,700 areas, close to 200 million distance
// calls, where the locator's benchmark makes one such call per point after its lookup.
void BM_ClosestAreaScan(benchmark::State& state) {
  Mesh& mesh = TheMesh();
  const std::vector<bfx::Vec3> points = Points();
  std::vector<float> nearest;
  for (auto _ : state) {
    nearest = ScanDistances(mesh, points);
    benchmark::DoNotOptimize(nearest.data());
  }
  ReportNearest(state, nearest, LocatorDistances(mesh, points));
}
BENCHMARK(BM_ClosestAreaScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
