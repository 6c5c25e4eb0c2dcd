// A fuzzed global UI information record, loaded into a low block with its marked words fixed
// up as addresses into it: the catalogue view checks its tables, and a record it accepts has
// every query walked over every category, item and keyed list.

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "fuzz/LowBlock.h"
#include "game/player/progression/UiInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  fuzz::LowBlock block(data, size);
  block.RelocateMarkedWords(size);
  const zyn::UiInfo info(block.get(), static_cast<uint32_t>(size));
  if (!info.IsValid()) return 0;
  uint32_t sum = 0;
  for (uint32_t set = 0; set <= zyn::UiInfo::kCurrentSet + 1; ++set) {
    for (uint32_t kind = 0; kind < zyn::UiInfo::kKinds; ++kind) {
      const uint32_t categories = info.GetCategoryCount(kind, set);
      const uint32_t total = info.GetTotalItemCount(kind, set);
      for (uint32_t c = 0; c <= categories; ++c) {
        const uint32_t items = info.GetCategoryItemCount(kind, static_cast<int32_t>(c), set);
        for (uint32_t i = 0; i <= items; ++i)
          if (const zyn::UiCollectible* item = info.GetItem(kind, static_cast<int32_t>(c), static_cast<int32_t>(i), set)) {
            if (!block.HoldsOrNull(item + 1, size + 1)) __builtin_trap();
            sum += static_cast<uint32_t>(item->kind) + item->region;
            sum += static_cast<uint32_t>(info.FindCategoryIndexOfItem(item->name.Get(), set));
          }
        if (const uint32_t* word = info.GetCategoryWord(static_cast<int32_t>(c), set)) sum += *word;
      }
      for (uint32_t i = 0; i <= total; ++i)
        if (const zyn::UiCollectible* item = info.GetItemByFlatIndex(kind, static_cast<int32_t>(i), set)) sum += item->region;
    }
    for (uint32_t list = 0; list < zyn::UiInfo::kKeyedLists; ++list)
      for (int32_t key = -1; key < 8; ++key) sum += static_cast<uint32_t>(info.FindKeyedValue(list, key, set));
  }
  return sum == 0xdeadbeef ? 1 : 0;
}
