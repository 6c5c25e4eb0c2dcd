// The base camps' save block read over a camp table whose length and ids the input picks:
// a block is taken or refused whole, and what the registry writes back must read back to
// the same states.
//
// Input: 1 byte giving the table length (modulo 24), then the block.
#include <cstdint>
#include <vector>

#include "game/ui/map/BaseCampRegistryImpl.h"

namespace {

constexpr uint32_t kMostCamps = 24;
zyn::CampRecord gTable[kMostCamps];  // static data: below 2 GiB, as loaded data is

void FillTable() {
  for (uint32_t i = 0; i < kMostCamps; ++i) {
    gTable[i] = {};
    gTable[i].campId = i % 5 == 4 ? i - 1 : i * 17 + (i % 3);  // shared buckets and a repeated id
    gTable[i].campsiteNumber = static_cast<int32_t>(i);
    gTable[i].initialState = static_cast<int32_t>(i % 3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 14)) return 0;
  static const bool filled = (FillTable(), true);
  (void)filled;
  zyn::BaseCampRegistryImpl camps;
  camps.Build({gTable, data[0] % kMostCamps});
  const std::vector<uint8_t> block(data + 1, data + size);
  camps.Load(block.empty() ? nullptr : block.data(), static_cast<uint32_t>(block.size()));

  std::vector<uint8_t> written(camps.GetSavedSize());
  camps.Save(written.data(), static_cast<uint32_t>(written.size()));
  zyn::BaseCampRegistryImpl again;
  again.Build({gTable, data[0] % kMostCamps});
  if (!again.Load(written.data(), static_cast<uint32_t>(written.size()))) __builtin_trap();
  if (again.CurrentBaseCamp() != camps.CurrentBaseCamp() || again.ForwardBaseCamp() != camps.ForwardBaseCamp())
    __builtin_trap();
  for (uint32_t i = 0; i < data[0] % kMostCamps; ++i) {
    if (again.FindEntry(gTable[i].campId)->state != camps.FindEntry(gTable[i].campId)->state) __builtin_trap();
  }
  return 0;
}
