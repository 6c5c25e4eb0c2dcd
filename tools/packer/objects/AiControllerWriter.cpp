/*
 * Turns "ai-controller" and "goap-..." source lines into a controller definition in two separate
 * steps. Reading fills an AiControllerSource a line at a time. Once that is complete, appending
 * lays it out in a ByteLayout as planner settings, the definition, then any script values. Records
 * refer to each other by offsets, which must stay valid while the layout grows.
 */
#include "tools/packer/objects/AiControllerWriter.h"

#include <cstddef>

#include "game/npc/controller/AiControllerData.h"
#include "tools/packer/objects/LoadedListWriter.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

uint32_t AppendScriptValues(ByteLayout& out, const std::vector<zyn::InitialValueEntry>& values) {
  // Count and entries are reserved in one append, so the entries follow the table head directly
  // and entry i is found from the table's offset alone.
  const uint32_t table = out.Append(sizeof(zyn::InitialValueTable) + values.size() * sizeof(zyn::InitialValueEntry));
  PutCount(out, table, values.size());
  for (size_t i = 0; i < values.size(); ++i)
    out.Put(static_cast<uint32_t>(table + sizeof(zyn::InitialValueTable) + i * sizeof(zyn::InitialValueEntry)), values[i]);
  return table;
}

}  // namespace

// The returned offset is the definition's, not that of the settings, which come earlier in the
// layout.
uint32_t AppendAiControllerData(ByteLayout& out, const AiControllerSource& source) {
  const uint32_t settingsAt = AppendGoapSettings(out, source.settings);
  const uint32_t at = out.Append(sizeof(AiControllerData));
  out.Point(at + offsetof(AiControllerData, settings), settingsAt);
  out.Put<uint32_t>(at + offsetof(AiControllerData, scriptSection), source.scriptSection);
  out.Put<uint8_t>(at + offsetof(AiControllerData, graphDrives), source.graphDrives ? 1 : 0);
  out.Put<uint32_t>(at + offsetof(AiControllerData, actionGraph), source.actionGraph);
  // Written as a full 32-bit word, unlike the one-byte graphDrives flag above.
  out.Put<uint32_t>(at + offsetof(AiControllerData, abortPlanOnDeactivate), source.abortPlanOnDeactivate ? 1 : 0);
  if (!source.scriptValues.empty())
    out.Point(at + offsetof(AiControllerData, scriptValues), AppendScriptValues(out, source.scriptValues));
  return at;
}

bool ReadAiControllerLine(const std::string& key, std::istringstream& words, AiControllerSource* source,
                          std::string* problem) {
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  if (key.rfind(kGoapLinePrefix, 0) == 0) return ReadGoapLine(key, words, &source->settings, problem);
  if (key != "ai-controller") return Fail(problem, "not an ai-controller or goap line");
  std::string name;
  if (!(words >> name)) return Fail(problem, "expected ai-controller NAME VALUE...");
  // Handled before the other names because it takes two numbers where they take one. Each such
  // line adds an entry, while a repeated single-number name replaces the earlier value.
  if (name == "script-value") {
    zyn::InitialValueEntry entry = {};
    if (!(words >> entry.memberName >> entry.word)) return Fail(problem, "expected ai-controller script-value SYMBOL-ID WORD");
    source->scriptValues.push_back(entry);
    return true;
  }
  uint32_t value = 0;
  if (!(words >> value)) return Fail(problem, "expected a number after the ai-controller name");
  if (name == "script") {
    source->scriptSection = value;
  } else if (name == "graph") {
    // Naming a graph is what sets the flag, so even graph 0 counts as given.
    source->graphDrives = true;
    source->actionGraph = value;
  } else if (name == "abort-on-deactivate") {
    source->abortPlanOnDeactivate = value != 0;
  } else {
    return Fail(problem, "unknown ai-controller name");
  }
  return true;
}

}  // namespace packer
