/*
 * Keeps a fixed-size list of object addresses in static storage, packed so that the first `count`
 * entries are the live ones.
 */
#include "game/render/lights/CoLightingObjects.h"

namespace zyn {

namespace {

struct ObjectList {
  const void* objects[kCoLightingObjectCapacity] = {};
  uint32_t count = 0;
};

ObjectList& List() {
  static ObjectList list;
  return list;
}

}  // namespace

bool AddCoLightingObject(const void* object) {
  ObjectList& list = List();
  if (list.count >= kCoLightingObjectCapacity) return false;
  list.objects[list.count++] = object;
  return true;
}

// Removing A from [A, B, C] leaves [C, B], so the order changes. A duplicate entry survives, as
// the search stops at the first match.
bool RemoveCoLightingObject(const void* object) {
  ObjectList& list = List();
  for (uint32_t i = 0; i < list.count; ++i) {
    if (list.objects[i] != object) continue;
    list.objects[i] = list.objects[--list.count];
    list.objects[list.count] = nullptr;
    return true;
  }
  return false;
}

std::span<const void* const> CoLightingObjects() { return {List().objects, List().count}; }

void ClearCoLightingObjects() { List() = ObjectList{}; }

}  // namespace zyn
