#pragma once
// The physics' callbacks for projectile shapes (collision class 10): whether a shape takes
// contacts at all, whether a projectile and another shape may touch, and what the game hears
// when they do. They run inside the locked step; the contact notification is posted to the
// world's deferred queue.
//
//   world.SetPairFilter(kProjectileShapeClass, otherClass, &zyn::ProjectilePairFilter);
//   world.SetContactHandler(kProjectileShapeClass, otherClass, &zyn::ProjectileContactHandler);

#include <cstdint>

namespace zyn {

class PhysicsShape;
struct ContactPoint;

/// The collision class of projectile shapes.
inline constexpr uint8_t kProjectileShapeClass = 10;
/// Distance from its launch point within which a projectile launched by a holding shooter
/// passes through everything.
inline constexpr float kHeldLaunchClearance = 23.0f;

/// False when the shape's contacts are to be ignored.
bool ProjectileContactGate(const PhysicsShape* shape);
/// False when the projectile (the side of class 10) and the other shape may not touch.
bool ProjectilePairFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
/// Sound records, contact-surface words and notifications; false keeps the contacts from the
/// solver (a projectile passing through).
bool ProjectileContactHandler(ContactPoint* contacts, uint32_t count);

}  // namespace zyn
