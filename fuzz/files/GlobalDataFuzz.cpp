// The global data banks and the game-flow data as loaded resident records: the general
// bank's input data, materials and sub-record, and the game-flow tables. Checked records
// are walked whole. Input: 1 byte choosing the record, then its bytes. The loader relocates
// pointer words before anyone reads them; here a word with its top bit set (never a low
// address) stands for the record's base plus its other bits, so pointers can reach into the
// record, just outside it, or anywhere.
#include <cstdint>
#include <cstring>

#include "game/shell/data/GameFlowData.h"
#include "game/shell/data/GeneralBank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const size_t length = size - 1;
  uint8_t* record = new uint8_t[length + 1];  // the game heap, low as loaded data is
  memcpy(record, data + 1, length);
  for (size_t at = 0; at + 4 <= length; at += 4) {
    uint32_t word;
    memcpy(&word, record + at, 4);
    if ((word & 0x80000000u) == 0) continue;
    word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record) + (word & 0x7FFFFFFFu));
    memcpy(record + at, &word, 4);
  }
  uint64_t total = 0;
  if ((data[0] & 1) == 0) {
    zyn::SetGeneralBank(record, static_cast<uint32_t>(length));
    if (zyn::InstallGeneralBankInputData() == nullptr) {
      const zyn::GeneralBankInputData& input = zyn::GetGeneralBankInputData();
      for (uint32_t i = 0; i < input.mapCount; ++i) total += zyn::GetInputActionMap(i)->size;
      for (uint32_t i = 0; i < input.curveCount * zyn::kResponseCurveSamples; ++i) total += input.curves[i];
    }
    total += reinterpret_cast<uintptr_t>(zyn::GetGeneralBankMaterial(0)) + reinterpret_cast<uintptr_t>(zyn::GetGeneralBankMaterial(1));
    if (const void* sub = zyn::GetGeneralBankSubRecord()) total += *static_cast<const uint8_t*>(sub);
    zyn::SetGeneralBankInputData({});
    zyn::SetGeneralBank(nullptr, 0);
  } else if (zyn::ValidateGameFlowData(record, static_cast<uint32_t>(length)) == nullptr) {
    const auto* flow = reinterpret_cast<const zyn::GameFlowData*>(record);
    for (uint32_t i = 0; i < flow->modes.count; ++i) {
      const zyn::GameModeEntry& entry = flow->modes.entries[i];
      for (uint32_t m = 0; m < entry.mapCount; ++m) {
        if (const zyn::MapRecord* map = entry.maps[m].Get()) {
          total += map->unitId;
          if (const char* name = map->contentName.Get()) total += strlen(name);
        }
      }
      if (const zyn::GameRulesRecord* rules = entry.rules.Get()) {
        for (uint32_t r = 0; r < rules->resourceCount; ++r) total += rules->resourceIds[r];
      }
      for (uint32_t l = 0; l < entry.levels.count; ++l)
        total += entry.levels.entries[l].threshold + entry.levels.entries[l].skillPoints;
    }
    for (uint32_t c = 0; c < flow->campCount; ++c) total += flow->camps[c].campId;
    if (flow->senseCount != 0) total += *static_cast<const uint8_t*>(flow->senseEntries.Get());
  }
  delete[] record;
  return total == 0xFFFFFFFFFFFFull ? 1 : 0;
}
