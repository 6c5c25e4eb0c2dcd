/*
 * Finds the bounds of a character's melee data and keeps the shared node count.
 */
#include "game/player/melee/MeleeData.h"

#include "engine/instance/Instance.h"

namespace zyn {

MeleeData MeleeData::Of(const Instance* character) {
  const ObjectData* data = character != nullptr ? character->objectData : nullptr;
  // An empty span makes later record and list lookups return null, so callers need no separate
  // test.
  if (data == nullptr || data->familyRecord == nullptr) return MeleeData(nullptr, 0);
  return MeleeData(data->familyRecord, data->familyRecordSize);
}

uint64_t& MeleeNodesChecked() {
  static uint64_t nodes = 0;
  return nodes;
}

}  // namespace zyn
