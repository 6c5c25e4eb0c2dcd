/*
 * Holds a list of requested stream groups and reconciles it with the focus points' cells by mark
 * and sweep. When a focus point's cell has changed, UpdateCellStreaming clears the keep marks,
 * lets the focus points' cells set them again while requesting groups not yet listed, then
 * releases the entries left unmarked. The streaming callback edits the same list from outside that
 * pass: it marks groups loaded, drops released ones and clears focus cells that are going away.
 * Cells stay opaque pointers here; the scene in CellStreamingSceneSlot answers what they contain.
 */
#include "engine/world/streaming/CellStreaming.h"

#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/world/streaming/StreamGroups.h"
#include "engine/world/streaming/StreamingCallbacks.h"
#include "engine/world/frame/WorldFrameSteps.h"

namespace zyn {
namespace {

class LeastCellStreamingScene final : public CellStreamingScene {
 public:
  StreamGroupEntry* CellGroup(const void*) override { return nullptr; }
  const void* CellOwner(const void*) override { return nullptr; }
  uint32_t SubCellCount(const void*) override { return 0; }
  const void* SubCell(const void*, uint32_t) override { return nullptr; }
  uint32_t PortalCount(const void*) override { return 0; }
  CellStreamPortal Portal(const void*, uint32_t) override { return {}; }
  StreamGroupEntry* UnitStreamGroup(StreamUnit&, uint32_t) override { return nullptr; }
};

// One entry per group, since RequestStreamGroup looks a group up before adding it. `owner` is
// compared with a unit's cell group when that unit unloads, `keep` is the mark the sweep reads,
// and `loaded` starts at 0 until OnResourcesLoaded sets it.
struct PendingGroup {
  StreamGroupEntry* group;
  const void* owner;
  uint8_t keep;
  uint8_t loaded;
};

std::vector<PendingGroup>& Pending() {
  static std::vector<PendingGroup> pending;
  return pending;
}

CellStreamingScene& Scene() { return CellStreamingSceneSlot().Get(); }

// The result points into the vector, so it must not be held across a push or a TakePending.
PendingGroup* FindPending(const StreamGroupEntry* group) {
  for (PendingGroup& entry : Pending())
    if (entry.group == group) return &entry;
  return nullptr;
}

// Swap-removes the entry at `index` (the last moves into the gap).
PendingGroup TakePending(size_t index) {
  std::vector<PendingGroup>& pending = Pending();
  const PendingGroup taken = pending[index];
  pending[index] = pending.back();
  pending.pop_back();
  return taken;
}

void KeepGroup(const StreamGroupEntry* group) {
  if (PendingGroup* entry = group != nullptr ? FindPending(group) : nullptr) entry->keep = 1;
}

// Captureless lambdas serve as `matches`, so the value they compare against travels in `key`.
// cellChanged is cleared along with the cell, so forgetting a cell does not by itself start a new
// marking pass.
void ForgetCells(bool (*matches)(const void* cell, const void* key), const void* key) {
  StreamingFocusList& focus = GetStreamingFocusPoints();
  for (uint32_t i = 0; i < focus.Count(); ++i) {
    StreamingFocusPoint& point = focus.Point(i);
    if (point.cell == nullptr || !matches(point.cell, key)) continue;
    point.cell = nullptr;
    point.cellChanged = 0;
  }
}

class CellStreamingCallback final : public StreamingCallback {
 public:
  void OnUnitLoaded(StreamUnit& unit) override {
    StreamingFocusList& focus = GetStreamingFocusPoints();
    for (uint32_t i = 0; i < focus.Count(); ++i) {
      if (focus.Point(i).streamUnit != unit.unitId) continue;
      focus.Point(i).cell = nullptr;
      focus.Point(i).cellChanged = 0;
    }
  }
  void OnUnitUnloading(StreamUnit& unit) override {
    const void* owner = unit.cellGroup;
    ForgetCells([](const void* cell, const void* key) { return Scene().CellOwner(cell) == key; }, owner);
    // The unit's cells go with it: their groups are released, not only forgotten.
    for (size_t i = Pending().size(); i-- > 0;) {
      if (Pending()[i].owner != owner) continue;
      // The entry leaves the list before the release, so a release that reports back through
      // OnResourcesReleased finds nothing to remove and the index stays valid.
      ReleaseStreamGroupSection(*TakePending(i).group);
    }
  }
  void OnResourcesLoaded(StreamGroupEntry& group) override {
    if (PendingGroup* entry = FindPending(&group)) entry->loaded = 1;
  }
  void OnResourcesReleased(StreamGroupEntry& group) override {
    ForgetCells([](const void* cell, const void* key) { return Scene().CellGroup(cell) == key; }, &group);
    for (size_t i = 0; i < Pending().size(); ++i) {
      if (Pending()[i].group != &group) continue;
      // A group is listed once, so the search ends here; going on would also skip the entry moved
      // into this index.
      TakePending(i);
      break;
    }
  }
};

CellStreamingCallback& Callback() {
  static CellStreamingCallback callback;
  return callback;
}

}  // namespace

ServiceSlot<CellStreamingScene>& CellStreamingSceneSlot() {
  static LeastCellStreamingScene least;
  static ServiceSlot<CellStreamingScene> slot(least);
  return slot;
}

void RequestStreamGroup(StreamGroupEntry& group, const void* owner) {
  if (group.name == nullptr) return;
  if (PendingGroup* entry = FindPending(&group)) {
    // Already requested: only the mark is renewed. The first owner stays, and no second section
    // request is made.
    entry->keep = 1;
    return;
  }
  // Listed before the request, so that a load reported during the call finds its entry to mark.
  Pending().push_back({&group, owner, 1, 0});
  RequestStreamGroupSection(group);
}

void RequestCellGroups(const void* cell) {
  CellStreamingScene& scene = Scene();
  const void* owner = scene.CellOwner(cell);
  if (StreamGroupEntry* group = scene.CellGroup(cell)) RequestStreamGroup(*group, owner);
  for (uint32_t i = 0; i < scene.SubCellCount(cell); ++i)
    if (StreamGroupEntry* group = scene.CellGroup(scene.SubCell(cell, i))) RequestStreamGroup(*group, owner);
  for (uint32_t i = 0; i < scene.PortalCount(cell); ++i) {
    const CellStreamPortal portal = scene.Portal(cell, i);
    StreamUnit* unit = FindStreamUnit(portal.unitId);
    if (unit == nullptr) continue;
    // Groups behind a portal are recorded under the linked unit's cell group rather than this
    // cell's owner, so they go when the linked unit unloads.
    if (StreamGroupEntry* group = scene.UnitStreamGroup(*unit, portal.groupIndex))
      RequestStreamGroup(*group, unit->cellGroup);
  }
}

void KeepCellGroups(const void* cell) {
  CellStreamingScene& scene = Scene();
  KeepGroup(scene.CellGroup(cell));
  for (uint32_t i = 0; i < scene.SubCellCount(cell); ++i) KeepGroup(scene.CellGroup(scene.SubCell(cell, i)));
}

void UpdateCellStreaming() {
  ++GetWorldFrameSteps().cellStreaming;
  StreamingFocusList& focus = GetStreamingFocusPoints();
  bool changed = false;
  for (uint32_t i = 0; i < focus.Count(); ++i) changed = changed || focus.Point(i).cellChanged != 0;
  // Without a change the marks of the last pass stand, and the sweep below finds nothing to
  // release.
  if (changed)
    for (PendingGroup& entry : Pending()) entry.keep = 0;
  for (uint32_t i = 0; i < focus.Count(); ++i) {
    StreamingFocusPoint& point = focus.Point(i);
    if (FindStreamUnit(point.streamUnit) == nullptr || point.cell == nullptr) continue;
    if (changed) {
      bool seen = false;
      for (uint32_t j = 0; j < i && !seen; ++j) seen = focus.Point(j).cell == point.cell;
      if (seen)
        KeepCellGroups(point.cell);
      else
        RequestCellGroups(point.cell);
    }
    point.cellChanged = 0;
  }
  // With entries A, B, C, D and only A and C marked, index 3 drops D, then index 1 takes B and
  // moves C into its place, leaving A, C.
  for (size_t i = Pending().size(); i-- > 0;) {
    if (Pending()[i].keep != 0) continue;
    ReleaseStreamGroupSection(*TakePending(i).group);
  }
}

bool AllCellGroupsLoaded() {
  for (const PendingGroup& entry : Pending())
    if (entry.loaded == 0) return false;
  return true;
}

uint32_t PendingCellGroupCount() { return static_cast<uint32_t>(Pending().size()); }

void RegisterCellStreamingCallback() {
  // Unregistering first keeps repeated calls from adding the same callback twice.
  UnregisterStreamingCallback(&Callback());
  RegisterStreamingCallback(&Callback());
}

void UnregisterCellStreamingCallback() { UnregisterStreamingCallback(&Callback()); }

void ClearCellStreaming() {
  while (!Pending().empty()) ReleaseStreamGroupSection(*TakePending(Pending().size() - 1).group);
}

}  // namespace zyn
