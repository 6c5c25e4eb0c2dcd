// The volume planner's A* search over portal nodes (each portal's vertices pulled in one
// sixteenth towards its centroid, and the centroid itself), and the path it makes.
#include <cstdint>

#include "bfx/planner3d/paths/Path3D.h"
#include "bfx/planner3d/planner/Planner3D.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

// Shares a byte with the vertex indices, so a portal may have at most 255 vertices (0 to 254)
// before one would read as the centroid.
constexpr uint8_t kCentroidChoice = 255;
// A node's vertex lies this share of the way from the centroid to the portal's vertex.
constexpr float kVertexPull = 0.9375f;
constexpr int32_t kOpenRoom = 100;
constexpr int32_t kClosedRoom = 64;

// A node waiting to be visited: g is the length of the route so far, f adds the straight distance
// to the goal. side is the side being entered, in the numbering of VolumePortal::OnSide.
struct OpenEntry {
  VolumePortal* portal;  // null for the goal entry
  int32_t side;
  uint8_t choice;
  float g;
  int32_t parent;  // index into the closed list, -1 for none
  float f;
};

// A visited node. Entries are only appended, so indices stay valid, and a parent is closed before
// its children are offered: each parent index is lower than its child's, and the walk back ends at
// -1.
struct ClosedEntry {
  VolumePortal* portal;
  int32_t side;
  uint8_t choice;
  int32_t parent;
};

// With the centroid at x = 0 and a vertex at x = 16 the node lies at x = 15, so vertex nodes stay
// off the portal's rim.
Vec3 NodePoint(const VolumePortal& portal, uint8_t choice) {
  if (choice == kCentroidChoice) return portal.centroid;
  return portal.centroid + (portal.Vertex(choice) - portal.centroid) * kVertexPull;
}


// A 1-based min-heap on f (slot 0 a placeholder).
class OpenList {
 public:
  OpenList() : entries_(kCategoryPlanner3D) {
    entries_.Grow(kOpenRoom + 1);
    entries_.Push({});
  }
  bool Empty() const { return entries_.Count() <= 1; }
  // The list must not be empty. The last entry fills the root's slot and sinks to its place; when
  // the root was the only entry it is copied onto itself and dropped.
  OpenEntry Pop() {
    const OpenEntry root = entries_[1];
    entries_[1] = entries_[entries_.Count() - 1];
    entries_.PopBack();
    if (!Empty()) SiftDown(1);
    return root;
  }
  void Push(const OpenEntry& entry) {
    entries_.Push(entry);
    SiftUp(entries_.Count() - 1);
  }
  /// The slot holding the portal's node of that choice, or 0.
  int32_t Find(const VolumePortal* portal, uint8_t choice) const {
    // Goal entries have a null portal and so never match, which lets several of them wait at once.
    for (int32_t i = 1; i < entries_.Count(); ++i) {
      if (entries_[i].portal == portal && entries_[i].choice == choice) return i;
    }
    return 0;
  }
  OpenEntry& At(int32_t slot) { return entries_[slot]; }
  void Reorder(int32_t slot) {
    if (slot > 1 && entries_[slot].f < entries_[slot / 2].f) {
      SiftUp(slot);
    } else {
      SiftDown(slot);
    }
  }

 private:
  void Swap(int32_t a, int32_t b) {
    const OpenEntry held = entries_[a];
    entries_[a] = entries_[b];
    entries_[b] = held;
  }
  void SiftUp(int32_t slot) {
    while (slot > 1 && entries_[slot / 2].f > entries_[slot].f) {
      Swap(slot, slot / 2);
      slot /= 2;
    }
  }
  void SiftDown(int32_t slot) {
    const int32_t count = entries_.Count();
    for (;;) {
      const int32_t left = slot * 2;
      if (left >= count) return;
      int32_t child = left;
      // On equal f the right child is taken: children of 3 and 3 under a 5 move the 5 to the
      // right.
      if (left + 1 < count && !(entries_[left].f < entries_[left + 1].f)) child = left + 1;
      if (entries_[child].f > entries_[slot].f) return;
      Swap(slot, child);
      slot = child;
    }
  }
  Array<OpenEntry> entries_;
};

// One search: seed it with Expand from the start volume, then call Run. A portal's vertex or
// centroid is a node that waits in open_ until it is popped, then stays in closed_.
class VolumeSearch {
 public:
  VolumeSearch(const Vec3& goal, uint32_t mask) : goal_(goal), mask_(mask), closed_(kCategoryPlanner3D) {
    closed_.Grow(kClosedRoom);
  }

  // Offers the nodes of every portal of `from` but `except` that leads into a volume the
  // mask lets in.
  void Expand(Volume* from, const VolumePortal* except, const Vec3& previous, float cost, int32_t parent) {
    for (const VolumePortalLink& link : from->portals) {
      VolumePortal* portal = link.portal;
      if (portal == except) continue;
      Volume* beyond = portal->Other(from);
      if (beyond == nullptr || (beyond->mask & mask_) == 0) continue;
      // Coming from B enters A, which is side 1; coming from A enters B, side 0.
      const int32_t side = from == portal->sideB ? 1 : 0;
      for (int32_t v = 0; v < portal->VertexCount(); ++v) Offer(portal, static_cast<uint8_t>(v), side, previous, cost, parent);
      Offer(portal, kCentroidChoice, side, previous, cost, parent);
    }
  }

  // Runs the search from the seeded nodes; the closed index of the goal entry's parent, or
  // -1 without a route.
  int32_t Run(Volume* goalVolume) {
    // Reaching the goal volume does not end the search, popping a goal entry does. A goal entry of
    // length 12 therefore waits while a node with f = 10 is still open, since that node may lead
    // to a shorter route.
    while (!open_.Empty()) {
      const OpenEntry entry = open_.Pop();
      if (entry.portal == nullptr) return entry.parent;
      const int32_t k = closed_.Count();
      // k was read before the push, so it is this entry's own index and serves as the parent of
      // whatever it leads to.
      closed_.Push({entry.portal, entry.side, entry.choice, entry.parent});
      Volume* entered = entry.portal->OnSide(entry.side);
      if (entered == nullptr) continue;
      const Vec3 at = NodePoint(*entry.portal, entry.choice);
      Expand(entered, entry.portal, at, entry.g, k);
      if (entered == goalVolume) {
        const float g = entry.g + PointDistance(at, goal_);
        // Nothing remains to be travelled from the goal, so f equals g.
        open_.Push({nullptr, 0, kCentroidChoice, g, k, g});
      }
    }
    return -1;
  }

  const Array<ClosedEntry>& Closed() const { return closed_; }

 private:
  void Offer(VolumePortal* portal, uint8_t choice, int32_t side, const Vec3& previous, float cost, int32_t parent) {
    const Vec3 x = NodePoint(*portal, choice);
    const float g = cost + PointDistance(x, previous);
    const float f = g + PointDistance(x, goal_);
    // A node already waiting is not added twice; it only takes over a shorter route. Its f falls
    // with g, so its heap slot has to be corrected at once.
    if (const int32_t slot = open_.Find(portal, choice); slot != 0) {
      OpenEntry& held = open_.At(slot);
      if (held.g > g) {
        held.g = g;
        held.parent = parent;
        held.f = f;
        open_.Reorder(slot);
      }
      return;
    }
    // A closed node is not reopened. By the triangle inequality a step shortens the straight
    // distance to the goal by no more than its own length, so f does not fall along a route,
    // rounding aside.
    for (const ClosedEntry& closed : closed_) {
      if (closed.portal == portal && closed.choice == choice) return;
    }
    open_.Push({portal, side, choice, g, parent, f});
  }

  Vec3 goal_;
  uint32_t mask_;
  OpenList open_;
  Array<ClosedEntry> closed_;
};

}  // namespace

Path3D* Planner3D::FindPath(const Vec3& start, Volume* startVolume, const Vec3& goal, Volume* goalVolume,
                            const uint32_t* mask) {
  if (startVolume == nullptr || goalVolume == nullptr || mask == nullptr) return nullptr;
  // No portal has to be crossed, so the path has no waypoints. The mask is not tested here, nor is
  // it for the start volume below: it is applied to volumes being entered.
  if (startVolume == goalVolume) {
    auto* path = new (kCategoryPlanner3D) Path3D(space_, mask, goalVolume, goal);
    paths_.Push(path);
    return path;
  }
  VolumeSearch search(goal, *mask);
  search.Expand(startVolume, nullptr, start, 0.0f, -1);
  const int32_t last = search.Run(goalVolume);
  // A goal entry's parent is a closed index of 0 or more, so a negative value can only mean that
  // no route exists.
  if (last < 0) return nullptr;
  auto* path = new (kCategoryPlanner3D) Path3D(space_, mask, goalVolume, goal);
  const Array<ClosedEntry>& closed = search.Closed();
  // The parents lead from the goal back to the start, so the waypoints come out reversed and are
  // swapped end for end below. Of three, the first and last change places and the middle one
  // stays.
  for (int32_t at = last; at >= 0; at = closed[at].parent) {
    const Vec3 point = NodePoint(*closed[at].portal, closed[at].choice);
    path->waypoints.Push({closed[at].portal, point, closed[at].side, point, 1});
  }
  const int32_t count = path->waypoints.Count();
  for (int32_t i = 0; i < count / 2; ++i) {
    const Waypoint3D held = path->waypoints[i];
    path->waypoints[i] = path->waypoints[count - 1 - i];
    path->waypoints[count - 1 - i] = held;
  }
  paths_.Push(path);
  path->Tighten(start, 0);
  return path;
}

}  // namespace bfx
