// An object's section file carrying a "CollideComponent" definition, loaded as the game loads
// it (fuzz/ObjectFileLoad.h): the definition's load-time check, its convex geometries built,
// and for an accepted object every collision model, segment and primitive record read whole,
// then the geometries released with the object. A fatal error is an expected answer to a
// broken object; a crash, a read or write outside a section or a hang is a finding.
//
// Input: the section file. Seeds: the packer's sample objects with collision models.

#include <cstdint>
#include <cstdlib>

#include "engine/collision/components/CollideDefinition.h"
#include "fuzz/ObjectFileLoad.h"

namespace {

// Sums every word of the models' records, so a record outside its section shows.
uint32_t ReadModels(const zyn::ObjectCollisionModels& models) {
  uint32_t sum = 0;
  for (uint32_t m = 0; m < models.modelCount; ++m) {
    const zyn::CollisionModelRecord& model = models.models.Get()[m];
    for (uint32_t s = 0; s < model.segmentCount; ++s) {
      const zyn::CollisionSegmentRecord& segment = model.segments.Get()[s];
      for (uint32_t kind = 0; kind < zyn::kSegmentPrimKindCount; ++kind) {
        if (segment.counts[kind] != 0) sum += segment.records[kind].Get()[0];
        sum += segment.counts[kind];
      }
    }
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS"))
    fuzz::WriteSampleObjectSeeds(folder, {"chain", "deer", "ground", "tower", "windmill", "rope"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ObjectFileLoad objects;
  objects.Run(data, size, [](zyn::ObjectRecord& record) {
    const zyn::CollideDefinition* collide = zyn::FindCollideDefinition(record.facts);
    if (collide == nullptr || collide->models == nullptr) return;
    volatile uint32_t sink = ReadModels(*collide->models);
    (void)sink;
  });
  return 0;
}
