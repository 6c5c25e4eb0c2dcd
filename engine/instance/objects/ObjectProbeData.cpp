/*
 * Checks that an object's probe definitions and groups can be read in place. The walk goes from
 * the object data to the table, its groups, their references and the probe indexes in them, and
 * each pointer is shown to lie inside the section before it is followed. The first fault found
 * ends the walk and comes back as text; null means none was found.
 */
#include "engine/instance/objects/ObjectProbeData.h"

#include <cmath>

#include "engine/instance/objects/LoadedSpan.h"
#include "engine/instance/objects/ObjectSectionData.h"

namespace zyn {

namespace {

// Definitions are read in place as records of 32-bit words.
constexpr uintptr_t kProbeDefinitionAlignment = 4;

const char* FindReferenceFault(const ProbeReference& reference, uint32_t probeCount) {
  if (reference.type >= ProbeReference::kTypeCount) return "a probe reference of an unknown type";
  // The second index counts only for kDifference; for other types it is not looked at. With 3
  // probes, indexes 0 to 2 pass and 3 is refused.
  if (reference.probe >= probeCount ||
      (reference.type == ProbeReference::kDifference && reference.secondProbe >= probeCount))
    return "a probe reference names a probe the object does not have";
  // NaN compares false with everything, so the sign test alone would let it through.
  if (!std::isfinite(reference.limit) || reference.limit < 0.0f) return "a probe reference's limit is negative";
  return nullptr;
}

}  // namespace

const char* FindObjectProbeFault(const ObjectSectionData& data, const uint8_t* block, uint32_t size) {
  const uint8_t* definitions = data.probeDefinitions.Get();
  if (data.probeCount != 0 && (reinterpret_cast<uintptr_t>(definitions) % kProbeDefinitionAlignment != 0 ||
                               !SpanInsideSection(definitions, data.probeCount, kProbeDefinitionBytes, block, size)))
    return "its probe definitions lie outside its section";
  const ProbeGroupTable* table = data.probeGroups.Get();
  if (table == nullptr) return nullptr;
  if (!ElementsInsideSection(table, 1, block, size)) return "its probe groups lie outside its section";
  if (table->groupCount != 0 && !ElementsInsideSection(table->groups.Get(), table->groupCount, block, size))
    return "its probe groups lie outside its section";
  for (uint32_t g = 0; g < table->groupCount; ++g) {
    const ProbeGroupRecord& group = table->groups[g];
    if (group.referenceCount != 0 && !ElementsInsideSection(group.references.Get(), group.referenceCount, block, size))
      return "a probe group's references lie outside its section";
    for (uint32_t r = 0; r < group.referenceCount; ++r) {
      if (const char* why = FindReferenceFault(group.references[r], data.probeCount)) return why;
    }
  }
  return nullptr;
}

}  // namespace zyn
