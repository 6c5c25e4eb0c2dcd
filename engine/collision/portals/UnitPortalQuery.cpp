/*
 * Casts a segment through the portal trees of the loaded units and turns triangle hits into portal
 * hits. FindPortalsOnSegment walks slots, then trees, asks GetPortalTreeVerdicts which trees may
 * be walked, and hands those to CastCheckedTree; each new index found is then resolved through the
 * unit's id table. QueryTreeSegment runs the same cast on a single tree, but validates it on every
 * call instead of using the kept verdicts.
 */
#include "engine/collision/portals/UnitPortalQuery.h"

#include <cstddef>
#include <cstring>

#include "engine/collision/CollisionModel.h"
#include "engine/collision/broadphase/StaticItemCasts.h"
#include "engine/collision/portals/PortalTreeVerdicts.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"

namespace zyn {

// The unit check reads portal trees by these offsets before the world trusts them.
static_assert(sizeof(CollisionModel) == kPortalTreeRecordSize);
// If a field of CollisionModel or MeshTriangle moves, the unit check would test other bytes than
// the cast reads; these asserts stop the build instead.
static_assert(offsetof(CollisionModel, triangleCount) == kPortalTreeTriangles.countAt &&
              offsetof(CollisionModel, triangles) == kPortalTreeTriangles.pointerAt &&
              sizeof(MeshTriangle) == kPortalTreeTriangles.elementSize);
static_assert(offsetof(CollisionModel, vertexCount) == kPortalTreeFloatVertices.countAt &&
              offsetof(CollisionModel, floatVertices) == kPortalTreeFloatVertices.pointerAt &&
              offsetof(CollisionModel, quantisedVertices) == kPortalTreeQuantisedVertices.pointerAt &&
              kFloatVertexSize == kPortalTreeFloatVertices.elementSize &&
              kQuantisedVertexSize == kPortalTreeQuantisedVertices.elementSize);
static_assert(offsetof(CollisionModel, nodeCount) == kPortalTreeNodes.countAt &&
              offsetof(CollisionModel, nodes) == kPortalTreeNodes.pointerAt &&
              sizeof(TriangleTreeNode) == kPortalTreeNodes.elementSize);
// CastCheckedTree reads the portal index from this field, so the unit check must look at the same
// place.
static_assert(offsetof(MeshTriangle, notRead) == kPortalTreeTriangleIndexAt);

namespace {

/// The layers a portal query sees: all of them.
constexpr uint8_t kAllLayers = 0xFF;

// The portal of the unit whose id the table gives for a tree index; null when none has it.
const UnitPortal* PortalOfIndex(const UnitData& data, uint16_t index) {
  // Two steps: the tree's index selects an id from portalIds, and the portal carrying that id is
  // searched for. With portalIds {7, 3}, index 1 gives id 3, which may belong to a portal at
  // another position. The index is bounded by portalCount before the table is read.
  const UnitContents* contents = data.contents;
  if (contents == nullptr || data.portalIds == nullptr || index >= contents->portalCount) return nullptr;
  const uint16_t id = data.portalIds.Get()[index];
  for (uint32_t i = 0; i < contents->portalCount; ++i) {
    const UnitPortal& portal = contents->portals.Get()[i];
    if (portal.portalId == id) return &portal;
  }
  return nullptr;
}

// An opening is two triangles: a segment through its diagonal hits both, and the opening
// counts once.
bool SeenBefore(const PortalTreeHit* found, uint32_t i) {
  // Looks only at earlier hits of the same tree. For indexes 4, 4, 7 the second 4 matches the
  // first and is dropped, while 7 is kept.
  for (uint32_t j = 0; j < i; ++j) {
    if (found[j].index == found[i].index) return true;
  }
  return false;
}

// The segment query of a tree the collision check passed: the walk trusts its structure.
uint32_t CastCheckedTree(const CollisionModel& tree, PortalTreeHit* out, uint32_t capacity, const Vector3& a,
                         const Vector3& b, uint8_t layerMask) {
  // An empty tree has no node 0, so this must come before the root is read.
  if (tree.nodeCount == 0) return 0;
  const TriangleTreeNode& root = tree.nodes.Get()[0];
  // The cast works on a static collision item, so the tree is wrapped in a temporary one that
  // takes its bounds from the root node.
  StaticCollisionItem item{};
  item.model = &tree;
  item.boundsMinimum = {root.minimum[0], root.minimum[1], root.minimum[2], 0.0f};
  item.boundsMaximum = {root.maximum[0], root.maximum[1], root.maximum[2], 0.0f};
  TriangleHit hits[StreamCrossingParts::kMaxPortalHits];
  // The local array holds kMaxPortalHits, so a larger capacity is cut down to that.
  const uint32_t wanted = capacity < StreamCrossingParts::kMaxPortalHits ? capacity : StreamCrossingParts::kMaxPortalHits;
  const uint32_t count = StaticCollisionItem::RayCastAll(item, layerMask, hits, wanted, a, b);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t index;
    // The index is copied as raw bytes, which asks nothing of the field's type or alignment.
    std::memcpy(&index, hits[i].triangle->notRead, sizeof index);
    out[i] = {hits[i].fraction, index};
  }
  return count;
}

}  // namespace

uint32_t QueryTreeSegment(const CollisionModel& tree, PortalTreeHit* out, uint32_t capacity, const Vector3& a,
                          const Vector3& b, uint8_t layerMask) {
  // The tree may come from anywhere here, so it is validated first; a refused tree reads as no
  // hits.
  if (!ValidateCollisionModel(tree, nullptr)) return 0;
  return CastCheckedTree(tree, out, capacity, a, b, layerMask);
}

// `hits` needs room for kMaxPortalHits. Hits are not sorted by fraction across trees and units, so
// a caller after the nearest one must compare fractions.
uint32_t FindPortalsOnSegment(PortalHit* hits, const Vector3& a, const Vector3& b) {
  constexpr uint32_t kMax = StreamCrossingParts::kMaxPortalHits;
  uint32_t count = 0;
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots && count < kMax; ++slot) {
    const StreamUnit& unit = units[slot];
    if (unit.GetState() != StreamUnit::kLoaded || unit.unitData == nullptr || unit.unitData->header == nullptr) continue;
    const UnitData& data = *unit.unitData;
    const auto* origin = reinterpret_cast<const UnitOriginRecord*>(data.header->origin.Get());
    if (origin == nullptr) continue;
    const uint8_t* usable = GetPortalTreeVerdicts(slot, unit, *origin);
    for (uint32_t t = 0; t < origin->portalTreeCount && count < kMax; ++t) {
      // Must precede the cast: a zero byte covers both a null tree pointer and a tree whose
      // structure the walk cannot rely on.
      if (usable[t] == 0) continue;
      const auto* tree = static_cast<const CollisionModel*>(UnitPortalTrees(origin)[t].Get());
      PortalTreeHit found[kMax];
      const uint32_t n = CastCheckedTree(*tree, found, kMax, a, b, kAllLayers);
      for (uint32_t i = 0; i < n && count < kMax; ++i) {
        if (found[i].index == kNoPortalIndex || SeenBefore(found, i)) continue;
        // A null portal is still written and counted. The hit also points into the unit's data,
        // which it does not own.
        hits[count++] = {found[i].fraction, PortalOfIndex(data, found[i].index), &data};
      }
    }
  }
  return count;
}

}  // namespace zyn
