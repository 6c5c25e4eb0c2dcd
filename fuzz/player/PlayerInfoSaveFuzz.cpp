// A fuzzed player-info save block, as the game save hands it back: its trait sets are copied
// over the records of their slots (one local record met already, the others taken from the
// pool), and the same bytes read as a statistics area refill a record's map. A block the
// restore accepts is written again, and a restored map copied and restored once more must
// come back the same.

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/player/progression/PlayerInfoList.h"

namespace {

void RestoreBlock(const uint8_t* data, size_t size) {
  zyn::PlayerInfoList infos;
  zyn::PlayerInfo* local = nullptr;
  infos.AcquireLocal(0, &local);
  const uint32_t size32 = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
  if (!infos.RestoreTraitSets(data, size32)) return;
  for (zyn::PlayerInfo* record : infos.Restored())
    if (record->traits.GetOwner() != record) __builtin_trap();
  std::vector<uint8_t> block(infos.GetSaveRecordSize());
  if (infos.WriteSaveRecord(block.data(), static_cast<uint32_t>(block.size())) != infos.Local().Count()) __builtin_trap();
}

void RestoreStats(const uint8_t* data, size_t size) {
  zyn::SavedPlayerStats area = {};
  std::memcpy(&area, data, size < sizeof(area) ? size : sizeof(area));
  zyn::PlayerInfo info;
  info.RestoreStats(area);
  zyn::SavedPlayerStats copied;
  info.CopyStats(&copied);
  zyn::PlayerInfo back;
  back.RestoreStats(copied);
  const uint32_t expected = info.StatCount() < zyn::SavedPlayerStats::kMaxStats ? info.StatCount() : 0;
  if (back.StatCount() != expected) __builtin_trap();
  for (uint32_t i = 0; i < expected; ++i) {
    const uint32_t key = copied.stats[i].key;
    if (back.GetStat(key) != info.GetStat(key) || back.GetStatFlag(key) != info.GetStatFlag(key)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RestoreBlock(data, size);
  RestoreStats(data, size);
  return 0;
}
