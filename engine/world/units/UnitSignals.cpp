/*
 * Joins neighbouring units where their links meet, in the world and in the scene. Static portals
 * and dynamic entries are made for a unit first; hooking up then fills in neighbour pointers,
 * shifts the unit to fit its anchor, finds the cell link on the other side and queues the join.
 * The retry completes a queued join once both cell groups are loaded. Queues and dynamic entries
 * are shared by all units in one state, while static portals sit in the cell group's record under
 * their link's index. Releasing a unit has to clear its traces from both.
 */
#include "engine/world/units/UnitSignals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/FatalError.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitPortal.h"
#include "engine/world/streaming/CellGroupUserData.h"
#include "engine/world/units/UnitOriginShift.h"
#include "engine/world/units/UnitSignalScene.h"

namespace zyn {

namespace {

constexpr const char* kMissingSignalMessage =
    "Can't find signal%d in unit %s.\nUnit %s is trying to hook up to it at signal%d\n";

// A dynamic portal of a loaded unit: its own cell link, joined to a neighbour's cell link
// while the signal is enabled.
struct PendingSignal {
  StreamUnit* unit;
  uint16_t linkIndex;
  // The wanted state, kept even while a cell link is missing and nothing can be joined yet.
  bool enabled;
  // Stays null when the entry was added by FindOrAddSignal instead of by the portal creation.
  void* dynamicPortal;
  void* cellLink;  // the neighbour's, once found
};

struct DynamicPair {
  void* dynamicPortal;
  void* cellLink;
  bool operator==(const DynamicPair&) const = default;
};

struct SignalState {
  std::vector<void*> pendingPortals;  // connected static portals waiting for both groups to load
  std::vector<DynamicPair> pendingPairs;
  // Entries outlast their join, because switching a signal on or off later needs both cell links
  // again.
  std::vector<PendingSignal> signals;
};

SignalState& State() {
  static SignalState state;
  return state;
}

// Count is 0 whenever the unit has no data or header, so callers can loop without testing the
// pointer.
UnitLink* Links(StreamUnit& unit, int& count) {
  count = 0;
  if (unit.unitData == nullptr || unit.unitData->header == nullptr) return nullptr;
  count = unit.unitData->header->linkCount;
  return unit.unitData->header->links.Get();
}

/// The first link of `unit` whose own signal is `signal`, or -1.
int FindLinkBySignal(StreamUnit& unit, int16_t signal) {
  int count = 0;
  const UnitLink* links = Links(unit, count);
  for (int i = 0; i < count; ++i) {
    if (links[i].ownSignal == signal) return i;
  }
  return -1;
}

const UnitPortal* FindPortal(const StreamUnit& unit, int16_t signal) {
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  if (contents == nullptr) return nullptr;
  for (uint32_t i = 0; i < contents->portalCount; ++i) {
    const UnitPortal& portal = contents->portals.Get()[i];
    // The cast matters: portalId is compared as unsigned, so a signal of -1 has to become 65535 to
    // match a stored 65535.
    if (portal.portalId == static_cast<uint16_t>(signal)) return &portal;
  }
  return nullptr;
}

CellGroupUserData* GroupData(StreamUnit& unit) {
  return unit.parent != nullptr ? unit.parent->cellGroupData : unit.cellGroupData;
}

/// The move that puts `from` on `to`.
Vector3 Offset(const StoredVector& to, const StoredVector& from) { return {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f}; }

float Distance(const StoredVector& a, const StoredVector& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// The cell link of `unit` at the middle of the link's portal.
void* FindCellLinkNear(StreamUnit& unit, const UnitLink& link) {
  Vector3 centre = {0.0f, 0.0f, 0.0f, 0.0f};
  for (const StoredVector& corner : link.corners) {
    centre.x += corner.x * 0.25f;
    centre.y += corner.y * 0.25f;
    centre.z += corner.z * 0.25f;
  }
  // Two adjacent edges give the portal's width and height, and a quarter of the shorter one is the
  // search radius. A 2 by 3 portal searches within 0.5, unless the limit is lower.
  const float side = std::min(Distance(link.corners[0], link.corners[1]), Distance(link.corners[1], link.corners[2]));
  const float radius = std::min(side * 0.25f, kSignalSearchRadiusLimit);
  return UnitSignalSceneSlot().Get().FindCellLink(unit, centre, radius);
}

// The reference points into the vector and is good only until the next entry is added or removed.
PendingSignal& FindOrAddSignal(StreamUnit& unit, uint16_t linkIndex) {
  std::vector<PendingSignal>& signals = State().signals;
  for (PendingSignal& entry : signals) {
    if (entry.unit == &unit && entry.linkIndex == linkIndex) return entry;
  }
  // An entry added here starts disabled, unlike those from CreateUnitSignalPortals.
  signals.push_back({&unit, linkIndex, false, nullptr, nullptr});
  return signals.back();
}

template <class T>
void AddOnce(std::vector<T>& list, const T& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

bool IsLoaded(const CellGroupUserData* group) { return group != nullptr && group->loaded; }

/// Removes the items `done` answers true for, the last item taking each one's place.
template <class T, class Done>
void RemoveSwapping(std::vector<T>& list, Done done) {
  // The index stays put after a removal, because the item moved in from the end has not been
  // tested: dropping a from [a, b, c] leaves [c, b], and c is next. Order is not kept, and `done`
  // runs once per item, so it may do work as well as answer.
  for (size_t i = 0; i < list.size();) {
    if (done(list[i])) {
      list[i] = list.back();
      list.pop_back();
    } else {
      ++i;
    }
  }
}

/// Decoded portal mode: stored 1 and 2 swap, 3 keeps the previous link's.
uint32_t PortalMode(uint32_t flags, uint32_t previous) {
  // Links with stored modes 2, 3, 3 decode to 1, 1, 1, since each 3 takes over the previous
  // result.
  switch ((flags >> UnitPortal::kModeShift) & UnitPortal::kModeMask) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    default: return previous;
  }
}

}  // namespace

void HookUpUnitSignals(StreamUnit& unit, StreamUnit* anchor) {
  // The unit is shifted at most once, by the first link that fits it to the anchor; a second shift
  // would undo that fit.
  bool moved = false;
  int count = 0;
  UnitLink* links = Links(unit, count);
  for (int i = 0; i < count; ++i) {
    UnitLink& own = links[i];
    if (own.neighbour != nullptr) continue;
    StreamUnit* neighbour = FindStreamUnit(own.unitId);
    // The pointer is stored for any neighbour that is found, but only the anchor goes on to place
    // the unit.
    own.neighbour = neighbour;
    if (neighbour == nullptr || neighbour != anchor) continue;
    const int match = FindLinkBySignal(*anchor, own.peerSignal);
    if (match < 0) FatalError(kMissingSignalMessage, own.peerSignal, anchor->name, unit.name, own.ownSignal);
    if (!moved) {
      // The shift brings the two boxes' minimum corners together: theirs at x 10 and ours at x 4
      // move the unit by 6.
      int anchorCount = 0;
      const UnitLink& theirs = Links(*anchor, anchorCount)[match];
      const Vector3 offset = Offset(theirs.boxMin, own.boxMin);
      MoveUnit(unit, offset);
      moved = true;
    }
  }

  // The second pass works from the other loaded units' links that name this unit. Only here are
  // scene links made; the first pass just sets pointers and position.
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    StreamUnit& other = units[slot];
    if (&other == &unit || other.GetState() != StreamUnit::kLoaded) continue;
    int otherCount = 0;
    UnitLink* otherLinks = Links(other, otherCount);
    for (int r = 0; r < otherCount; ++r) {
      UnitLink& theirs = otherLinks[r];
      // A link that already has its neighbour is passed over, so each one is hooked up once until
      // its pointer is cleared.
      if (theirs.neighbour != nullptr || theirs.unitId != unit.unitId) continue;
      theirs.neighbour = &unit;
      const int match = FindLinkBySignal(unit, theirs.peerSignal);
      // A missing signal is fatal only towards the anchor, whose match is used as an index below.
      // With another unit the pair simply gets no scene link.
      if (&other == anchor) {
        if (match < 0) FatalError(kMissingSignalMessage, theirs.peerSignal, unit.name, other.name, theirs.ownSignal);
        const Vector3 offset = Offset(theirs.boxMin, links[match].boxMin);
        if (!IsZeroShift(offset) && !moved) {
          MoveUnit(unit, offset);
          moved = true;
        }
      }
      if (match < 0) continue;
      // Each side is hooked up separately: this unit's link looks for a cell link in the other
      // unit, then the reverse.
      HookUpUnitSignal(unit, match, other);
      HookUpUnitSignal(other, r, unit);
    }
  }
  // Joins whose groups are both loaded finish at once; the others stay queued for a later call.
  RetryUnitSignalLinks();
}

void HookUpUnitSignal(StreamUnit& unit, int linkIndex, StreamUnit& other) {
  int count = 0;
  const UnitLink* links = Links(unit, count);
  if (linkIndex < 0 || linkIndex >= count) return;
  const UnitLink& link = links[linkIndex];
  const UnitPortal* portal = FindPortal(unit, link.ownSignal);
  if (portal == nullptr || (portal->flags & UnitPortal::kNotLinked) != 0) return;
  CellGroupUserData* group = GroupData(unit);
  const bool dynamic = (portal->flags & UnitPortal::kDynamic) != 0;
  if (group == nullptr || static_cast<size_t>(linkIndex) >= group->portals.size()) return;
  // A static link needs the portal made at registration. A dynamic one does not, as its entry can
  // be added below.
  if (!dynamic && group->portals[linkIndex] == nullptr) return;
  void* cellLink = FindCellLinkNear(other, link);
  if (cellLink == nullptr) return;
  SignalState& state = State();
  if (dynamic) {
    PendingSignal& entry = FindOrAddSignal(unit, static_cast<uint16_t>(linkIndex));
    // The first cell link found is kept until the neighbour's release clears it, so repeated calls
    // queue nothing new.
    if (entry.cellLink == nullptr) {
      entry.cellLink = cellLink;
      // Without a cell link of its own the unit has nothing to join.
      if (entry.dynamicPortal != nullptr) AddOnce(state.pendingPairs, DynamicPair{entry.dynamicPortal, cellLink});
    }
    return;
  }
  void* scenePortal = group->portals[linkIndex];
  UnitSignalSceneSlot().Get().ConnectPortal(scenePortal, cellLink);
  // So far the portal only points at its target; enabling it waits until both cell groups are
  // loaded.
  AddOnce(state.pendingPortals, scenePortal);
}

void RetryUnitSignalLinks() {
  UnitSignalScene& scene = UnitSignalSceneSlot().Get();
  SignalState& state = State();
  RemoveSwapping(state.pendingPortals, [&](void* portal) {
    void* target = scene.PortalTarget(portal);
    if (target == nullptr || !IsLoaded(scene.PortalGroup(portal)) || !IsLoaded(scene.CellLinkGroup(target))) {
      return false;
    }
    scene.EnablePortal(portal, true);
    return true;
  });
  RemoveSwapping(state.pendingPairs, [&](const DynamicPair& pair) {
    // Both ends of a pair are cell links, including the one called dynamicPortal, so both are
    // looked up with CellLinkGroup.
    if (!IsLoaded(scene.CellLinkGroup(pair.dynamicPortal)) || !IsLoaded(scene.CellLinkGroup(pair.cellLink))) return false;
    scene.ConnectDynamic(pair.dynamicPortal, pair.cellLink, true);
    return true;
  });
}

void CreateUnitSignalPortals(StreamUnit& unit, std::vector<void*>& portals) {
  UnitSignalScene& scene = UnitSignalSceneSlot().Get();
  int count = 0;
  const UnitLink* links = Links(unit, count);
  // One place per link, null where no static portal is made, keeps the list's indices equal to the
  // link indices.
  portals.assign(static_cast<size_t>(count), nullptr);
  uint32_t mode = 0;
  for (int i = 0; i < count; ++i) {
    const UnitLink& link = links[i];
    // A link whose signal names no portal of the unit has nothing to make.
    const UnitPortal* portal = FindPortal(unit, link.ownSignal);
    if (portal == nullptr || (portal->flags & UnitPortal::kNotLinked) != 0) continue;
    void* cellLink = FindCellLinkNear(unit, link);
    // The mode is decoded before the cell link is tested, so a link without one still hands its
    // mode on to a following stored 3. Links skipped above do not.
    mode = PortalMode(portal->flags, mode);
    if (cellLink == nullptr) continue;
    if ((portal->flags & UnitPortal::kDynamic) != 0) {
      // The entry starts enabled with the unit's own cell link; the neighbour's is filled in by
      // HookUpUnitSignal.
      State().signals.push_back({&unit, static_cast<uint16_t>(i), true, cellLink, nullptr});
    } else {
      portals[i] = scene.CreatePortal(cellLink, link.corners, mode, portal->sceneWord);
    }
  }
}

void SetUnitSignalEnabled(StreamUnit& unit, const UnitPortal& portal, bool on) {
  if ((portal.flags & UnitPortal::kNotLinked) != 0) return;
  // Signal portals are made and kept under their link's index, which relocation wrote into
  // the portal; one that no link names (-1) or past the unit's links has none.
  int linkCount = 0;
  Links(unit, linkCount);
  if (portal.linkIndex < 0 || portal.linkIndex >= linkCount) return;
  const auto index = static_cast<uint16_t>(portal.linkIndex);
  UnitSignalScene& scene = UnitSignalSceneSlot().Get();
  if ((portal.flags & UnitPortal::kDynamic) == 0) {
    CellGroupUserData* group = GroupData(unit);
    if (group != nullptr && index < group->portals.size() && group->portals[index] != nullptr) {
      scene.EnablePortal(group->portals[index], on);
    }
    return;
  }
  PendingSignal& entry = FindOrAddSignal(unit, index);
  if (entry.enabled == on) return;
  entry.enabled = on;
  // With either cell link missing only the flag changes and the scene is not called.
  if (entry.cellLink != nullptr && entry.dynamicPortal != nullptr) scene.ConnectDynamic(entry.dynamicPortal, entry.cellLink, on);
}

void ReleaseUnitSignals(StreamUnit& unit) {
  // Portals and cell links are matched by this record's address, so the release must run before
  // the record is deleted. A unit without a record of its own has nothing removed.
  CellGroupUserData* group = unit.cellGroupData;
  if (group == nullptr) return;
  UnitSignalScene& scene = UnitSignalSceneSlot().Get();
  SignalState& state = State();
  auto inUnit = [&](CellGroupUserData* owner) { return owner == group; };
  // Nothing pending may keep a portal or cell link of the released cell group.
  RemoveSwapping(state.pendingPortals, [&](void* portal) {
    void* target = scene.PortalTarget(portal);
    return inUnit(scene.PortalGroup(portal)) || (target != nullptr && inUnit(scene.CellLinkGroup(target)));
  });
  RemoveSwapping(state.pendingPairs, [&](const DynamicPair& pair) {
    return inUnit(scene.CellLinkGroup(pair.dynamicPortal)) || inUnit(scene.CellLinkGroup(pair.cellLink));
  });
  RemoveSwapping(state.signals, [&](const PendingSignal& entry) { return entry.unit == &unit; });
  for (PendingSignal& entry : state.signals) {
    // The neighbour's entry survives without its target. HookUpUnitSignal fills only an empty
    // cellLink, so clearing it lets the entry be joined again when a unit arrives there.
    if (entry.cellLink != nullptr && inUnit(scene.CellLinkGroup(entry.cellLink))) entry.cellLink = nullptr;
  }
  // Portals are released after the queues are purged, since the purge still asks the scene about
  // each queued portal.
  for (void*& portal : group->portals) {
    if (portal != nullptr) scene.ReleasePortal(portal);
    portal = nullptr;
  }
}

// Drops the queues and entries without calling the scene; static portals held in cell group
// records are not touched.
void ResetUnitSignals() { State() = SignalState{}; }

}  // namespace zyn
