#pragma once
// The physics' callbacks for projectile shapes (collision class 10): whether a shape takes
// contacts at all, whether a projectile and another shape may touch, and what the game hears
// when they do. They run inside the locked step; the contact notification is posted to the
// world's deferred queue. The world has no per-shape gate, so the gate is asked inside the
// filter installed for projectile shapes against every class.
//
//   zyn::InstallProjectileShapeCallbacks(*client.World());

#include <cstdint>

namespace zyn {

class PhysicsShape;
class PhysicsWorld;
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
/// The filter installed for projectile shapes: each projectile side's gate, then the pair filter.
bool GatedProjectilePairFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
/// Installs the gated filter and the contact handler for projectile shapes against every class.
void InstallProjectileShapeCallbacks(PhysicsWorld& world);

}  // namespace zyn
