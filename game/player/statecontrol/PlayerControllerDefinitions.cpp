/*
 * Validates a player record's controller definitions in place and hands out pointers into the
 * record, so its bytes must outlive the result. Checks run from the record's size and family,
 * through the array's alignment and bounds, to each definition; the first failure ends the read
 * and gives its reason.
 */
#include "game/player/statecontrol/PlayerControllerDefinitions.h"

#include <algorithm>

#include "game/player/records/PlayerRecord.h"

namespace zyn {

namespace {

const char* Read(const void* record, uint32_t size, PlayerControllerDefinitions* out) {
  if (record == nullptr) return "the player object has no record";
  if (size < sizeof(PlayerObjectRecord)) return "the player record is too short";
  if (FamilyOfRecord(record) != PlayerObjectRecord::kFamily) return "the record is not a player record";
  const auto* player = static_cast<const PlayerObjectRecord*>(record);
  const uint32_t count = std::min(player->controllerCount, PlayerObjectRecord::kMaxControllers);
  out->section = {static_cast<const uint8_t*>(record), size};
  out->definitions = player->controllerDefinitions.Get();
  // A missing array is accepted when the count is 0.
  if (count != 0 && out->definitions == nullptr) return "the controller definitions are missing";
  if (reinterpret_cast<uintptr_t>(out->definitions) % alignof(StateControlDefinition) != 0) {
    return "the controller definitions are misaligned";
  }
  if (!out->section.Holds(out->definitions, count, sizeof(StateControlDefinition))) {
    return "the controller definitions leave the section";
  }
  for (uint32_t i = 0; i < count; ++i) {
    const char* why = nullptr;
    if (!CheckStateControlDefinition(out->definitions + i, out->section, &why, &out->totals)) return why;
  }
  out->count = count;
  // A record naming six controllers gives count 4 and unbuilt 2.
  out->unbuilt = player->controllerCount - count;
  return nullptr;
}

}  // namespace

const char* ReadPlayerControllerDefinitions(const void* record, uint32_t size, PlayerControllerDefinitions* out) {
  *out = {};
  const char* why = Read(record, size, out);
  // Read fills the result as it goes, so a late failure would otherwise leave pointers to rejected
  // definitions.
  if (why != nullptr) *out = {};
  return why;
}

}  // namespace zyn
