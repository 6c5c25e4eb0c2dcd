// The world map's save block read over a map table whose length the input picks: rows the
// block holds replace the discoveries, a block the map writes back must read back, and the
// image and record lookups walk what was read.
//
// Input: 1 byte giving the table length (modulo 152, so past the 150 rows), then the block.
#include <cstdint>
#include <vector>

#include "game/ui/map/WorldMap.h"

namespace {

constexpr uint32_t kMostMaps = zyn::WorldMap::kMaxMaps + 2;
zyn::WorldMapRecord gTable[kMostMaps];  // static data: below 2 GiB, as loaded data is

void FillTable() {
  static const char* const kImages[] = {"null", "map_a", "", "map_b"};
  for (uint32_t i = 0; i < kMostMaps; ++i) {
    gTable[i] = {};
    gTable[i].mapId = static_cast<uint16_t>(i % 7);
    gTable[i].initiallyDiscovered = static_cast<uint8_t>(i % 3 == 0);
    gTable[i].imageName = kImages[i % 4];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 14)) return 0;
  static const bool filled = (FillTable(), true);
  (void)filled;
  zyn::WorldMap map;
  map.SetMapTable({gTable, data[0] % kMostMaps});
  map.ResetDiscovery();
  const std::vector<uint8_t> block(data + 1, data + size);
  uint64_t total = 0;
  if (map.LoadDiscovery(block.empty() ? nullptr : block.data(), static_cast<uint32_t>(block.size()))) {
    for (uint32_t unit = 0; unit < 8; ++unit) map.MarkMapDiscovered(unit);
  }
  const char* image = map.GetCurrentMapImage();
  total += image != nullptr ? image[0] : 0;
  total += map.DiscoveredCount() + (map.FindMapRecord(3) != nullptr);

  std::vector<uint8_t> written(map.GetSaveSize());
  map.SaveDiscovery(written.data(), static_cast<uint32_t>(written.size()));
  zyn::WorldMap again;
  again.SetMapTable({gTable, map.MapCount()});
  if (!again.LoadDiscovery(written.data(), static_cast<uint32_t>(written.size()))) __builtin_trap();
  if (again.DiscoveredCount() != map.DiscoveredCount()) __builtin_trap();
  return total == 0xFFFFFFFFFFFFull ? 1 : 0;
}
