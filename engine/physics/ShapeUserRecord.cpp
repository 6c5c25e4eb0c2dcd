/*
 * Takes a shape's user value from the first source its record holds: contact listener, then object
 * record, then primitive, and 0 when it has none.
 */
#include "engine/physics/ShapeUserRecord.h"

#include "engine/collision/CollisionPrimRef.h"

namespace zyn {

uint32_t GetShapeUserValue(const ShapeUserRecord& record) {
  if (record.contactListener != nullptr) return record.contactListener->shapeUserValue;
  if (record.objectRecord != nullptr) return record.objectRecord->shapeUserValue;
  return record.primitive != nullptr ? CollisionPrimRef::GetUserValue(*record.primitive) : 0;
}

}  // namespace zyn
