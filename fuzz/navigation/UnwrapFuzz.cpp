// libFuzzer target: a strip of areas the input bends through space (floors, walls, overhangs,
// folds back on itself, degenerate quads), written by the navigation writer and loaded, then
// walked as a route: the unwrapped window built around every area, the corner walk along the
// whole route and stretches of it (with corner limits, a radius and a shortcut request), the
// corner search on each window, and a surfer moved along the strip. A crash, an access outside
// a record, a window that passes its count, its sides or its byte budget, does not hold its
// current area, takes two areas that share no edge, or whose copies leave the unfolded plane,
// a walk result outside its four values or a segment naming an area outside its stretch, and
// a surfer that ends on no area of the tile are findings.
// The input: one byte of options (bit 0 breaks the strip in the middle, as a link would; bits
// 1-2 pick the corner limit), one byte for the area count, then per rail point six signed
// bytes (two offsets of each rail), and per area one byte of extra vertices on its first side.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bfx/navigator/surface/Surfer.h"
#include "bfx/planner/corridor/CornerSearch.h"
#include "bfx/planner/corridor/CornerWalk.h"
#include "bfx/planner/corridor/UnwrappedPath.h"
#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "tools/packer/navigation/NavMeshSource.h"
#include "tools/packer/navigation/NavMeshWriter.h"

namespace {

constexpr size_t kMiddlewareBlock = 2u << 20;
constexpr float kUnitLength = 200.0f;
constexpr uint8_t kBreakStrip = 1 << 0;
constexpr int kLimitShift = 1;
constexpr uint8_t kLimitMask = 0x3;
constexpr int kMostAreas = 40;
constexpr int kMostExtraVertices = 24;
constexpr float kStepScale = 4.0f;

// Reads the input's bytes in order; zeros once it runs out.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  float Signed() { return static_cast<float>(static_cast<int8_t>(Next())) * kStepScale; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The strip: rails p and q, area i joining p[i], p[i + 1], q[i + 1], q[i], extra vertices
// strung along its p side. A broken strip leaves one area out.
std::string StripSource(ByteReader* in, int areas, bool broken) {
  std::vector<bfx::Vec3> p(static_cast<size_t>(areas) + 1);
  std::vector<bfx::Vec3> q(p.size());
  bfx::Vec3 at{0.0f, 0.0f, 0.0f};
  bfx::Vec3 across{0.0f, 100.0f, 0.0f};
  for (size_t i = 0; i < p.size(); ++i) {
    at = at + bfx::Vec3{100.0f + in->Signed(), in->Signed(), in->Signed()};
    across = across + bfx::Vec3{in->Signed(), in->Signed(), in->Signed()};
    p[i] = at;
    q[i] = at + across;
  }
  std::ostringstream source;
  source << "tile layer 0\n";
  for (int i = 0; i < areas; ++i) {
    const int extra = in->Next() % (kMostExtraVertices + 1);
    if (broken && i == areas / 2) continue;
    const bfx::Vec3 a = p[i];
    const bfx::Vec3 b = p[i + 1];
    source << "area";
    const auto put = [&source](const bfx::Vec3& v) { source << ' ' << v.x << ',' << v.y << ',' << v.z; };
    put(a);
    for (int k = 1; k <= extra; ++k) put(a + (b - a) * (static_cast<float>(k) / static_cast<float>(extra + 1)));
    put(b);
    put(q[i + 1]);
    put(q[i]);
    source << '\n';
  }
  return source.str();
}

bool Finite(const bfx::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void CheckWindow(const bfx::Path& route, int32_t current) {
  const int32_t last = route.GetCount() - 1;
  bfx::UnwrappedPath* window = bfx::UnwrappedPath::Build(route, current, last);
  if (window == nullptr) return;  // a current area alone past the budget, or one-way neighbours
  bfx::Path& areas = window->GetWindow();
  const int32_t count = areas.GetCount();
  const int32_t first = window->GetFirstIndex();
  const int32_t here = window->GetCurrentIndex();
  if (count < 1 || count > bfx::UnwrappedPath::kMostAreas) __builtin_trap();
  if (here > bfx::UnwrappedPath::kMostBefore || count - 1 - here > bfx::UnwrappedPath::kMostAfter) __builtin_trap();
  if (first + here != current || areas.GetArea(here) != route.GetArea(current)) __builtin_trap();
  if (window->GetUnfolded().GetCount() != count || window->EndsShort() != (first + count - 1 < last)) __builtin_trap();
  uint32_t bytes = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (areas.GetArea(i) != route.GetArea(first + i)) __builtin_trap();
    if (i + 1 < count && bfx::FindEdgeTo(areas.GetArea(i), areas.GetArea(i + 1)).IsNone()) __builtin_trap();
    bytes += areas.GetArea(i)->RecordBytes();
    const bfx::Area& copy = *window->GetUnfolded().GetArea(i);
    const float height = window->GetUnfolded().GetArea(0)->Edges()[0].vertex.z;
    for (uint32_t j = 0; j < copy.EdgeCount(); ++j) {
      const bfx::Vec3 v = copy.Edges()[j].vertex;
      if (std::isfinite(v.z) && std::isfinite(height) && v.z != height) __builtin_trap();
    }
  }
  if (bytes > bfx::UnwrappedPath::kCopyBudget) __builtin_trap();
  // The mover's use: corners from the current copy towards the window's end.
  bfx::Path& flat = window->GetUnfolded();
  bfx::CornerRecord corners[8];
  const bfx::Vec3 start = flat.GetArea(here)->centre;
  const bfx::Vec3 end = flat.GetArea(count - 1)->centre;
  bfx::FindCorners(window->GetCursor(), {&flat, count - 1}, start, {end, end}, 0.0f, 8, corners);
  delete window;
}

void CheckWalk(bfx::Path& route, int32_t from, int32_t to, int32_t limit, float radius, bool shortcut) {
  bfx::PathSegmentList segments(bfx::kCategoryPolylinePaths);
  bfx::AreaList around(bfx::kCategoryPaths);
  const bfx::AreaFilter filter;
  bfx::ShortcutRequest request{&filter, from, &around, -1};
  const bfx::Vec3 start = route.GetArea(from)->centre;
  const bfx::Vec3 target = route.GetArea(to)->centre;
  const int32_t result = bfx::TraceCorners(start, {&route, from}, {target, target}, {&route, to}, &segments,
                                           shortcut ? &request : nullptr, limit, radius);
  if (result < bfx::kCornerWalkReached || result > bfx::kCornerWalkFailed) __builtin_trap();
  for (const bfx::PathSegment& segment : segments) {
    bool inStretch = false;
    for (int32_t i = from; i <= to; ++i) inStretch = inStretch || segment.area == route.GetArea(i);
    if (!inStretch || segment.kind != bfx::kSegmentWalk) __builtin_trap();
  }
  if (result == bfx::kCornerWalkShortcut && (request.index < from || request.index > to)) __builtin_trap();
}

void CheckSurfer(const std::vector<bfx::Area*>& tile, bfx::Planner* planner, ByteReader* in) {
  bfx::Surfer surfer;
  surfer.Place(tile[0]->centre, bfx::AreaHandle::To(tile[0], planner));
  for (int move = 0; move < 4; ++move) {
    const bfx::Vec3 push{in->Signed() * 8.0f, in->Signed() * 8.0f, in->Signed()};
    surfer.Move(push, 1.0f);
    const auto* on = static_cast<bfx::Area*>(surfer.GetArea().GetArea());
    bool known = false;
    for (const bfx::Area* area : tile) known = known || area == on;
    if (!known) __builtin_trap();
    (void)Finite(surfer.GetPosition());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint64_t> block(kMiddlewareBlock / sizeof(uint64_t));
  ByteReader in(data, size);
  const uint8_t options = in.Next();
  const int areas = 2 + in.Next() % (kMostAreas - 1);
  const std::string text = StripSource(&in, areas, (options & kBreakStrip) != 0);
  packer::NavMeshSource mesh;
  std::string error;
  if (!packer::ParseNavMeshSource(text, "strip.nav.txt", &mesh, &error)) return 0;
  const std::vector<uint8_t> written = packer::WriteNavMeshImage(mesh, packer::WordOrder::kLittle);
  std::vector<uint32_t> holder((written.size() + 3) / 4);
  std::memcpy(holder.data(), written.data(), written.size());

  bfx::SystemParams params;
  params.worldScale = kUnitLength;
  bfx::CreateSystem(block.data(), kMiddlewareBlock, params, nullptr);
  bfx::RegisterPlanner();
  bfx::Start();
  bfx::g_system->multicore->SetMulticore(false);
  bfx::ResourceHandle handle;
  bfx::AddResource(&handle, holder.data(), written.size(), bfx::PlacementRecord{});
  bfx::Planner* planner = bfx::GetPlanner(bfx::GetDefaultSpace());
  bfx::PlannerLayer* layer = planner->GetLayer(0);
  if (handle.IsValid() && layer != nullptr && layer->GetHighWater() > 0) {
    bfx::NavTile& tile = *layer->GetTile(0);
    std::vector<bfx::Area*> tileAreas;
    bfx::AreaList list(bfx::kCategoryPaths);
    for (bfx::Area* a = bfx::FirstArea(tile.chunk); a != bfx::AreaBlockEnd(tile.chunk); a = bfx::NextArea(a)) {
      tileAreas.push_back(a);
      list.Push(a);
    }
    bfx::Path route(list);
    const int32_t last = route.GetCount() - 1;
    for (int32_t i = 0; i <= last; ++i) CheckWindow(route, i);
    const int32_t limit = (options >> kLimitShift) & kLimitMask;
    const float radius = static_cast<float>(in.Next());
    CheckWalk(route, 0, last, limit, 0.0f, false);
    CheckWalk(route, 0, last, limit, radius, true);
    CheckWalk(route, last / 3, last, 0, radius, false);
    CheckWalk(route, 0, last / 2, 1, 0.0f, true);
    if (!tileAreas.empty()) CheckSurfer(tileAreas, planner, &in);
  }
  bfx::RemoveResource(&handle);
  bfx::DestroySystem();
  return 0;
}
