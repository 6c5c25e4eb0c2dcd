// Bark tables and vocal data of arbitrary bytes in a low block, words with the top bit set
// turned into addresses inside it (or a little past it) as the loader's fix-ups would: the
// checks must refuse what does not fit; an accepted table registers its group lists with the
// group registry (indices past the table and groups past the registry skipped), its barks are
// asked about and a random bark picked, and it unregisters. An accepted vocal record's own
// barks are read. No crash, no read past the block, no hang.
#include <cstddef>
#include <cstdint>

#include "fuzz/LowBlock.h"
#include "game/sound/BarkData.h"
#include "game/sound/BarkGroups.h"

namespace {

const zyn::BarkGroupDef kGroups[3] = {{1, 2.0f, 0, nullptr, 1.0f}, {2, 0.0f, 5, nullptr, 0.0f}, {0, 0.0f, 0, nullptr, 0.0f}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::BarkTable)) return 0;
  fuzz::LowBlock block(data, size);
  block.RelocateMarkedWords(size);
  zyn::BarkGroupRegistry registry;
  registry.Setup(kGroups, 3);
  const auto* table = reinterpret_cast<const zyn::BarkTable*>(block.get());
  const auto bytes = static_cast<uint32_t>(size);
  if (zyn::BarkTableFits(table, bytes)) {
    registry.RegisterTable(*table);
    for (uint32_t i = 0; i < table->barkCount && i < 64; ++i) {
      const zyn::BarkEntry* entry = zyn::BarkAt(*table, i);
      if (registry.AllowsBark(entry)) registry.OnBarkStarted(nullptr, entry);
      registry.QueueTime(entry);
    }
    for (uint8_t group = 0; group < 4; ++group) registry.PickRandomBark(group);
    for (uint32_t i = 0; i < table->barkCount && i < 64; ++i) registry.OnBarkEnded(zyn::BarkAt(*table, i));
    registry.UnregisterTable(*table);
  }
  const char* why = nullptr;
  const auto* vocal = reinterpret_cast<const zyn::VocalData*>(block.get());
  if (size >= sizeof(zyn::VocalData) && zyn::VocalDataFits(vocal, block.get(), bytes, &why)) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < vocal->ownBarkCount; ++i) sum += vocal->ownBarks.Get()[i].priority;
    (void)sum;
  }
  return 0;
}
