// Level model entries as the shader library section keeps them: the writer's entry (with a
// collision list as long as the first byte picks) overwritten by the input's (offset, word)
// pairs, words with the top bit set relocated into the entry's block, then checked; an entry
// the check passes has its fields and every collision item read. No crash, no read outside
// the block (a list that leaves it, or a model word that names no loaded model, is refused).
//
//   cmake --build build/fuzz --target fuzz_imf_model_entry
//   build/fuzz/fuzz/fuzz_imf_model_entry -max_total_time=120 -timeout=10 -detect_leaks=0 /tmp/corpus-imf-models

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/resources/RenderSections.h"
#include "engine/render/world/ImfModelResourceLookup.h"
#include "fuzz/LowBlock.h"
#include "fuzz/render/FuzzBlockFixups.h"
#include "tools/packer/models/ImfModelEntryWriter.h"

namespace {

constexpr uint8_t kMostCollisionItems = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  packer::ImfModelEntrySource source;
  source.key = 1;
  source.collisionMaterials.assign(data[0] % (kMostCollisionItems + 1), -1);
  packer::SectionFileSection section = packer::WriteImfModelEntrySection(source);
  ApplyWordEdits(section.data, data, size, 1);

  fuzz::LowBlock block(section.data.data(), section.data.size());
  const auto bytes = static_cast<uint32_t>(section.data.size());
  RelocateInternalPointers(block.get(), bytes, section.relocations);
  block.RelocateMarkedWords(bytes);

  uint8_t verdict = zyn::ShaderLibSection::kDataUnchecked;
  const zyn::ShaderLibDataEntry entry{block.get(), bytes, &verdict};
  if (zyn::CheckImfModelResourceEntry(entry) != nullptr) return 0;
  zyn::ImfModelResourceEntry read;
  std::memcpy(&read, block.get(), sizeof(read));
  // Unsigned: the ids are any words, and their sum only makes every item be read.
  volatile uint32_t sum = read.fixedKind + read.lodMode;
  if (const zyn::ImfCollisionItems* items = read.collision.Get()) {
    for (uint32_t i = 0; i < items->count; ++i) sum = sum + static_cast<uint32_t>(items->items[i].materialId);
  }
  return 0;
}
