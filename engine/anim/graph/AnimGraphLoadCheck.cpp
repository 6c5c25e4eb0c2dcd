/*
 * Finds the graph sources in a freshly built object's raw data, tests them and registers a graph
 * set for those that name graphs. The installed hooks lead from load to RegisterObjectGraphSets
 * and from unload to the removal of the object's sets. For a source, a temporary set checks the
 * data and, if nothing is rejected, builds the graphs once and releases them; the registry gets
 * the source, not that set. Multi-piece objects take the same path piece by piece, with a
 * different override record each time.
 */
#include "engine/anim/graph/AnimGraphLoadCheck.h"

#include <algorithm>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphSetRegistry.h"
#include "engine/anim/graph/AnimPieceParts.h"
#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectSection.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

namespace {

constexpr const char* kOverrideRecordName = "AnimatedComponent";

AnimGraphLoadTotals g_totals;  // the loading thread only

// The subtraction runs only after address <= last has held, so it cannot wrap, and comparing the
// room left avoids a sum of address and bytes that could overflow. In an extent from 100 to 200,
// 40 bytes at 160 pass and 41 fail.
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
  // The product is taken in 64 bits so that a huge count cannot wrap to a small size and pass.
  if (count == 0 || !LiesWithin(begin, end, entries, sizeof(ComponentDefinitionEntry) * uint64_t{count})) return nullptr;
  return static_cast<const uint8_t*>(FindEntryByNameHash(entries, count, kOverrideRecordName));
}

/// Builds one graph (regular slot or hosted index) and answers whether it has a root.
bool BuildsWithRoot(AnimGraphSet& set, int32_t index, bool hosted) {
  AnimGraph* graph = hosted ? set.GetHostedGraph(static_cast<uint32_t>(index)) : set.GetGraph(static_cast<uint8_t>(index));
  if (graph == nullptr) return false;
  // The index is compared because GetGraph can fall back to a lower slot, whose root would say
  // nothing about the slot asked for. Both reads must come before Release gives up this use of the
  // graph.
  const bool rooted = graph->Root() != nullptr && graph->Index() == index;
  graph->Release();
  return rooted;
}

}  // namespace

// Reads through record.data at once, so it must not be null.
AnimGraphSource AnimGraphSourceOf(const ObjectRecord& record) {
  const auto* begin = reinterpret_cast<const uint8_t*>(record.data);
  // The block is at least the object data's layout, whatever the section's size.
  const uint8_t* end = begin + std::max<uint32_t>(record.dataSize, sizeof(ObjectSectionData));
  const char* name = record.data->name != nullptr ? record.data->name.Get() : record.name;
  // Only objects of the overridden kind take their graphs from the override record.
  const uint8_t* overrideRecord =
      record.data->objectId == kAnimOverriddenObjectId ? OverrideRecordOf(*record.data, begin, end) : nullptr;
  return {begin, overrideRecord, begin, end, name != nullptr ? name : "?"};
}

namespace {

// A multi-piece object's sources, one per piece with an override record inside the object.
template <typename Visit>
void ForEachPieceSource(const ObjectRecord& record, Visit&& visit) {
  // The pieces share name and extent; the loop replaces just the override record in this one
  // object, so a visitor that wants to keep the source must copy it.
  AnimGraphSource source = AnimGraphSourceOf(record);
  AnimPieceParts& parts = AnimPiecePartsSlot().Get();
  const uint32_t pieces = parts.PieceCount(record);
  for (uint32_t piece = 0; piece < pieces; ++piece) {
    source.overrideRecord = parts.PieceOverrideRecord(record, piece);
    if (source.overrideRecord == nullptr) continue;
    if (!LiesWithin(source.extentBegin, source.extentEnd, source.overrideRecord, AnimGraphSet::kOverrideRecordBytes)) {
      Log("AnimStateGraph: %s piece %u has an override record outside its data; no graphs", source.objectName, piece);
      continue;
    }
    visit(static_cast<int32_t>(piece), source);
  }
}

}  // namespace

AnimGraphLoadResult CheckObjectGraphs(const ObjectRecord& record) {
  AnimGraphLoadResult result;
  if (record.data == nullptr) return result;
  if (record.data->objectId == kAnimMultiPieceObjectId) {
    ForEachPieceSource(record, [&](int32_t, const AnimGraphSource& source) {
      const AnimGraphLoadResult piece = CheckSourceGraphs(source);
      // CheckSourceGraphs has already added the piece to the global totals; these sums serve the
      // returned result alone.
      result.graphs += piece.graphs;
      result.rejected += piece.rejected;
    });
    return result;
  }
  return CheckSourceGraphs(AnimGraphSourceOf(record));
}

AnimGraphLoadResult CheckSourceGraphs(const AnimGraphSource& source) {
  AnimGraphLoadResult result;
  // This set is local, so every graph built from it has to be released before the function
  // returns, which BuildsWithRoot does.
  AnimGraphSet set(source);
  for (int32_t slot = 0; slot < static_cast<int32_t>(AnimGraphSet::kRegularSlots); ++slot)
    if (set.DataOf(slot, false) != nullptr) ++result.graphs;
  for (uint32_t hosted = 0; hosted < set.HostedCount(); ++hosted)
    if (set.DataOf(static_cast<int32_t>(hosted), true) != nullptr) ++result.graphs;
  // Sources without graphs leave here, before the summary line and the totals.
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
  // Counts sources rather than whole objects: a multi-piece object with three pieces that have
  // graphs adds 3.
  ++g_totals.objects;
  g_totals.graphs += result.graphs;
  g_totals.rejected += result.rejected;
  return result;
}

const AnimGraphLoadTotals& GetAnimGraphLoadTotals() { return g_totals; }

void RegisterObjectGraphSets(const ObjectRecord& record) {
  if (record.data == nullptr) return;
  if (record.data->objectId == kAnimMultiPieceObjectId) {
    ForEachPieceSource(record, [](int32_t piece, const AnimGraphSource& source) {
      // The test is on graphs, not on rejected, so a set with rejected graphs is registered as
      // well.
      if (CheckSourceGraphs(source).graphs != 0) AnimGraphSets().Register(source.objectName, piece, source);
    });
    return;
  }
  const AnimGraphSource source = AnimGraphSourceOf(record);
  // Without this return the set would fall back to the graph words of the object data, which do
  // not apply to this kind of object.
  if (record.data->objectId == kAnimOverriddenObjectId && source.overrideRecord == nullptr) return;
  if (CheckSourceGraphs(source).graphs != 0) AnimGraphSets().Register(source.objectName, 0, source);
}

int32_t AnimGraphPieceOf(const Instance& instance) {
  // The number must match the one used at registration, where whole objects go under 0.
  if (instance.objectData == nullptr || instance.objectData->objectId != kAnimMultiPieceObjectId) return 0;
  return AnimPiecePartsSlot().Get().PieceNumberOf(instance);
}

void InstallAnimGraphLoadCheck() {
  SetObjectLoadHook(&RegisterObjectGraphSets);
  // The sources of all pieces carry the same objectData address, so this one address stands for
  // every set of the object.
  SetObjectUnloadHook([](const ObjectRecord& record) { AnimGraphSets().RemoveObject(AnimGraphSourceOf(record).objectData); });
}

}  // namespace zyn
