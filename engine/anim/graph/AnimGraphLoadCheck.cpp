#include "engine/anim/graph/AnimGraphLoadCheck.h"

#include <algorithm>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphSetRegistry.h"
#include "engine/core/log/Log.h"
#include "engine/instance/ComponentRegistry.h"
#include "engine/instance/ObjectSection.h"
#include "engine/instance/ObjectSectionData.h"
#include "engine/instance/ObjectTable.h"

namespace zyn {

namespace {

constexpr const char* kOverrideRecordName = "AnimatedComponent";

AnimGraphLoadTotals g_totals;  // the loading thread only

bool LiesWithin(const void* begin, const void* end, const void* pointer, uint64_t bytes) {
  const auto address = reinterpret_cast<uintptr_t>(pointer);
  const auto first = reinterpret_cast<uintptr_t>(begin);
  const auto last = reinterpret_cast<uintptr_t>(end);
  return pointer != nullptr && address >= first && address <= last && last - address >= bytes;
}

/// The "AnimatedComponent" record among the description's component entries, when the
/// entry table lies inside the object.
const uint8_t* OverrideRecordOf(const ObjectSectionData& data, const void* begin, const void* end) {
  const ObjectDescription* description = data.description;
  if (!LiesWithin(begin, end, description, sizeof(ObjectDescription))) return nullptr;
  const ComponentDefinitionEntry* entries = description->componentEntries;
  const uint32_t count = description->componentEntryCount;
  if (count == 0 || !LiesWithin(begin, end, entries, sizeof(ComponentDefinitionEntry) * uint64_t{count})) return nullptr;
  return static_cast<const uint8_t*>(FindEntryByNameHash(entries, count, kOverrideRecordName));
}

/// Builds one graph (regular slot or hosted index) and answers whether it has a root.
bool BuildsWithRoot(AnimGraphSet& set, int32_t index, bool hosted) {
  AnimGraph* graph = hosted ? set.GetHostedGraph(static_cast<uint32_t>(index)) : set.GetGraph(static_cast<uint8_t>(index));
  if (graph == nullptr) return false;
  const bool rooted = graph->Root() != nullptr && graph->Index() == index;
  graph->Release();
  return rooted;
}

}  // namespace

AnimGraphSource AnimGraphSourceOf(const ObjectRecord& record) {
  const auto* begin = reinterpret_cast<const uint8_t*>(record.data);
  // The block is at least the object data's layout, whatever the section's size.
  const uint8_t* end = begin + std::max<uint32_t>(record.dataSize, sizeof(ObjectSectionData));
  const char* name = record.data->name != nullptr ? record.data->name.Get() : record.name;
  return {begin, OverrideRecordOf(*record.data, begin, end), begin, end, name != nullptr ? name : "?"};
}

AnimGraphLoadResult CheckObjectGraphs(const ObjectRecord& record) {
  AnimGraphLoadResult result;
  if (record.data == nullptr) return result;
  AnimGraphSet set(AnimGraphSourceOf(record));
  for (int32_t slot = 0; slot < static_cast<int32_t>(AnimGraphSet::kRegularSlots); ++slot)
    if (set.DataOf(slot, false) != nullptr) ++result.graphs;
  for (uint32_t hosted = 0; hosted < set.HostedCount(); ++hosted)
    if (set.DataOf(static_cast<int32_t>(hosted), true) != nullptr) ++result.graphs;
  if (result.graphs == 0) return result;

  result.rejected = set.CheckGraphs();
  if (result.rejected == 0) {
    // Data that passes the check can still fail what only building shows (pin counts,
    // output link 0, the name limit): build each graph once, then let it go.
    for (int32_t slot = 0; slot < static_cast<int32_t>(AnimGraphSet::kRegularSlots); ++slot)
      if (set.DataOf(slot, false) != nullptr && !BuildsWithRoot(set, slot, false)) ++result.rejected;
    for (uint32_t hosted = 0; hosted < set.HostedCount(); ++hosted)
      if (set.DataOf(static_cast<int32_t>(hosted), true) != nullptr &&
          !BuildsWithRoot(set, static_cast<int32_t>(hosted), true))
        ++result.rejected;
    Log("AnimStateGraph: %s builds %u graph(s), %u without root", set.Source().objectName, result.graphs,
        result.rejected);
  }
  ++g_totals.objects;
  g_totals.graphs += result.graphs;
  g_totals.rejected += result.rejected;
  return result;
}

const AnimGraphLoadTotals& GetAnimGraphLoadTotals() { return g_totals; }

void InstallAnimGraphLoadCheck() {
  SetObjectLoadHook([](const ObjectRecord& record) {
    if (CheckObjectGraphs(record).graphs == 0) return;
    const AnimGraphSource source = AnimGraphSourceOf(record);
    AnimGraphSets().Register(source.objectName, 0, source);
  });
  SetObjectUnloadHook([](const ObjectRecord& record) { AnimGraphSets().RemoveObject(AnimGraphSourceOf(record).objectData); });
}

}  // namespace zyn
