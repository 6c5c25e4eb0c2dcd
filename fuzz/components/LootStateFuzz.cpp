// A fuzzed loot save: the input is the stream a loot component's LoadState reads (its generated
// flag, an item count and the items); the items read are saved again, sized first, and the
// saved bytes read back must give the same items.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/instance/streaming/StateStreams.h"
#include "game/components/interact/LootComponent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  zyn::LootComponent loaded;
  zyn::StateReader reader(data, static_cast<uint32_t>(size));
  loaded.LoadState(reader);
  zyn::StateWriter sizing(nullptr, 0);
  loaded.SaveState(sizing);
  std::vector<uint8_t> bytes(sizing.Length());
  zyn::StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  loaded.SaveState(writer);
  if (writer.Failed()) std::abort();
  zyn::LootComponent again;
  zyn::StateReader back(bytes.data(), static_cast<uint32_t>(bytes.size()));
  again.LoadState(back);
  if (again.items.Count() != loaded.items.Count() || again.generated != loaded.generated) std::abort();
  for (uint32_t i = 0; i < loaded.items.Count(); ++i)
    if (again.items[i].kind != loaded.items[i].kind || again.items[i].reference != loaded.items[i].reference ||
        again.items[i].count != loaded.items[i].count)
      std::abort();
  return 0;
}
