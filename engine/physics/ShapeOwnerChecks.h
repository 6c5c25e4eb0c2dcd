#pragma once
// What a shape's owner says about its contacts: the owner's primitive may be disabled, and
// the owner instance's collide component may switch its contacts off. Shapes without a user
// record always take part.
//
//   if (!zyn::OwnerTakesContacts(shape)) continue;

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

}  // namespace zyn
