// A fuzzed region table and region save blocks. The input's words with the top bit set become
// addresses into a low block: from its fifth byte the block is read as a game-flow region
// table whose count is its first word; a table the check accepts fills the manager, and the
// same bytes are then read as a full and as a compact save block over it, each followed by
// every operation on every region, so a list, a stage or a pacing step out of range shows.
// Each input starts from an empty manager and an empty event queue.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "fuzz/LowBlock.h"
#include "game/player/regions/RegionManager.h"

namespace {

uint32_t Drive(zyn::RegionManager& regions) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i <= regions.GetRegionCount(); ++i) {
    const uint32_t key = regions.GetRegionKey(i);
    regions.SetRegionStage(key, static_cast<int32_t>(i) + 1);
    sum += regions.GetStageValue1(key) + regions.GetStageValue2(key);
    for (int request = 0; request < 4; ++request) {
      sum += regions.GetRegionLootItem(key, request % 2 == 0);
      regions.SkipRegionLootRequest(key);
    }
    for (uint32_t type = 0; type <= zyn::RegionManager::kPacingType + 1; ++type) {
      sum += regions.GiveRegionLoot(key, type, type, type % 2 == 0);
      sum += regions.IsRegionQuotaExhausted(key, type) ? 1 : 0;
      sum += static_cast<uint32_t>(regions.GetRegionQuotaFraction(key, type));
    }
    for (uint32_t counter = 0; counter < zyn::kRegionCounterCount; ++counter) {
      regions.IncrementCounter(key, static_cast<zyn::RegionCounter>(counter));
      sum += regions.GetCounterTotal(key, static_cast<zyn::RegionCounter>(counter));
    }
  }
  uint32_t found = 0;
  uint32_t total = 0;
  regions.CountCaches(&found, &total);
  sum += found + total + static_cast<uint32_t>(regions.GetCompletionPercent());
  std::vector<uint8_t> full(regions.GetFullBlockSize());
  if (!regions.WriteFullBlock(full.data(), static_cast<uint32_t>(full.size()))) __builtin_trap();
  if (!regions.ReadFullBlock(full.data(), static_cast<uint32_t>(full.size()))) __builtin_trap();
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  static const bool events = (zyn::InitEventSystem(), true);
  fuzz::LowBlock block(data, size);
  block.RelocateMarkedWords(size);
  zyn::RegionManager& regions = zyn::RegionManager::GetInstance();
  zyn::RegionManager::Create();
  uint32_t sum = events ? 0 : 1;
  if (size >= sizeof(uint32_t)) {
    uint32_t count;
    std::memcpy(&count, block.get(), sizeof count);
    const auto* records = reinterpret_cast<const zyn::RegionDataRecord*>(block.get() + sizeof count);
    if (zyn::ValidateRegionTable(records, count, block.get(), static_cast<uint32_t>(size)) == nullptr) {
      regions.InitFromGameFlow(records, count);
      sum += Drive(regions);
    }
  }
  const uint32_t bytes = static_cast<uint32_t>(size);
  if (regions.ReadCompactBlock(data, bytes)) sum += Drive(regions);
  if (regions.ReadFullBlock(data, bytes)) sum += Drive(regions);
  zyn::RegionManager::Create();
  // The events the manager raised ("RegionHuntedOut") go out now, so every input starts from
  // an empty queue.
  zyn::UpdateEventSystem(0.0f, 0.0f);
  return sum == 0xdeadbeef ? 1 : 0;
}
