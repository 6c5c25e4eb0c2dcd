// libFuzzer target: a navigation data image added to a space through the runtime's checks and
// the 2D planner's mesh handler, then what loaded walked (every record reached over its
// neighbour references, and from each area's centre the area-tree query, the nearest wall and
// whether the tile's first area connects to it, for a plain and a blocking request); then a
// copy of the image placed just east of the first tile, across a gap and beside a box
// obstacle on the seam that the hash places, so that the copy is stitched to it (vertices
// inserted, edges bridged, the obstacle lifted and cut in again), and everything walked
// again; then in each layer, between two areas a hash of the input picks: the straight
// walk, the area search with the corners along each route found and the route pulled taut
// and built into a polyline path, a navprobe, a clearance test and a polyline request
// between the two points, and the nearest areas around the second point;
// again with a link made between them (one-way, kinds and multiplier from the hash, a NaN
// among them), with it switched off, and with a strip along them, and with a box obstacle the
// hash places near the second point cut into the layer (the queries again over its pieces)
// and taken out again; then the seam obstacle destroyed and the copy removed, its bridges
// with it, and what is left walked again; then the image added a second time, and removed
// again, the links losing their half-links with the tiles, and destroyed. The input is the
// image, in either byte order. A crash, a hang, an access outside the image, a reference
// that leads to no record in use of a loaded tile (its areas, their pieces, its bridges), a
// route whose steps are not joined,
// a corner outside its route, a route pulled taut (with and without rerouting round inner
// vertices) whose areas no longer join or whose points leave them, a polyline path built
// from it that is valid without segments, a navprobe with a negative distance, a
// polyline request on a layer without its path object, a removed obstacle still covering a
// piece, or a link left on a removed tile is a finding.
// The input is one mode byte, then the image: bit 0 mends the image's checksum first (so that
// mutations reach the chunks), bit 1 adds it as a task with multicore on, bit 2 places it
// turned and a layer up. With VALLORN_FUZZ_SEEDS naming a folder, the yard's tiles are written
// there as seeds, one image per tile in each byte order, and its two ground tiles in one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bfx/planner/corridor/CornerSearch.h"
#include "bfx/planner/corridor/CorridorSmoothing.h"
#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/AreaTreeQuery.h"
#include "bfx/planner/mesh/TileAreaCursor.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/planner/NearestWall.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/NavProbe.h"
#include "bfx/planner/planner/PlannerHandles.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PlannerQueries.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaPathSearch.h"
#include "bfx/planner/search/WalkStraight.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/resources/ByteOrder.h"
#include "bfx/runtime/resources/ImageCheck.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "tools/packer/navigation/NavMeshWriter.h"

namespace {

constexpr size_t kMiddlewareBlock = 2u << 20;
constexpr float kUnitLength = 200.0f;
constexpr uint8_t kMendChecksum = 1 << 0;
constexpr uint8_t kAsTask = 1 << 1;
constexpr uint8_t kTurnedAndRaised = 1 << 2;

void WriteSeeds(const char* folder) {
  std::ifstream in(std::string(VALLORN_SOURCE_DATA_PATH) + "/navigation/yard.nav.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  packer::NavMeshSource yard;
  std::string error;
  if (!packer::ParseNavMeshSource(text.str(), "yard.nav.txt", &yard, &error)) return;
  const auto write = [folder](const packer::NavMeshSource& source, const std::string& stem) {
    for (packer::WordOrder order : {packer::WordOrder::kLittle, packer::WordOrder::kBig}) {
      std::vector<uint8_t> image = packer::WriteNavMeshImage(source, order);
      image.insert(image.begin(), kMendChecksum);
      const std::string name =
          std::string(folder) + "/nav-yard-" + stem + (order == packer::WordOrder::kBig ? "-be" : "-le");
      std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                  static_cast<std::streamsize>(image.size()));
    }
  };
  packer::NavMeshSource ground;
  for (size_t t = 0; t < yard.tiles.size(); ++t) {
    packer::NavMeshSource one;
    one.tiles.push_back(yard.tiles[t]);
    write(one, "tile" + std::to_string(t));
    if (yard.tiles[t].layer == 0) ground.tiles.push_back(yard.tiles[t]);
  }
  write(ground, "ground");
}

// Every record in use of every loaded tile: the chunks' areas and the bridges (whole or not)
// and their pieces; sorted, for lookups.
std::vector<const bfx::Area*> RecordsInUse(const bfx::Planner& planner) {
  std::vector<const bfx::Area*> records;
  const auto add = [&records](bfx::Area* area) {
    records.push_back(area);
    if (area->pieces == nullptr) return;
    bfx::AreaPiece* piece = bfx::FirstPiece(area->pieces);
    for (uint32_t i = 0; i < area->pieces->count; ++i, piece = bfx::NextPiece(piece)) records.push_back(&piece->area);
  };
  for (uint32_t l = 0; l < bfx::Planner::kLayerCount; ++l) {
    const bfx::PlannerLayer* layer = planner.GetLayer(l);
    for (int32_t slot = 0; layer != nullptr && slot < layer->GetHighWater(); ++slot) {
      bfx::NavTile* tile = layer->GetTile(slot);
      if (tile == nullptr) continue;
      for (bfx::Area* a = bfx::FirstArea(tile->chunk); a != bfx::AreaBlockEnd(tile->chunk); a = bfx::NextArea(a)) add(a);
      for (bfx::Area* extra : tile->extraAreas) add(extra);
    }
  }
  std::sort(records.begin(), records.end());
  return records;
}

bool IsRecordInUse(const std::vector<const bfx::Area*>& records, const bfx::Area* area) {
  return std::binary_search(records.begin(), records.end(), area);
}

// Every record of the tile in use and each one its neighbours reach, which must be a record
// in use; with `queries`, also the tree's candidates (each one of the chunk's own areas) and
// the nearest walls and connectivity around each centre.
void WalkTile(bfx::NavTile& tile, bfx::Planner& planner, const std::vector<const bfx::Area*>& records, bool queries) {
  bfx::MeshChunk* chunk = tile.chunk;
  std::vector<bfx::Area*> open;
  bfx::TileAreaCursor cursor(tile);
  while (bfx::Area* area = cursor.Next()) open.push_back(area);
  for (const bfx::Area* area : open) {
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      const bfx::Area* next = area->Edges()[i].neighbour;
      if (next != nullptr && !IsRecordInUse(records, next)) __builtin_trap();
    }
  }
  if (!queries) return;
  for (bfx::Area* area = bfx::FirstArea(chunk); area != bfx::AreaBlockEnd(chunk); area = bfx::NextArea(area)) {
    bfx::AreaTreeSphereQuery query(tile, area->centre, area->radius);
    while (bfx::Area* candidate = query.Next()) {
      if (reinterpret_cast<uint8_t*>(candidate) < reinterpret_cast<uint8_t*>(bfx::FirstArea(chunk)) ||
          reinterpret_cast<uint8_t*>(candidate) >= reinterpret_cast<uint8_t*>(bfx::AreaBlockEnd(chunk))) {
        __builtin_trap();
      }
    }
    const bfx::AreaHandle handle = bfx::AreaHandle::To(area, &planner);
    const bfx::AreaHandle first = bfx::AreaHandle::To(bfx::FirstArea(chunk), &planner);
    bfx::AreaFilter blocking;
    blocking.blockMask = 0xFFFF;
    for (const bfx::AreaFilter& filter : {bfx::AreaFilter{}, blocking}) {
      bfx::NearestWallResult wall;
      bfx::FindNearestWall(bfx::g_system->world->defaultSpaceHandle, handle, area->centre, 2.0f * area->radius, filter,
                           &wall);
      bfx::AreasConnected(first, handle, filter);
    }
  }
}

// WalkTile over every tile of every layer.
void WalkAll(bfx::Planner& planner, bool queries) {
  const std::vector<const bfx::Area*> records = RecordsInUse(planner);
  for (uint32_t l = 0; l < bfx::Planner::kLayerCount; ++l) {
    const bfx::PlannerLayer* layer = planner.GetLayer(l);
    for (int32_t slot = 0; layer != nullptr && slot < layer->GetHighWater(); ++slot) {
      if (bfx::NavTile* tile = layer->GetTile(slot)) WalkTile(*tile, planner, records, queries);
    }
  }
}

// Whether a piece of any tile's area or bridge still lists the obstacle.
bool AnyPieceListing(const bfx::PlannerLayer& layer, const void* obstacle) {
  const auto lists = [obstacle](const bfx::Area* area) {
    if (area->pieces == nullptr) return false;
    bfx::AreaPiece* piece = bfx::FirstPiece(area->pieces);
    for (uint32_t i = 0; i < area->pieces->count; ++i, piece = bfx::NextPiece(piece)) {
      for (void* listed : piece->obstacles) {
        if (listed == obstacle) return true;
      }
    }
    return false;
  };
  for (int32_t slot = 0; slot < layer.GetHighWater(); ++slot) {
    bfx::NavTile* tile = layer.GetTile(slot);
    if (tile == nullptr) continue;
    for (bfx::Area* a = bfx::FirstArea(tile->chunk); a != bfx::AreaBlockEnd(tile->chunk); a = bfx::NextArea(a)) {
      if (lists(a)) return true;
    }
    for (const bfx::Area* extra : tile->extraAreas) {
      if (lists(extra)) return true;
    }
  }
  return false;
}

// The checksum the image's stated payload has, written in its stated order.
void MendChecksum(uint8_t* image, size_t size) {
  if (size < sizeof(bfx::ImageHeader)) return;
  const bool swapped = bfx::LoadWord(image, false) != 0;
  const uint32_t length = bfx::LoadWord(image + offsetof(bfx::ImageHeader, payloadLength), swapped);
  if (length > size - sizeof(bfx::ImageHeader)) return;
  const uint32_t sum = bfx::ImageChecksum(image + sizeof(bfx::ImageHeader), length);
  bfx::StoreWord(image + offsetof(bfx::ImageHeader, checksum), swapped ? bfx::ByteSwapped(sum) : sum);
}

uint64_t HashOf(const uint8_t* data, size_t size) {
  constexpr uint64_t kFnvOffset = 14695981039346656037ull;
  constexpr uint64_t kFnvPrime = 1099511628211ull;
  uint64_t hash = kFnvOffset;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * kFnvPrime;
  return hash;
}

bool Joined(bfx::Area* from, bfx::Area* to) {
  for (uint32_t i = 0; i < from->EdgeCount(); ++i) {
    if (from->Edges()[i].neighbour.Get() == to) return true;
  }
  for (const bfx::HalfLink* half = from->halfLinks; half != nullptr; half = half->next) {
    if (half->twin != nullptr && half->twin->area == to) return true;
  }
  return false;
}

bool JoinedSteps(const bfx::AreaList& areas) {
  for (int32_t i = 0; i + 1 < areas.Count(); ++i) {
    if (!Joined(areas[i], areas[i + 1])) return false;
  }
  return true;
}

// The route pulled taut, with and without rerouting, and built into a polyline path: a
// rerouted route must still run from its first area to its last over joined steps, and
// every point must lie in one of its areas.
void Smooth(const bfx::Path& path, const bfx::Vec3& pa, const bfx::Vec3& pb, const bfx::AreaFilter& filter) {
  for (uint8_t reroute : {0, 1}) {
    bfx::AreaList areas(bfx::kCategoryPaths);
    for (int32_t i = 0; i < path.GetCount(); ++i) areas.Push(path.GetArea(i));
    bfx::PathPointList points(bfx::kCategoryPaths);
    if (bfx::FindCorridorCorners(pa, pb, &areas, filter, reroute != 0, &points)) {
      if (areas[0] != path.GetArea(0) || areas[areas.Count() - 1] != path.GetArea(path.GetCount() - 1)) __builtin_trap();
      if (!JoinedSteps(areas)) __builtin_trap();
      for (const bfx::PathPoint& point : points) {
        if (std::find(areas.begin(), areas.end(), point.area) == areas.end()) __builtin_trap();
      }
    }
    bfx::PathSegmentList segments(bfx::kCategoryPolylinePaths);
    bfx::PolylineOptions options;
    options.reroute = reroute;
    bfx::PolylinePath::BuildSegments(pa, pa, pb, &areas, filter, options, &segments);
    bfx::ResourceHandle route;
    bfx::MakeResourceHandle(&route, bfx::PolylinePath::Create(bfx::GetDefaultSpace(), 0, segments));
    if (bfx::PolylinePath::IsValid(route) != (segments.Count() > 0)) __builtin_trap();
    bfx::PolylinePath::GetLength(route);
  }
}

// Both searches between the two areas; a route must run from one to the other over joined
// steps.
void Search(bfx::Area* a, const bfx::Vec3& pa, bfx::Area* b, const bfx::Vec3& pb, const bfx::AreaFilter& filter) {
  bfx::AreaList crossed(bfx::kCategoryPaths);
  if (bfx::WalkStraight(pa, a, pb, b, filter, &crossed) && crossed[0] != a) __builtin_trap();
  for (bool stored : {true, false}) {
    bfx::Path* path = bfx::FindAreaPath(pa, a, pb, b, filter, stored);
    if (path == nullptr) continue;
    if (path->GetArea(0) != a || path->GetArea(path->GetCount() - 1) != b) __builtin_trap();
    for (int32_t i = 0; i + 1 < path->GetCount(); ++i) {
      if (!Joined(path->GetArea(i), path->GetArea(i + 1))) __builtin_trap();
    }
    constexpr int32_t kCorners = 8;
    bfx::CornerRecord corners[kCorners];
    for (float radius : {0.0f, 40.0f}) {
      const int32_t n = bfx::FindCorners({path, 0}, {path, path->GetCount() - 1}, pa, {pb, pb}, radius, kCorners, corners);
      for (int32_t i = 0; i < n; ++i) {
        if (corners[i].areaIndex < 0 || corners[i].areaIndex >= path->GetCount()) __builtin_trap();
      }
    }
    Smooth(*path, pa, pb, filter);
    delete path;
  }
}

// The public calls between the two points: a navprobe that wants its route, a clearance
// test and a polyline request, from the space's default handle (the space is not placed,
// so world and space coordinates agree).
void Ask(bfx::PlannerLayer& layer, bfx::Area* a, const bfx::Vec3& pa, const bfx::Vec3& pb, const bfx::AreaFilter& filter,
         uint64_t hash) {
  const bfx::ResourceHandle& space = bfx::g_system->world->defaultSpaceHandle;
  const auto index = static_cast<uint32_t>(layer.GetIndex());
  bfx::NavProbeResult probe;
  probe.wantPath = 1;
  const float distances[] = {0.0f, -5.0f, static_cast<float>(hash & 0xFFF), 1.0e20f};
  bfx::NavProbe(bfx::AreaHandle::To(a, bfx::GetPlanner(bfx::GetDefaultSpace())), pa, pb - pa, distances[(hash >> 12) & 3],
                filter, &probe);
  // Vertices that are not numbers pass the chunk checks and give a distance that is none either.
  if (probe.distance < 0.0f) __builtin_trap();
  bfx::ClearanceResult clearance;
  bfx::TestClearance(space, pb, static_cast<float>((hash >> 16) & 0x3FF), index, filter, &clearance);
  bfx::ResourceHandle route;
  bfx::PolylineOptions options;
  options.tryDirect = static_cast<uint8_t>((hash >> 26) & 1);
  options.reroute = static_cast<uint8_t>((hash >> 27) & 1);
  bfx::FindPolylinePath(&route, space, pa, pb, index, filter, options);
  if (!route.IsValid()) __builtin_trap();  // a path object, empty when there is no route
  bfx::PolylinePath::GetLength(route);
}

// A box obstacle the hash places and sizes near the second point, cut into the layer over
// the links just made: the queries over its pieces, then its removal, after which no piece
// of it may be left.
void CutAndUncut(bfx::PlannerLayer& layer, const bfx::Vec3& pa, const bfx::Vec3& pb, uint64_t hash) {
  bfx::Planner* planner = bfx::GetPlanner(bfx::GetDefaultSpace());
  bfx::ObstacleDat params;
  params.m_layers = 1u << layer.GetIndex();
  params.m_penaltyMult = (hash >> 33) & 1 ? 15.0f : 3.0f;
  params.m_mask = 1u + static_cast<uint32_t>((hash >> 34) & 0xFF);
  const bfx::Vec3 size{1.0f + static_cast<float>((hash >> 4) & 0x1FF), 1.0f + static_cast<float>((hash >> 14) & 0x1FF),
                       1.0f + static_cast<float>((hash >> 20) & 0x3FF)};
  const bfx::Quaternion turn = bfx::QuatFromAxisAngle({0.0f, 0.0f, 1.0f}, static_cast<float>((hash >> 44) & 0xFF) / 40.0f);
  const int32_t before = planner->GetLiveObstacleCount();
  bfx::ResourceHandle box;
  bfx::CreateObstacle(&box, pb, turn, size, params);
  bfx::AreaFilter blocking;
  blocking.blockMask = static_cast<int32_t>(params.m_mask);
  for (const bfx::AreaFilter& filter : {bfx::AreaFilter{}, blocking}) {
    if (bfx::Area* start = layer.FindClosestArea(pa, filter, 1.0e6f)) Ask(layer, start, pa, pb, filter, hash);
  }
  const void* made = box.Resolve();
  bfx::DestroyObstacleNow(box);
  if (box.IsValid()) return;  // an uncut that failed leaves it in place
  if (planner->GetLiveObstacleCount() != before) __builtin_trap();
  if (made != nullptr && AnyPieceListing(layer, made)) __builtin_trap();  // a removed obstacle still covers a piece
}

// Between two areas of the layer the hash picks: the searches, then the same with a link
// made between their points, switched off and on again, and with a strip beside it; both
// kept in `links` for the tiles' removal to take off.
void SearchLayer(bfx::PlannerLayer& layer, uint64_t hash, std::vector<bfx::ResourceHandle>* links) {
  std::vector<bfx::Area*> areas;
  for (int32_t slot = 0; slot < layer.GetHighWater(); ++slot) {
    bfx::NavTile* tile = layer.GetTile(slot);
    if (tile == nullptr) continue;
    bfx::TileAreaCursor cursor(*tile);
    while (bfx::Area* area = cursor.Next()) areas.push_back(area);
  }
  if (areas.empty()) return;
  bfx::Area* a = areas[hash % areas.size()];
  bfx::Area* b = areas[(hash >> 24) % areas.size()];
  const bfx::Vec3 offset{static_cast<float>((hash >> 40) & 0xFF), static_cast<float>((hash >> 48) & 0xFF), 0.0f};
  const bfx::Vec3 pa = a->centre;
  const bfx::Vec3 pb = b->centre + offset;
  bfx::AreaFilter open;
  open.linkKinds = 0xFFFFFFFFu;
  bfx::AreaFilter blocking = open;
  blocking.blockMask = 0xFFFF;
  blocking.lengthLimit = static_cast<float>(hash & 0xFFFF);
  for (const bfx::AreaFilter& filter : {open, blocking}) {
    Search(a, pa, b, pb, filter);
    Ask(layer, a, pa, pb, filter, hash);
    bfx::AreaList nearest(bfx::kCategoryPlanner);
    layer.FindClosestAreas(pb, filter, static_cast<float>((hash >> 8) & 0xFFF), 1 + static_cast<int32_t>(hash & 7),
                           &nearest);
    layer.FindClosestAreaInIsland(pb, *a, filter);
  }

  bfx::LinkDat params;
  params.m_bidirectional = static_cast<uint8_t>((hash >> 56) & 1);
  params.m_mask = static_cast<uint32_t>(hash >> 57) | 1u;
  const float multipliers[] = {1.0f, 0.1f, 15.0f, std::nanf("")};
  params.m_penaltyMult = multipliers[(hash >> 60) & 3];
  bfx::ResourceHandle link;
  bfx::CreateLink(&link, pa, pb, params);
  for (const bfx::AreaFilter& filter : {open, blocking}) {
    Search(a, pa, b, pb, filter);
    Search(b, pb, a, pa, filter);
    layer.GetIslands().IsReachable(bfx::IslandOf(*b), bfx::IslandOf(*a), filter);
  }
  bfx::SetLinkEnabled(link, 0);
  Search(a, pa, b, pb, open);
  bfx::SetLinkEnabled(link, 1);
  links->push_back(link);
  // A strip along the two points, the offset turned a quarter for its direction.
  const bfx::Vec3 along{offset.y, offset.x, 0.0f};
  bfx::ResourceHandle strip;
  bfx::CreateLinkStrip(&strip, {pa, pa + along}, {pb, pb + along}, params);
  Search(a, pa, b, pb, open);
  links->push_back(strip);
  CutAndUncut(layer, pa, pb, hash);
}

// The image's copy placed east of the first tile of the first layer with tiles, across a
// gap the hash picks, after a box obstacle on the seam between them.
void StitchACopy(bfx::Planner& planner, uint8_t* copy, size_t size, const bfx::PlacementRecord& placement,
                 uint64_t hash, bfx::ResourceHandle* out, bfx::ResourceHandle* seamBox) {
  const bfx::NavTile* first = nullptr;
  for (uint32_t l = 0; l < bfx::Planner::kLayerCount && first == nullptr; ++l) {
    const bfx::PlannerLayer* layer = planner.GetLayer(l);
    for (int32_t slot = 0; layer != nullptr && slot < layer->GetHighWater() && first == nullptr; ++slot) {
      first = layer->GetTile(slot);
    }
  }
  if (first == nullptr) return;
  const bfx::Box box = first->chunk->box;
  const float gaps[] = {0.0f, 0.01f * kUnitLength, 0.05f * kUnitLength, static_cast<float>((hash >> 36) & 0x1FF)};
  const float gap = gaps[(hash >> 62) & 3];
  const float shift = box.max.x - box.min.x + gap;
  if (!std::isfinite(shift)) return;
  bfx::ObstacleDat params;
  params.m_layers = 1u << static_cast<uint32_t>(first->layer->GetIndex());
  params.m_penaltyMult = (hash >> 35) & 1 ? 15.0f : 4.0f;
  params.m_mask = 1u;
  const bfx::Vec3 centre{box.max.x + gap * 0.5f, (box.min.y + box.max.y) * 0.5f + static_cast<float>((hash >> 12) & 0xFF),
                         (box.min.z + box.max.z) * 0.5f};
  const float side = 1.0f + static_cast<float>((hash >> 28) & 0xFF);
  bfx::CreateObstacle(seamBox, centre, bfx::kIdentityQuaternion, {side, side, side + box.max.z - box.min.z}, params);
  bfx::PlacementRecord shifted = placement;
  shifted.position.x += shift;
  bfx::AddResource(out, copy, size, shifted);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint64_t> block(kMiddlewareBlock / sizeof(uint64_t));
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;
  bfx::SystemParams params;
  params.worldScale = kUnitLength;
  bfx::CreateSystem(block.data(), kMiddlewareBlock, params, nullptr);
  bfx::RegisterPlanner();
  bfx::Start();
  bfx::g_system->multicore->SetMulticore((mode & kAsTask) != 0);

  // The image in a buffer of its own, on a word boundary, as a host holds a loaded file.
  std::vector<uint32_t> holder((size + 3) / 4);
  auto* image = reinterpret_cast<uint8_t*>(holder.data());
  if (size > 0) std::memcpy(image, data, size);
  if ((mode & kMendChecksum) != 0) MendChecksum(image, size);
  // A copy as it was read: loading fixes the image up in place.
  std::vector<uint32_t> copyHolder(holder);
  bfx::PlacementRecord placement;
  if ((mode & kTurnedAndRaised) != 0) {
    placement.position = {300.0f, -200.0f, 50.0f};
    placement.orientation = bfx::QuatFromAxisAngle({0.0f, 0.0f, 1.0f}, 0.5f);
    placement.layerOffset = 1;
  }
  bfx::ResourceHandle handle, again;
  bfx::AddResource(&handle, image, size, placement);
  bfx::g_system->multicore->SetMulticore(false);  // runs the queued add
  bfx::Planner* planner = bfx::GetPlanner(bfx::GetDefaultSpace());
  WalkAll(*planner, false);
  const uint64_t hash = HashOf(data, size);
  bfx::ResourceHandle copy, seamBox;
  const void* seamObstacle = nullptr;
  if (handle.IsValid()) {
    StitchACopy(*planner, reinterpret_cast<uint8_t*>(copyHolder.data()), size, placement, hash, &copy, &seamBox);
    seamObstacle = seamBox.Resolve();
    WalkAll(*planner, true);
  }
  std::vector<bfx::ResourceHandle> links;
  for (uint32_t l = 0; l < bfx::Planner::kLayerCount; ++l) {
    if (bfx::PlannerLayer* layer = planner->GetLayer(l)) SearchLayer(*layer, hash, &links);
  }
  bfx::DestroyObstacleNow(seamBox);
  for (uint32_t l = 0; seamObstacle != nullptr && !seamBox.IsValid() && l < bfx::Planner::kLayerCount; ++l) {
    const bfx::PlannerLayer* layer = planner->GetLayer(l);
    if (layer != nullptr && AnyPieceListing(*layer, seamObstacle)) __builtin_trap();
  }
  bfx::RemoveResource(&copy);
  WalkAll(*planner, false);
  bfx::AddResource(&again, image, size, placement);
  if (again.IsValid()) __builtin_trap();
  bfx::RemoveResource(&handle);
  if (bfx::LayersInUse() != 0) __builtin_trap();
  for (bfx::ResourceHandle& link : links) {
    auto* made = static_cast<bfx::LinkBase*>(link.Resolve());
    if (made == nullptr) continue;
    if (made->halfLinks.Count() != 0) __builtin_trap();  // its tiles have gone
    bfx::DestroyLink(made);
    link.Reset();
  }
  handle.Reset();
  again.Reset();
  copy.Reset();
  seamBox.Reset();
  bfx::DestroySystem();
  return 0;
}
