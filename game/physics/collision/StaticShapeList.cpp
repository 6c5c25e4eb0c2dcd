/*
 * Keeps shapes and category bytes in two parallel arrays of fixed size, where index i in both
 * describes one shape.
 */
#include "game/physics/collision/StaticShapeList.h"

namespace zyn {

StaticShapeList* StaticShapeList::Create(uint32_t capacity) {
  StaticShapeList* list = new StaticShapeList{};
  // Zero capacity still allocates one slot, but the stored capacity stays 0, so Append refuses.
  list->shapes = new PhysicsShape*[capacity == 0 ? 1 : capacity]();
  list->categories = new uint8_t[capacity == 0 ? 1 : capacity]();
  list->capacity = capacity;
  return list;
}

void StaticShapeList::Destroy(StaticShapeList* list) {
  if (list == nullptr) return;
  delete[] list->shapes;
  delete[] list->categories;
  delete list;
}

bool StaticShapeList::Append(PhysicsShape* shape, uint8_t category) {
  if (count >= capacity) return false;
  shapes[count] = shape;
  categories[count] = category;
  ++count;
  return true;
}

// Later entries move down one place, so a loop that removes while walking must look at the same
// index again.
void StaticShapeList::RemoveAt(uint32_t index) {
  if (index >= count) return;
  for (uint32_t j = index + 1; j < count; ++j) {
    shapes[j - 1] = shapes[j];
    categories[j - 1] = categories[j];
  }
  --count;
}

}  // namespace zyn
