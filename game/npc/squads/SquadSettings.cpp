/*
 * Checks a squad object's loaded record and, if it holds together, points a SquadSettings into it
 * without copying, so the record must outlive the settings.
 */
#include "game/npc/squads/SquadSettings.h"

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace {

constexpr size_t kBlockAlignment = alignof(float);
constexpr size_t kChoiceCountSize = sizeof(uint32_t);

}  // namespace

bool SquadSettings::Read(std::span<const std::byte> record, SquadSettings* out, const char** why) {
  using namespace squad_settings;
  if (record.size() < kBlockStart + kBlockSize) return zyn::RefuseLoaded(why, "squad settings: the block is cut short");
  const std::byte* block = record.data() + kBlockStart;
  // Float() copies bytes and would cope with any address, but ThreatSettings() hands out a float
  // pointer into the block.
  if (reinterpret_cast<uintptr_t>(block) % kBlockAlignment != 0)
    return zyn::RefuseLoaded(why, "squad settings: the block is not aligned");
  const uint8_t* choices = nullptr;
  // A record of 408 bytes ends with the block and has no list; the list's word is read from 412
  // bytes up.
  if (record.size() >= kChoiceListAt + sizeof(uint32_t)) {
    uint32_t word = 0;
    std::memcpy(&word, record.data() + kChoiceListAt, sizeof word);
    if (word != 0) {
      choices = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(word));
      // The count must be proven inside the record before it is read, and only then can it size
      // the entries: 3 entries need 4 + 36 bytes.
      if (!zyn::SpanInsideSection(choices, 1, kChoiceCountSize, record.data(), record.size()))
        return zyn::RefuseLoaded(why, "squad settings: the choice list lies outside the record");
      uint32_t count = 0;
      std::memcpy(&count, choices, sizeof count);
      if (!zyn::SpanInsideSection(choices + kChoiceCountSize, count, kChoiceEntrySize, record.data(), record.size()))
        return zyn::RefuseLoaded(why, "squad settings: the choice list's entries lie outside the record");
    }
  }
  // Written only after the last check, so a refused record leaves *out untouched.
  out->block_ = block;
  out->choiceList_ = choices;
  return true;
}
