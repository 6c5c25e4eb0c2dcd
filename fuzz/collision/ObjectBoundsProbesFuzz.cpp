// A fuzzed object section's bounds and probe data: the input is the section, placed in one
// low block, its first bytes the object data (models named through its description's model
// table are not reached: the object data's own model table is); a word with its top bit set
// becomes an address in (or a little past) the block. Both load-time checks run; data they
// accept has every word the drawables and the probe groups read taken: each model's box and
// bone bounds, every probe definition, every group's references.

#include <cstdint>
#include <cstring>

#include "engine/instance/objects/ObjectBoundsData.h"
#include "engine/instance/objects/ObjectProbeData.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "fuzz/LowBlock.h"

namespace {

constexpr size_t kMaxObjectSection = 1 << 16;

float ReadModels(const zyn::ObjectSectionData& data) {
  float sum = 0.0f;
  if (data.models == nullptr) return sum;
  for (uint32_t i = 0; i < data.modelCount; ++i) {
    const zyn::ObjectModel* model = data.models[i].Get();
    if (model == nullptr) continue;
    sum += model->boundsMinimum[0] + model->boundsMaximum[2];
    if (model->boneBounds == nullptr) continue;
    for (uint32_t bone = 0; bone < model->boneCount; ++bone) {
      sum += model->boneBounds[bone].sphereRadius + model->boneBounds[bone].size;
    }
  }
  return sum;
}

uint32_t ReadProbes(const zyn::ObjectSectionData& data) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < data.probeCount; ++i) sum += data.probeDefinitions[i * zyn::kProbeDefinitionBytes + 71];
  const zyn::ProbeGroupTable* table = data.probeGroups.Get();
  if (table == nullptr) return sum;
  for (uint32_t g = 0; g < table->groupCount; ++g) {
    const zyn::ProbeGroupRecord& group = table->groups[g];
    for (uint32_t r = 0; r < group.referenceCount; ++r) sum += group.references[r].probe + group.references[r].reserved;
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::ObjectSectionData) || size > kMaxObjectSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& object = *reinterpret_cast<const zyn::ObjectSectionData*>(block.get());
  const auto size32 = static_cast<uint32_t>(sectionSize);
  if (zyn::FindObjectBoundsFault(object, block.get(), size32) == nullptr) {
    volatile float sink = ReadModels(object);
    (void)sink;
  }
  if (zyn::FindObjectProbeFault(object, block.get(), size32) == nullptr) {
    volatile uint32_t sink = ReadProbes(object);
    (void)sink;
  }
  return 0;
}
