#pragma once
// What a shape's owner says about its contacts: the owner's primitive may be disabled, and
// the owner instance's collide component may switch its contacts off. Shapes without a user
// record always take part. A ray cast asks the owner too.
//
//   if (!zyn::OwnerTakesContacts(shape)) continue;
//   if (zyn::ShapeOwnerRayAllows(shape, rayFlags)) ...

#include <cstdint>

namespace zyn {

class PhysicsShape;

/// Collide-component bits that keep an instance's shapes out of contacts.
inline constexpr uint32_t kCollideContactsOff = 0x4 | 0x8;

/// The owner's primitive is absent or enabled.
bool OwnerPrimitiveEnabled(const PhysicsShape& shape);
/// OwnerPrimitiveEnabled, and the owner instance is absent or its collide component (when it
/// has one) has no kCollideContactsOff bit.
bool OwnerTakesContacts(const PhysicsShape& shape);
/// The ray filter's rules on the owner of a shape of collision class 1-6 or 8-10 that has a
/// user record (its primitive, its instance's proxy, object flags and collide component);
/// true for other shapes. The world's dynamic ray filter asks it after the class rules.
bool ShapeOwnerRayAllows(const PhysicsShape& shape, uint32_t flags);

}  // namespace zyn
