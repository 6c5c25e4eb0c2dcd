#pragma once
// The projectile's pair filters and contact handlers per collision class of what it meets
// (the static world 0, instance collision 1 and loose objects 2, proxies 4 and thrown objects
// 9, players 5, NPCs 6, plants 7, projectiles 10). They run inside the locked step: they answer
// from the projectile's hit-response words and hit list and record nothing in game state; the
// contacts messages and the collide components' last contacts are posted to the world's
// deferred queue with instance handles. Every filter asks the projectile shape's gate first.
//
//   zyn::InstallProjectileHitFilters(*client.World());   // after InstallProjectileShapeCallbacks

#include <cstdint>

namespace zyn {

class Instance;
class PhysicsShape;
class PhysicsWorld;
struct ContactPoint;

/// A contact counts as an impact from this squared length of its relative velocity on.
inline constexpr float kProjectileImpactSquared = 2.5600002f;
/// Object-component state flag of a part of its parent: what touches the part touches the parent.
inline constexpr uint32_t kObjectPartOfParent = 0x20;

/// The instance a touch of `instance` counts for: its parent when its object component is
/// flagged kObjectPartOfParent (and it has one), else itself; null stays null.
Instance* ProjectileHitReceiver(Instance* instance);

/// Static world and instance collision: the shape filter, then (objects) no for an instance
/// already hit while the response is 0.
bool FilterProjectileWorldBodies(int32_t context, PhysicsShape* a, PhysicsShape* b);
bool FilterProjectileObjectBodies(int32_t context, PhysicsShape* a, PhysicsShape* b);
/// Players: refused for an inactive geometry (its entry lost bit 3) or disabled parts, no
/// projectile, a finished one, the shooter, or an instance already hit while the response is
/// 0; then the player's hit test.
bool FilterProjectileCharacterPair(int32_t context, PhysicsShape* a, PhysicsShape* b);
/// NPCs: refused for offensive or disabled parts, an inactive geometry and collision off; then
/// as for players.
bool FilterProjectileNpcPair(int32_t context, PhysicsShape* a, PhysicsShape* b);
/// Never a contact.
bool RefuseProjectilePair(int32_t context, PhysicsShape* a, PhysicsShape* b);

/// The static world: the projectile and the target it was shot at hear of the contacts.
bool OnProjectileTargetContacts(ContactPoint* contacts, uint32_t count);
/// Objects: both sides hear; response 0 drops the contacts, 3 lets the projectile pass.
bool OnProjectileObjectContacts(ContactPoint* contacts, uint32_t count);
/// Players: both sides hear an impact (the character contacts message), each side standing
/// for its parent when it is a part; kept unless the response is 0.
bool OnProjectileCharacterContacts(ContactPoint* contacts, uint32_t count);
/// NPCs: as objects with the character's response; a projectile that is a part of its parent
/// keeps the contacts without a word.
bool OnProjectileNpcContacts(ContactPoint* contacts, uint32_t count);
bool RefuseProjectileContacts(ContactPoint* contacts, uint32_t count);

/// Installs the filters and handlers of projectile shapes against each class they name.
void InstallProjectileHitFilters(PhysicsWorld& world);

}  // namespace zyn
