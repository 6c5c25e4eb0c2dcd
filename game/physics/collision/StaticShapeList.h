#pragma once
// The fixed shapes of one instance that has no body: what CreateStaticShapes made from its
// collision set, with the skeleton bone each follows. The collide component holds it. The
// list is sized for every shape its set can make, so no set overflows it.
//
//   zyn::StaticShapeList* list = zyn::StaticShapeList::Create(eligible);
//   list->Append(shape, bone);
//   zyn::StaticShapeList::Destroy(list);

#include <cstdint>

namespace zyn {

class PhysicsShape;

struct StaticShapeList {
  PhysicsShape** shapes;
  uint8_t* categories;  ///< the primitive's category byte (bone) of each shape
  uint32_t count;
  uint32_t capacity;

  /// An empty list with room for `capacity` shapes.
  static StaticShapeList* Create(uint32_t capacity);
  /// Frees the list (not its shapes); nothing for null.
  static void Destroy(StaticShapeList* list);
  /// Appends a shape; false when full.
  bool Append(PhysicsShape* shape, uint8_t category);
  /// Removes the entry at index, keeping the order of the others.
  void RemoveAt(uint32_t index);
};

}  // namespace zyn
