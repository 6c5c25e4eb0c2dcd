/*
 * Splits a character's address into two comparable words and picks a shape's user value.
 */
#include "engine/physics/shapes/ShapeUserRecord.h"

#include "engine/collision/CollisionPrimRef.h"

namespace zyn {

void ShapeUserObject::SetCharacter(const void* character) {
  // Widened to 64 bits first, so the shift by 32 is defined for 32-bit pointers too.
  const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(character));
  characterWords[0] = static_cast<uint32_t>(address);
  characterWords[1] = static_cast<uint32_t>(address >> 32);
}

uint32_t GetShapeUserValue(const ShapeUserRecord& record) {
  // A listener whose value is 0 still wins.
  if (record.contactListener != nullptr) return record.contactListener->shapeUserValue;
  if (record.objectRecord != nullptr) return record.objectRecord->shapeUserValue;
  return record.primitive != nullptr ? CollisionPrimRef::GetUserValue(*record.primitive) : 0;
}

}  // namespace zyn
