/*
 * Keeps a registry of the meshes, obstacles and links that stream units and markup objects give to
 * the navigation middleware, and uses it to find, switch and remove them later. Activating a unit
 * or one of its parts turns its records into entries; deactivation and release pick the entries
 * out again by unit and part. Each link record becomes one or two middleware links, depending on
 * which ways can be taken and whether each needs its own flags. Entries also store an origin,
 * which must follow every shift of the world origin because points are placed from the records
 * again on demand. Links for markup objects take the same path with a record allocated at run
 * time, which is freed together with its links.
 */
#include "engine/navigation/UnitNavigation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/planner/planner/NavResourceRelease.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PlannerQueries.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/symbols/SymbolManager.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/BoxObstacles.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/navigation/LinkTraversal.h"
#include "engine/navigation/NavVectors.h"
#include "engine/world/markup/Markup.h"

namespace zyn {

namespace {

// Offsets and point differences at or below this count as none.
constexpr float kNavigationEpsilon = 1.0f / 16384.0f;
// The snap's cast runs this far above and below the point, against the ground and world.
constexpr float kSnapReach = 300.0f;
constexpr uint32_t kSnapCastFlags = 3;
// User flags of a plain direction's link; a special one carries the kind bits.
constexpr uint32_t kPlainPointLinkFlags = 4;
// The plain point flags with the strip bit added: 4 + 1.
constexpr uint32_t kPlainStripFlags = 5;
constexpr uint32_t kStripKindBit = 1;
constexpr uint32_t kJumpKindBits = 2;
constexpr int32_t kJumpLinkType = 1;
// Enough for one record, since CreateMarkupLinks makes at most two links from it.
constexpr uint32_t kMarkupsEnabledAtOnce = 2;
// A markup object's link ends move this far out to the side and away from each other.
constexpr float kMarkupLinkInset = 30.0f;

// The unit and the mesh block's address together identify a mesh, which is how a second activation
// recognises it.
struct ResourceEntry {
  const StreamUnit* unit;
  const void* data;
  bfx::ResourceHandle handle;
};

// The entry stays while its obstacle is switched off; only the handle is then empty. The record is
// borrowed and is read again at each switch on, so it must outlive the entry.
struct ObstacleEntry {
  const ObstacleMarkupRecord* record;
  bfx::ResourceHandle obstacle;
  Vector3 origin;
  const StreamUnit* unit;
};

// A link record made at run time from a template, with its own two points.
struct RunTimeLinkRecord {
  // `record.points` is set to the array below, inside this same object. A copy of the object would
  // still read the first one's points, so it is handled by pointer only.
  LinkMarkupRecord record;
  LinkMarkupPoint points[LinkMarkupRecord::kMinPoints];
};

// Two entries can share one record, one for each way. They are pushed together and stay
// neighbours, which CollectMarkupLinks relies on.
struct LinkEntry {
  const LinkMarkupRecord* record;
  bfx::ResourceHandle link;
  const StreamUnit* unit;
  Instance* instances[kMarkupLinkInstanceSlots];
  Vector3 origin;
  /// The markup object the link was made from, or null for a unit's link markup.
  const Markup* markupObject = nullptr;
  /// The run-time record this entry frees when it goes (the last entry made from it).
  RunTimeLinkRecord* owned = nullptr;
};

struct Registries {
  std::vector<ResourceEntry> resources;
  std::vector<ObstacleEntry> obstacles;
  std::vector<LinkEntry> links;
};

Registries& Registry() {
  static Registries registries;  // main thread only
  return registries;
}

const UnitContents* ContentsOf(const StreamUnit& unit) {
  return unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
}

Vector3 OriginOf(const StreamUnit& unit) {
  const StoredVector* origin = GetUnitOrigin(unit);
  return origin != nullptr ? Vector3{origin->x, origin->y, origin->z, 0.0f} : Vector3{};
}

/// The point through a row-vector placement, then moved by the origin.
Vector3 Place(const float placement[16], const LinkMarkupPoint& p, const Vector3& origin) {
  // Row vectors put the translation in elements 12 to 14. With an identity placement, point (1, 2,
  // 3) and origin (10, 0, 0) give (11, 2, 3).
  return {p.x * placement[0] + p.y * placement[4] + p.z * placement[8] + placement[12] + origin.x,
          p.x * placement[1] + p.y * placement[5] + p.z * placement[9] + placement[13] + origin.y,
          p.x * placement[2] + p.y * placement[6] + p.z * placement[10] + placement[14] + origin.z, 0.0f};
}

Vector3 Midpoint(const Vector3& a, const Vector3& b) {
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 0.0f};
}

// ---- Obstacle markups ------------------------------------------------------------------

void EnableObstacle(ObstacleEntry& entry, bool on) {
  if (!on) {
    // The test is on the block and not on IsValid, so an obstacle whose creation is still pending
    // is destroyed too.
    if (entry.obstacle.GetBlock() != nullptr) bfx::DestroyObstacle(entry.obstacle);
    entry.obstacle.Reset();
    return;
  }
  // A valid handle, or one whose creation still waits on the worker, keeps its obstacle.
  const bfx::HandleBlock* block = entry.obstacle.GetBlock();
  if (entry.obstacle.IsValid() || (block != nullptr && block->IsPending())) return;
  entry.obstacle.Reset();
  const ObstacleMarkupRecord& record = *entry.record;
  bfx::ObstacleDat params;
  params.m_layers = 0xFFFFFFFFu;
  // The record lists the layers to leave out: with 0 and 3 listed, the mask goes from all ones to
  // 0xFFFFFFF6.
  for (int32_t i = 0; i < record.layerCount; ++i) params.m_layers &= ~(1u << record.layers.Get()[i]);
  params.m_penaltyMult = record.penaltyMult;
  params.m_mask = PackBoolsToMask16(record.classSwitches);
  Matrix placement;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) placement.m[r][c] = record.placement[r * 4 + c];
  }
  // The origin is added to the centre alone; the rotation comes from the same matrix and does not
  // depend on it.
  const Vector3 centre{placement.m[3][0] + entry.origin.x, placement.m[3][1] + entry.origin.y,
                       placement.m[3][2] + entry.origin.z, 0.0f};
  Euler angles;
  angles.FromMatrix(placement);
  const Vector3 half{record.halfExtents[0], record.halfExtents[1], record.halfExtents[2], 0.0f};
  // The box's corners are relative to its centre, so the lower one is the upper one mirrored.
  const Vector3 lower{-half.x, -half.y, -half.z, 0.0f};
  SubmitBoxObstacle(&entry.obstacle, centre, angles, lower, half, &params);
}

// ---- Link markups ----------------------------------------------------------------------

void ResolveInstances(LinkEntry& entry) {
  // A markup object's links name no unit objects: their run-time record lists none.
  if (entry.unit == nullptr || entry.markupObject != nullptr) return;
  const UnitContents* contents = ContentsOf(*entry.unit);
  if (contents == nullptr) return;
  const LinkMarkupRecord& record = *entry.record;
  uint32_t slot = 0;
  const auto fill = [&](int32_t object) {
    // "No object" takes no slot, but an object whose index or instance cannot be resolved still
    // uses one up, so those after it keep their places. With the list {5, none, 9} and 5 not
    // found, 9 still goes to slot 1.
    if (object == LinkMarkupRecord::kNoObject || slot >= kMarkupLinkInstanceSlots) return;
    if (object >= 0 && static_cast<uint32_t>(object) < contents->introCount) {
      const IntroRecord* intro = contents->intros.Get()[object].Get();
      if (Instance* instance = FindInstanceByIntroID(intro->uniqueId)) entry.instances[slot] = instance;
    }
    ++slot;
  };
  // An objects record has a list of any length, of which only the first slots' worth is kept;
  // other kinds have just the two single fields.
  if (record.kind == LinkMarkupRecord::kKindObjects) {
    for (int32_t i = 0; i < record.objectCount; ++i) fill(record.objects.Get()[i]);
  } else {
    fill(record.firstObject);
    fill(record.secondObject);
  }
}

// Forward runs from the record's first point to its last. The values index the per-direction
// arrays.
enum Direction { kForward = 0, kReverse = 1, kDirections = 2 };

// A null entry means the traversal table does not allow this way; height and length are then left
// at zero.
struct Selection {
  const LinkTraversalEntry* entry = nullptr;
  float height = 0.0f;
  float length = 0.0f;
};

bool Within(float value, float low, float high) { return value >= low && value <= high; }

Selection Select(const LinkMarkupPoint& from, const LinkMarkupPoint& to) {
  Selection selection;
  const Vector3 a{from.x, from.y, from.z, 0.0f};
  const Vector3 b{to.x, to.y, to.z, 0.0f};
  // Ends that coincide on all three axes make no link, so the table is not asked about them.
  if (std::fabs(a.x - b.x) <= kNavigationEpsilon && std::fabs(a.y - b.y) <= kNavigationEpsilon &&
      std::fabs(a.z - b.z) <= kNavigationEpsilon) {
    return selection;
  }
  const LinkTraversalEntry* entry = GetLinkTraversal().SelectLinkTraversal(a, b);
  if (entry == nullptr) return selection;
  // Height is the absolute vertical difference and length is horizontal only: (0, 0, 0) to (300,
  // 400, 100) gives 100 and 500. Both must lie in the chosen entry's ranges, limits included.
  const float height = std::fabs(b.z - a.z);
  const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  if (!Within(height, entry->heightMin, entry->heightMax) || !Within(length, entry->distanceMin, entry->distanceMax)) {
    return selection;
  }
  selection.entry = entry;
  selection.height = height;
  selection.length = length;
  return selection;
}

// True when the height or the length falls outside the entry's plain range, even if the other
// fits. A way without an entry is not special.
bool SpecialByRange(const Selection& selection) {
  const LinkTraversalEntry* entry = selection.entry;
  return entry != nullptr && (!Within(selection.height, entry->plainHeightMin, entry->plainHeightMax) ||
                              !Within(selection.length, entry->plainDistanceMin, entry->plainDistanceMax));
}

// Which ways a record's link may be taken: from the traversal check when it asks for one, else
// from its points' departure marks.
struct LinkDirections {
  bool usable[kDirections] = {false, false};
  Selection selections[kDirections];
  bool rangeSwitch = false;
};

LinkDirections UsableDirections(const LinkMarkupRecord& record, const LinkMarkupPoint* points, bool strip,
                                int32_t last) {
  LinkDirections directions;
  // Links of the objects kind skip the traversal check and go by their departure marks.
  const bool asksCheck = record.traversalCheck != 0 && record.kind != LinkMarkupRecord::kKindObjects;
  const LinkTraversalSettings* settings = GetLinkTraversal().GetSettings();
  const bool check = asksCheck && settings != nullptr && settings->enabled != 0;
  // This does not look at `enabled`. If the check is off while the range switch is on, the
  // selections stay empty and SpecialByRange answers no for both ways.
  directions.rangeSwitch = asksCheck && settings != nullptr && settings->rangeCheck != 0;
  if (check) {
    directions.selections[kForward] = Select(points[0], points[last]);
    directions.selections[kReverse] = Select(points[last], points[0]);
    directions.usable[kForward] = directions.selections[kForward].entry != nullptr;
    directions.usable[kReverse] = directions.selections[kReverse].entry != nullptr;
  } else {
    // In a strip, points 0 and 1 form the first side and 2 and 3 the second, and a mark on either
    // point of a side opens the way from it.
    directions.usable[kForward] = points[0].departure != 0 || (strip && points[1].departure != 0);
    directions.usable[kReverse] =
        strip ? (points[2].departure != 0 || points[3].departure != 0) : points[1].departure != 0;
  }
  return directions;
}

// The ways that take the record's kind bits (a jump or an object link) rather than the plain
// flags, whether both ways want a link of their own, and the kind bits.
struct SpecialLinks {
  bool special[kDirections] = {false, false};
  bool secondWanted = false;
  uint32_t kindBits = 0;
};

SpecialLinks SpecialDirections(const LinkMarkupRecord& record, const LinkDirections& directions) {
  SpecialLinks links;
  bool* special = links.special;
  const bool firstSet = record.firstObject != LinkMarkupRecord::kNoObject;
  const bool secondSet = record.secondObject != LinkMarkupRecord::kNoObject;
  if (record.kind == LinkMarkupRecord::kKindJump) {
    links.kindBits = kJumpKindBits;
    links.secondWanted = record.jumpDirectionMode != 0;
    // A jump with neither object set has no special way and gets plain flags in both.
    if (firstSet || secondSet) {
      if (directions.rangeSwitch) {
        special[kForward] = SpecialByRange(directions.selections[kForward]);
        special[kReverse] = SpecialByRange(directions.selections[kReverse]);
      } else {
        switch (record.jumpDirectionMode) {
          case 0: special[kForward] = special[kReverse] = true; break;
          // Modes 1 and 2 choose one way from which object is set. With only the second object
          // set, mode 1 takes reverse and mode 2 takes forward.
          case 1: special[firstSet ? kForward : kReverse] = true; break;
          case 2: special[secondSet ? kForward : kReverse] = true; break;
          default: special[kForward] = true; break;
        }
      }
    }
  } else if (record.kind == LinkMarkupRecord::kKindObjects) {
    // The kind bits stay zero here, so a special way of an objects link is told apart by the
    // missing plain bit.
    links.secondWanted = record.objectsDirectionMode != 0;
    switch (record.objectsDirectionMode) {
      case 1: special[kForward] = true; break;
      case 2: special[kReverse] = true; break;
      default: special[kForward] = special[kReverse] = true; break;
    }
  }
  return links;
}

void CreateMarkupLinks(const LinkMarkupRecord& record, const Vector3& origin, const StreamUnit* unit) {
  if (record.pointCount < LinkMarkupRecord::kMinPoints || record.pointCount > LinkMarkupRecord::kMaxPoints) return;
  const LinkMarkupPoint* points = record.points.Get();
  const bool strip = record.pointCount == LinkMarkupRecord::kMaxPoints;
  // Index of the far end for the traversal check; a strip is measured from its first corner to its
  // fourth.
  const int32_t last = strip ? 3 : 1;
  const LinkDirections directions = UsableDirections(record, points, strip, last);
  const bool* usable = directions.usable;
  // Leaves the registry untouched, which CreateMarkupLink reads as failure.
  if (!usable[kForward] && !usable[kReverse]) return;

  // Both ways start from this entry, so the instances are looked up once and only the link handle
  // differs.
  LinkEntry prepared{&record, {}, unit, {}, origin};
  ResolveInstances(prepared);
  SpecialLinks links = SpecialDirections(record, directions);
  if (strip) links.kindBits |= kStripKindBit;

  bfx::LinkDat params;
  params.m_type = kJumpLinkType;
  params.m_mask = PackBoolsToMask16(record.classSwitches);
  params.m_penaltyMult = record.penaltyMult;
  params.m_distanceA = record.distanceA;
  params.m_distanceB = record.distanceB;
  params.m_distanceC = record.distanceC;
  params.m_userWord = 0;
  uint32_t userFlags[kDirections];
  for (int d = 0; d < kDirections; ++d) {
    // A special jump gets 2, or 3 as a strip; a special objects link gets 0, or 1 as a strip;
    // plain ways get 4, or 5 as a strip.
    userFlags[d] = links.special[d] ? links.kindBits : (strip ? kPlainStripFlags : kPlainPointLinkFlags);
  }

  Vector3 placed[LinkMarkupRecord::kMaxPoints];
  for (int32_t i = 0; i < record.pointCount; ++i) placed[i] = Place(record.placement, points[i], origin);

  const auto make = [&](Direction direction, bool bidirectional) {
    bfx::LinkDat link = params;
    link.m_bidirectional = bidirectional ? 1 : 0;
    link.m_userFlags = userFlags[direction];
    LinkEntry entry = prepared;
    if (strip) {
      const bfx::LinkSegment first{ToVec3(placed[0]), ToVec3(placed[1])};
      const bfx::LinkSegment second{ToVec3(placed[2]), ToVec3(placed[3])};
      // Reverse is made by swapping the two sides, so each link starts at the side it departs
      // from.
      if (direction == kForward) bfx::CreateLinkStrip(&entry.link, first, second, link);
      else bfx::CreateLinkStrip(&entry.link, second, first, link);
    } else if (direction == kForward) {
      bfx::CreateLink(&entry.link, ToVec3(placed[0]), ToVec3(placed[1]), link);
    } else {
      bfx::CreateLink(&entry.link, ToVec3(placed[1]), ToVec3(placed[0]), link);
    }
    // The push may move the whole vector, so pointers or references to entries do not survive a
    // call to this function.
    Registry().links.push_back(entry);
  };
  if (usable[kForward]) {
    // Two one-way links are made when both ways are open and each needs its own flags. Otherwise
    // one link serves, made bidirectional if reverse is open too, and it then carries the forward
    // flags for both ways.
    if (usable[kReverse] && links.secondWanted) {
      make(kReverse, false);
      make(kForward, false);
    } else {
      make(kForward, usable[kReverse]);
    }
  } else if (usable[kReverse]) {
    make(kReverse, false);
  }
}

// The pointer is good only until the registry's links change. Entries without a block are passed
// over, so an empty handle is never compared.
LinkEntry* FindLink(const bfx::ResourceHandle& link) {
  for (LinkEntry& entry : Registry().links) {
    if (entry.link.GetBlock() != nullptr && entry.link.SameTarget(link)) return &entry;
  }
  return nullptr;
}

void CopyInstances(const LinkEntry& entry, uint32_t count, Instance** out) {
  if (out == nullptr) return;
  // Limited by both the caller's room and the slots kept here; any further elements of `out` are
  // not touched.
  const uint32_t copied = std::min(count, kMarkupLinkInstanceSlots);
  for (uint32_t i = 0; i < copied; ++i) out[i] = entry.instances[i];
}

// Keeps the order of the entries that remain, so links of one record stay side by side. The
// callers' predicates also release what an entry holds, which suits std::remove_if as it tests
// each element once.
template <typename Entries, typename Pred>
void RemoveIf(Entries& entries, Pred pred) {
  entries.erase(std::remove_if(entries.begin(), entries.end(), pred), entries.end());
}

void ReleaseLink(LinkEntry& entry) {
  if (entry.link.GetBlock() != nullptr) bfx::ReleaseNavResource(entry.link);
  entry.link.Reset();
}

void FreeRunTimeRecord(RunTimeLinkRecord* owned) {
  // Gives back the reference NewRunTimeRecord took; zero means no symbol and so no reference.
  if (owned->record.symbol != 0) GetSymbolManager().Release(owned->record.symbol);
  delete owned;
}

// Releases and removes the link entries `pred` picks; run-time records go once no entry
// that was tested still reads them.
template <typename Pred>
void RemoveLinkEntries(Pred pred) {
  std::vector<RunTimeLinkRecord*> freed;
  RemoveIf(Registry().links, [&](LinkEntry& e) {
    if (!pred(e)) return false;
    ReleaseLink(e);
    // Only the last entry made from a run-time record carries `owned`, so a record shared by two
    // links is listed, and freed, once.
    if (e.owned != nullptr) freed.push_back(e.owned);
    return true;
  });
  for (RunTimeLinkRecord* owned : freed) FreeRunTimeRecord(owned);
}

// A run-time copy of the template: its own two points, no objects, identity placement.
RunTimeLinkRecord* NewRunTimeRecord(const LinkMarkupRecord& templateRecord, int32_t part) {
  auto* made = new RunTimeLinkRecord{};
  // This is a shallow copy that still shares the template's pointers, so the points and objects
  // are replaced below and the symbol gets a reference of its own.
  made->record = templateRecord;
  if (made->record.symbol != 0) GetSymbolManager().AddRef(made->record.symbol);
  constexpr int kRow = 4;
  for (int i = 0; i < kRow * kRow; ++i) made->record.placement[i] = i / kRow == i % kRow ? 1.0f : 0.0f;
  made->record.firstObject = LinkMarkupRecord::kNoObject;
  made->record.secondObject = LinkMarkupRecord::kNoObject;
  made->record.objects = nullptr;
  made->record.objectCount = 0;
  made->record.pointCount = LinkMarkupRecord::kMinPoints;
  made->record.points = made->points;
  // Gives the record a part to be matched by, so its links go when that part of the unit is
  // deactivated.
  made->record.part = part;
  return made;
}

void SetPoint(LinkMarkupPoint* point, const Vector3& at, bool departure) {
  point->x = at.x;
  point->y = at.y;
  point->z = at.z;
  point->departure = departure ? 1 : 0;
}

}  // namespace

const UnitNavigationData* GetUnitNavigationData(const StreamUnit& unit) {
  const UnitContents* contents = ContentsOf(unit);
  return contents != nullptr ? contents->navigation.Get() : nullptr;
}

void ActivateUnitNavigation(StreamUnit& unit, int32_t part) {
  const UnitNavigationData* nav = GetUnitNavigationData(unit);
  // Without a running middleware there is nothing to add the unit's navigation to.
  if (nav == nullptr || bfx::GetDefaultSpace() == nullptr) return;
  const Vector3 origin = OriginOf(unit);
  Registries& registry = Registry();
  // Meshes belong to the whole unit; activating a single part adds only links and obstacles.
  if (part == kWholeUnitPart) {
    for (const Ptr32<uint32_t>& block : nav->meshes) {
      uint32_t* mesh = block.Get();
      // The block's first word is passed to the middleware beside the data, which starts at the
      // next word. A zero there skips the block.
      if (mesh == nullptr || *mesh == 0) continue;
      // A release may leave the unit's meshes in place, so a later activation must not add them a
      // second time.
      const bool known = std::any_of(registry.resources.begin(), registry.resources.end(),
                                     [&](const ResourceEntry& e) { return e.unit == &unit && e.data == mesh; });
      if (known) continue;
      bfx::PlacementRecord placement;
      placement.position = ToVec3(origin);
      ResourceEntry entry{&unit, mesh, {}};
      bfx::AddResource(&entry.handle, mesh + 1, *mesh, placement);
      registry.resources.push_back(entry);
    }
  }
  // Links and obstacles get no such duplicate test, so a part should be deactivated before it is
  // activated again.
  for (uint32_t i = 0; i < nav->linkCount; ++i) {
    const LinkMarkupRecord& record = *nav->links.Get()[i].Get();
    if (record.part == part) CreateMarkupLinks(record, origin, &unit);
  }
  for (uint32_t i = 0; i < nav->obstacleCount; ++i) {
    const ObstacleMarkupRecord& record = nav->obstacles.Get()[i];
    if (record.part != part) continue;
    // Registered even if it starts switched off, since SetMarkupObstacleEnabled looks only among
    // the entries.
    registry.obstacles.push_back({&record, {}, origin, &unit});
    if ((record.flags & ObstacleMarkupRecord::kEnabledAtStart) != 0) EnableObstacle(registry.obstacles.back(), true);
  }
}

void DeactivateUnitPartNavigation(StreamUnit& unit, int32_t part) {
  Registries& registry = Registry();
  RemoveIf(registry.obstacles, [&](ObstacleEntry& e) {
    if (e.unit != &unit || e.record->part != part) return false;
    EnableObstacle(e, false);
    return true;
  });
  // This also takes links made from markup objects when they were given the same unit and part.
  // The unit's meshes stay.
  RemoveLinkEntries([&](const LinkEntry& e) { return e.unit == &unit && e.record->part == part; });
}

void ReleaseUnitNavigation(StreamUnit& unit, bool removeResources) {
  Registries& registry = Registry();
  RemoveIf(registry.obstacles, [&](ObstacleEntry& e) {
    if (e.unit != &unit) return false;
    EnableObstacle(e, false);
    return true;
  });
  RemoveLinkEntries([&](const LinkEntry& e) { return e.unit == &unit; });
  // Without removal the mesh entries stay too, still keyed by the unit's address.
  if (!removeResources) return;
  RemoveIf(registry.resources, [&](ResourceEntry& e) {
    if (e.unit != &unit) return false;
    bfx::RemoveResource(&e.handle);
    return true;
  });
}

void ShiftNavigationOrigin(const Vector3& offset) {
  if (std::fabs(offset.x) <= kNavigationEpsilon && std::fabs(offset.y) <= kNavigationEpsilon &&
      std::fabs(offset.z) <= kNavigationEpsilon) {
    return;
  }
  if (bfx::GetDefaultSpace() == nullptr) return;
  // The middleware moves what it already holds; the entries' origins get the same offset so that
  // obstacles switched on later and link ends placed later agree with it.
  bfx::ShiftOrigin(ToVec3(offset));
  const auto move = [&](Vector3& origin) {
    origin.x += offset.x;
    origin.y += offset.y;
    origin.z += offset.z;
  };
  for (ObstacleEntry& entry : Registry().obstacles) move(entry.origin);
  for (LinkEntry& entry : Registry().links) move(entry.origin);
}

void RefreshMarkupLinkInstances() {
  for (LinkEntry& entry : Registry().links) ResolveInstances(entry);
}

// The ends come from the record in its own point order, so the reverse link of a pair reports the
// same `p` and `q` as the forward one. On false neither is written.
bool GetMarkupLinkEnds(const bfx::ResourceHandle& link, Vector3* p, Vector3* q) {
  if (p == nullptr || q == nullptr) return false;
  const LinkEntry* entry = FindLink(link);
  if (entry == nullptr) return false;
  const LinkMarkupRecord& record = *entry->record;
  const LinkMarkupPoint* points = record.points.Get();
  // A strip is reduced to the middle of each side: (0, 0, 0) and (0, 2, 0) give (0, 1, 0).
  if (record.pointCount == LinkMarkupRecord::kMaxPoints) {
    *p = Midpoint(Place(record.placement, points[0], entry->origin), Place(record.placement, points[1], entry->origin));
    *q = Midpoint(Place(record.placement, points[2], entry->origin), Place(record.placement, points[3], entry->origin));
  } else {
    *p = Place(record.placement, points[0], entry->origin);
    *q = Place(record.placement, points[1], entry->origin);
  }
  return true;
}

// The record stays owned by the unit data or, for a markup object's link, by the registry, which
// frees it along with its links.
const LinkMarkupRecord* GetMarkupLinkRecord(const bfx::ResourceHandle& link, uint32_t count, Instance** out) {
  const LinkEntry* entry = FindLink(link);
  if (entry == nullptr) return nullptr;
  CopyInstances(*entry, count, out);
  return entry->record;
}

bool GetMarkupLinkInstancesIfJump(const LinkMarkupRecord* record, uint32_t count, Instance** out) {
  for (const LinkEntry& entry : Registry().links) {
    if (entry.record != record) continue;
    bfx::LinkDat params;
    bfx::GetLinkDat(entry.link, &params);
    // The type is asked of the middleware's link, not of the record, and the first matching entry
    // of that type decides.
    if (params.m_type != kJumpLinkType) continue;
    CopyInstances(entry, count, out);
    return true;
  }
  return false;
}

uint32_t CollectMarkupLinks(bfx::ResourceHandle* out, uint32_t count, const LinkMarkupRecord* record) {
  uint32_t found = 0;
  for (const LinkEntry& entry : Registry().links) {
    // Tested before anything is written, so a count of zero leaves `out` alone.
    if (found == count) break;
    if (entry.record == record) {
      out[found++] = entry.link;
    } else if (found != 0) {
      // A record's links are neighbours, so the first different record after a match ends the
      // search.
      break;
    }
  }
  return found;
}

void SetMarkupLinksEnabled(const LinkMarkupRecord* record, bool on) {
  bfx::ResourceHandle links[kMarkupsEnabledAtOnce];
  const uint32_t found = CollectMarkupLinks(links, kMarkupsEnabledAtOnce, record);
  for (uint32_t i = 0; i < found; ++i) {
    if (links[i].IsValid()) bfx::SetLinkEnabled(links[i], on ? 1 : 0);
  }
}

void SetMarkupObstacleEnabled(const ObstacleMarkupRecord* record, bool on) {
  for (ObstacleEntry& entry : Registry().obstacles) {
    // Only the first entry for the record is switched; an unknown record does nothing.
    if (entry.record == record) {
      EnableObstacle(entry, on);
      return;
    }
  }
}

void SnapToNavMesh(Vector3* out, const Vector3& point, uint32_t layer) {
  // Each step improves on the last: the point itself, then the ray's hit from above, then the
  // closest point on the mesh. The result is written before the mesh is asked, so the early
  // returns leave the best answer so far.
  Vector3 at = point;
  SimpleRayHit hit{};
  const Vector3 above{point.x, point.y, point.z + kSnapReach, 0.0f};
  const Vector3 below{point.x, point.y, point.z - kSnapReach, 0.0f};
  if (RayCastGameWorld(kSnapCastFlags, above, below, &hit, nullptr)) at = {hit.hit.point.x, hit.hit.point.y, hit.hit.point.z, 0.0f};
  *out = at;
  bfx::Space* space = bfx::GetDefaultSpace();
  if (space == nullptr) return;
  const uint32_t inUse = bfx::LayersInUse();
  constexpr uint32_t kLayerBits = 32;
  // The range is tested first because a shift by 32 or more is undefined. A layer not in use gives
  // way to the lowest one that is: with bits 1 and 3 in use, layer 0 becomes 1. If none is in use,
  // the layer is kept.
  if (layer >= kLayerBits || (inUse & (1u << layer)) == 0) {
    for (uint32_t i = 0; i < kLayerBits; ++i) {
      if ((inUse & (1u << i)) != 0) {
        layer = i;
        break;
      }
    }
  }
  bfx::AreaHandle area;
  bfx::FindClosestArea(&area, bfx::ResourceHandle::To(space), ToVec3(at),
                       layer, bfx::AreaFilter{});
  if (!area.IsValid()) return;
  bfx::Vec3 closest;
  area.GetClosestPoint(&closest, ToVec3(at), nullptr);
  *out = {closest.x, closest.y, closest.z, 0.0f};
}

bool CreateMarkupLink(const Markup* markup, const LinkMarkupRecord* templateRecord, uint32_t layer) {
  Vector3 a, b;
  if (markup == nullptr || markup->data == nullptr || templateRecord == nullptr || !markup->GetSegment(0, &a, &b)) {
    return false;
  }
  // Without a running middleware there is nothing to link.
  if (bfx::GetDefaultSpace() == nullptr) return false;
  // Horizontal, from the lower end to the higher one.
  Vector3 dir = b.z >= a.z ? Vector3{b.x - a.x, b.y - a.y, 0.0f, 0.0f} : Vector3{a.x - b.x, a.y - b.y, 0.0f, 0.0f};
  // A vertical segment has no horizontal direction; the zero vector then makes `side` zero too,
  // and the ends are not moved.
  dir.NormalizeOrZero();
  // Up crossed with the direction is a quarter turn to the left seen from above: (1, 0, 0) gives
  // (0, 1, 0).
  const Vector3 side = Cross(Vector3{0.0f, 0.0f, 1.0f, 0.0f}, dir);
  const int32_t part =
      markup->unitRecord != nullptr ? static_cast<int32_t>(markup->unitRecord->key) : kWholeUnitPart;
  RunTimeLinkRecord* made = NewRunTimeRecord(*templateRecord, part);
  // With a = (0, 0, 0) and b = (100, 0, 50), the direction is (1, 0, 0) and the side (0, 1, 0), so
  // the ends become (-30, 30, 0) and (130, 30, 50).
  const Vector3 atA{a.x + kMarkupLinkInset * (side.x - dir.x), a.y + kMarkupLinkInset * (side.y - dir.y),
                    a.z + kMarkupLinkInset * (side.z - dir.z), 0.0f};
  const Vector3 atB{b.x + kMarkupLinkInset * (side.x + dir.x), b.y + kMarkupLinkInset * (side.y + dir.y),
                    b.z + kMarkupLinkInset * (side.z + dir.z), 0.0f};
  SnapToNavMesh(&a, atA, layer);
  SnapToNavMesh(&b, atB, layer);
  // The unit's origin is added to the stored points and its negative is passed as the link's
  // origin, so the two cancel on placement: x = 110 with an origin of 1000 is stored as 1110 and
  // placed at 110 again.
  const Vector3 o = markup->unit != nullptr ? OriginOf(*markup->unit) : Vector3{};
  // Departure is marked on the higher end, or on b when they are level. When the traversal check
  // is not used, the link can therefore be taken one way only, from that end.
  const bool startsAtA = b.z < a.z;
  SetPoint(&made->points[0], Vector3{a.x + o.x, a.y + o.y, a.z + o.z, 0.0f}, startsAtA);
  SetPoint(&made->points[1], Vector3{b.x + o.x, b.y + o.y, b.z + o.z, 0.0f}, !startsAtA);
  std::vector<LinkEntry>& links = Registry().links;
  // An index is kept because the vector may grow and move; the entries from here on are the ones
  // just made.
  const size_t before = links.size();
  CreateMarkupLinks(made->record, Vector3{-o.x, -o.y, -o.z, 0.0f}, markup->unit);
  if (links.size() == before) {
    FreeRunTimeRecord(made);
    return false;
  }
  // `objects` is still null, so this count must never be walked. ResolveInstances returns early
  // for entries with a markup object, which the loop below sets.
  made->record.objectCount = 1;
  for (size_t i = before; i < links.size(); ++i) links[i].markupObject = markup;
  // The last entry owns the record for all links made from it. They share unit, part and markup
  // object, so the removals here take them together.
  links.back().owned = made;
  return true;
}

void RemoveMarkupObjectLinks(const Markup* markup) {
  // Unit links have a null markup object, so without this test a null argument would remove all of
  // them.
  if (markup == nullptr) return;
  RemoveLinkEntries([&](const LinkEntry& e) { return e.markupObject == markup; });
}

UnitNavigationCounts GetUnitNavigationCounts() {
  // Obstacles count while switched off as well, and a record with a link for each way counts
  // twice.
  const Registries& registry = Registry();
  return {static_cast<uint32_t>(registry.resources.size()), static_cast<uint32_t>(registry.links.size()),
          static_cast<uint32_t>(registry.obstacles.size())};
}

}  // namespace zyn
