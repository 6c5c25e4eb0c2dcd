/*
 * Gathers IMF records during the frame and turns them into a few batched draws. Add stores
 * pointers with sort keys made from their addresses; both flushes hand a tail of the entries to
 * DrawRuns, which sorts it, joins neighbours into runs and erases it. Records and contexts are
 * read again at the flush, so they must live until then. count_ is the frame's total, not the
 * vector's size, so Reset has to open each frame.
 */
#include "engine/render/world/InstancedDrawList.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/render/world/ImfRecord.h"
#include "engine/render/world/ImfRecordDraw.h"
#include "engine/render/world/ImfTreeInstance.h"

namespace zyn {
namespace {

constexpr uint32_t kKeyShift = 4;

uintptr_t KeyOf(const void* address) { return reinterpret_cast<uintptr_t>(address) >> kKeyShift; }

const CommonRenderModel* ModelOf(const IMFRecord& record) {
  return record.model != nullptr ? record.model->GetModel() : nullptr;
}

bool NodeFullyVisible(const IMFDrawContext& context, uint32_t node) {
  if (context.nodeWords == nullptr) return true;
  return (context.nodeWords[size_t{node} * IMFDrawContext::kNodeWords] & IMFDrawContext::kFullyVisibleBit) != 0;
}

}  // namespace

InstancedDrawList::InstancedDrawList() { entries_.reserve(kMaxEntries); }

void InstancedDrawList::Reset() {
  lastCount_ = count_;
  count_ = 0;
  overflow_ = 0;
  entries_.clear();
}

void InstancedDrawList::Add(IMFRecord* record, IMFDrawContext* context, uint32_t node, float weight) {
  // The cap tests the frame's total, so entries that FlushScene has already drawn still use it up:
  // after 8192 adds nothing more fits until Reset, even if the vector is empty.
  if (count_ == kMaxEntries) {
    ++overflow_;
    ++totalOverflow_;
    return;
  }
  entries_.push_back({KeyOf(record), KeyOf(context), KeyOf(ModelOf(*record)), record, context, node, weight});
  ++count_;
  ++totalAdded_;
}

void InstancedDrawList::Flush() { DrawRuns(0); }

void InstancedDrawList::FlushScene(const IRenderScene* scene) {
  // Other scenes' entries move to the front in their old order, which leaves the wanted scene as
  // the tail: scenes A B A flushed for A become B A A, and DrawRuns starts at 1.
  const auto others = std::stable_partition(entries_.begin(), entries_.end(),
                                            [scene](const Entry& entry) { return entry.context->scene != scene; });
  DrawRuns(static_cast<size_t>(others - entries_.begin()));
}

void InstancedDrawList::DrawRuns(std::size_t begin) {
  std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(begin), entries_.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.contextKey, a.modelKey, a.recordKey) < std::tie(b.contextKey, b.modelKey, b.recordKey);
  });
  std::vector<IMFRecordDraw> draws;
  std::vector<IRenderLight*> entryLights;
  IRenderLight* merged[kImfMaxLights];
  for (size_t first = begin; first < entries_.size();) {
    const Entry& lead = entries_[first];
    size_t last = first + 1;
    // Scenes are compared here, not contexts, so neighbours from two contexts of one scene share a
    // run when their models match.
    while (last < entries_.size() && entries_[last].modelKey == lead.modelKey &&
           entries_[last].context->scene == lead.context->scene)
      ++last;
    draws.clear();
    // Sized for the whole run before any entry is prepared, so the slices handed out below stay
    // put; the third entry's slice starts at 2 * kImfMaxLights.
    entryLights.assign((last - first) * kImfMaxLights, nullptr);
    IMFRunDraw run = {};
    run.model = ModelOf(*lead.record);
    run.scene = lead.context->scene;
    run.fullyVisible = true;
    uint32_t mergedCount = 0;
    for (size_t at = first; at < last; ++at) {
      const Entry& entry = entries_[at];
      IMFRecordDraw draw;
      IRenderLight** store = entryLights.data() + (at - first) * kImfMaxLights;
      if (!PrepareImfRecordDraw(*entry.record, *entry.context, entry.node, entry.weight, store, &draw)) continue;
      mergedCount = MergeLights(merged, mergedCount, draw.lights, draw.lightCount);
      run.fullyVisible = run.fullyVisible && NodeFullyVisible(*entry.context, entry.node);
      run.bit13 = run.bit13 || draw.bit13;
      run.fourBitValue = static_cast<uint8_t>(run.fourBitValue | draw.fourBitValue);
      draws.push_back(draw);
    }
    // Moves on before the empty check, as a run whose entries were all refused would otherwise
    // repeat forever.
    first = last;
    if (draws.empty()) continue;
    run.entries = draws.data();
    run.entryCount = static_cast<uint32_t>(draws.size());
    run.lights = merged;
    run.lightCount = mergedCount;
    GetImfRecordDrawer().DrawRun(run);
    ++totalRuns_;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(begin), entries_.end());
}

InstancedDrawList& GetInstancedDrawList() {
  static InstancedDrawList list;
  return list;
}

}  // namespace zyn
