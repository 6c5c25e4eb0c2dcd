// A fuzzed "CollideComponent" definition as an object's section carries it: the input is the
// section, placed in one low block, its first 8 bytes the definition {settings, models}; a
// word with its top bit set becomes an address in (or a little past) the block. The load-time
// check runs; a definition it accepts has its settings read whole (filter presets, both
// obstacles' layer bits) and its convex geometries built and released as at load and unload.

#include <cstdint>
#include <cstring>

#include "engine/collision/components/CollideDefinition.h"
#include "fuzz/LowBlock.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;

// Reads every word the accepted settings name, so an out-of-bounds one shows.
uint32_t ReadSettings(const zyn::CollideSettings& settings) {
  uint32_t sum = settings.flags;
  for (uint32_t i = 0; i < settings.presetCount; ++i) sum += settings.presets.Get()[i].masks;
  for (const zyn::CollideObstacleDesc& obstacle : settings.obstacles) {
    for (uint32_t i = 0; i < obstacle.layerBitCount; ++i) sum += obstacle.layerBits.Get()[i];
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::CollideDefinition) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& definition = *reinterpret_cast<const zyn::CollideDefinition*>(block.get());
  const char* why = nullptr;
  if (!zyn::CollideDefinitionFits(definition, block.get(), sectionSize, &why)) return 0;
  volatile uint32_t sink = definition.settings != nullptr ? ReadSettings(*definition.settings) : 0;
  (void)sink;
  if (const zyn::ObjectCollisionModels* models = definition.models.Get()) {
    zyn::BuildConvexGeometries(*models);
    zyn::ReleaseConvexGeometries(*models);
  }
  return 0;
}
