#pragma once
// The render core's side of the IMF instancing jobs: each active IMF record of a unit part
// gets a render record (its model instance under its matrix in the unit's space), the
// records are grouped by the cell group they live in, and each group's IMF tree is built in
// two of the jobs' budgeted steps (build the tree with its level tree from the records'
// parent links and level entries, then place it in the scene cell that holds its centre). A
// placed tree is a link of the unit's tree links: switching the part off disables it, and
// removing the links (the part or the unit goes) takes it out of its cell and releases it.
//
//   static zyn::ImfTreeInstancing trees(device);
//   zyn::ImfInstancingServicesSlot().Install(trees);   // at the world's start
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/world/imf/ImfJobs.h"
#include "engine/world/imf/ImfTreeLinks.h"

#include "engine/render/world/ImfLodTree.h"

namespace zyn {

class IMFTree;
class RenderDevice;
struct IMFRecord;
struct ImfModelResourceEntry;

/// The level description of a record in its tree: its model entry's level centre and
/// distance mode, its own level entries as the parent levels it shows in, its scale and
/// offset, and as thresholds the fade-out ranges of the entry's level entries (each one the
/// change from that level to the next). `parent`: the placement index of its parent record,
/// or IMFLevelDesc::kNoParent.
IMFLevelDesc ImfLevelOfRecord(const UnitImfRecord& record, const ImfModelResourceEntry* entry, int32_t parent);

class ImfTreeInstancing final : public ImfInstancingServices, public ImfTreeLinkListener {
 public:
  /// Group keys: records of the unit's cell group, and of the scene's global cell group.
  static constexpr uint16_t kUnitGroupKey = 1;
  static constexpr uint16_t kGlobalGroupKey = 2;

  explicit ImfTreeInstancing(RenderDevice* device) : device_(device) {}
  ~ImfTreeInstancing() override;

  void MakeRenderObject(UnitImfRecord& record, StreamUnit& unit) override;
  uint32_t QueryOverlaps(const UnitImfRecord& record, uint16_t (&keys)[kMaxOverlaps]) override;
  bool StepGroupTree(ImfWorkRecord& work) override;
  /// The job is done with the record: its hold ends (a tree that took it keeps it).
  void RefreshRecord(UnitImfRecord& record, StreamUnit& unit) override;
  void NotifyNode(UnitImfRecord&, StreamUnit&) override {}
  void Detach(ImfTreeLinkReceiver&) override {}

  /// Records a job holds, and records drawn by a placed tree.
  uint32_t HeldCount() const { return static_cast<uint32_t>(held_.size()); }
  uint32_t PlacedRecordCount() const { return static_cast<uint32_t>(placed_.size()); }

 private:
  class PlacedTree;
  /// A record's render record while a job of its unit holds it.
  struct Hold {
    IMFRecord* record;
    const StreamUnit* unit;
  };
  /// A group's tree between its build step and its placing step.
  struct PendingTree {
    IMFTree* tree = nullptr;
    std::vector<const UnitImfRecord*> records;
  };

  bool BuildGroupTree(const ImfWorkRecord& work, PendingTree& pending);
  void PlaceGroupTree(const ImfWorkRecord& work, PendingTree& pending);
  static void DropPending(PendingTree& pending);
  /// Drops the trees of aborted jobs' work records and the records no job holds any more.
  void DropAbandoned();

  RenderDevice* device_;
  std::unordered_map<const UnitImfRecord*, Hold> held_;
  std::unordered_set<const UnitImfRecord*> placed_;
  std::unordered_map<const ImfWorkRecord*, PendingTree> pending_;
};

}  // namespace zyn
