#include "game/player/statecontrol/PlayerControllerDefinitions.h"

#include "game/player/PlayerRecord.h"

namespace zyn {

namespace {

const char* Read(const void* record, uint32_t size, PlayerControllerDefinitions* out) {
  if (record == nullptr) return "the player object has no record";
  if (size < sizeof(PlayerObjectRecord)) return "the player record is too short";
  if (FamilyOfRecord(record) != PlayerObjectRecord::kFamily) return "the record is not a player record";
  const auto* player = static_cast<const PlayerObjectRecord*>(record);
  if (player->controllerCount > PlayerObjectRecord::kMaxControllers) return "the record names more than four controllers";
  out->section = {static_cast<const uint8_t*>(record), size};
  out->definitions = player->controllerDefinitions.Get();
  if (player->controllerCount != 0 && out->definitions == nullptr) return "the controller definitions are missing";
  if (reinterpret_cast<uintptr_t>(out->definitions) % alignof(StateControlDefinition) != 0) {
    return "the controller definitions are misaligned";
  }
  if (!out->section.Holds(out->definitions, player->controllerCount, sizeof(StateControlDefinition))) {
    return "the controller definitions leave the section";
  }
  for (uint32_t i = 0; i < player->controllerCount; ++i) {
    const char* why = nullptr;
    if (!CheckStateControlDefinition(out->definitions + i, out->section, &why, &out->totals)) return why;
  }
  out->count = player->controllerCount;
  return nullptr;
}

}  // namespace

const char* ReadPlayerControllerDefinitions(const void* record, uint32_t size, PlayerControllerDefinitions* out) {
  *out = {};
  const char* why = Read(record, size, out);
  if (why != nullptr) *out = {};
  return why;
}

}  // namespace zyn
