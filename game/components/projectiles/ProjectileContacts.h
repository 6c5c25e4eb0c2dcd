#pragma once
// What a projectile does when it touches something. The physics contacts of a step are queued
// with a response and surface flags (QueueProjectileContacts); once a frame the frame's
// post-step projectile pass picks one contact per projectile and applies it against the world,
// an object or a character (ProcessQueuedProjectileContacts): stick with a joint or by
// parenting, stop, break, bounce, slide, pin an NPC to a wall, grapple, trapeze or rope, then
// the weapon's impact and the damage. A contact predicted by the shooter or reported by the
// network is applied at once (ApplyProjectileContactRecord, AttachProjectileFromNetwork).
//
//   message MsgContacts:      zyn::QueueProjectileContacts(projectile, payload);
//   the post-step pass:       zyn::ProcessQueuedProjectileContacts();
//   each projectile update:   zyn::UpdateProjectilePinPull(projectile);

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "game/components/projectiles/ProjectileLife.h"

namespace zyn {

struct ContactRecordsPayload;

/// Object-transition events of the impacts.
inline constexpr int kProjectileMissedTransition = 32;
inline constexpr int kProjectilePinnedTransition = 33;
inline constexpr int kProjectileBrokeTransition = 53;
/// Kinds of the impact record.
inline constexpr uint32_t kImpactOnInstance = 3;
inline constexpr uint32_t kImpactOnWorld = 4;
/// The collision class of a projectile's own shapes.
inline constexpr uint8_t kProjectileOwnClass = 10;

/// Queues the contacts of a physics contacts message (nothing while contacts are ignored);
/// `character` for the character contacts message.
void QueueProjectileContacts(ProjectileComponent& projectile, const ContactRecordsPayload& contacts, bool character);
/// Picks (from the queue unless `contact` is given) and applies one contact, then the
/// weapon's impact and the damage.
void ChooseAndApplyContact(ProjectileComponent& projectile, const QueuedContact* contact);
/// The post-step pass of one projectile: its chosen contact applied, its queue emptied.
void ApplyQueuedProjectileContact(ProjectileComponent& projectile);
/// Once a frame: every projectile applies its chosen contact and empties its queue.
void ProcessQueuedProjectileContacts();
/// Turns a network or predicted contact record into a contact and applies it at once; every
/// field is checked (the record comes from the network).
void ApplyProjectileContactRecord(ProjectileComponent& projectile, const PredictedContact& record);
/// The attachment a remote station reports (hit null: the world); `enterState` enters kAttached.
void AttachProjectileFromNetwork(ProjectileComponent& projectile, Instance* hit, const Vector3& point, bool enterState);
/// The per-frame pull of a pinned victim.
void UpdateProjectilePinPull(ProjectileComponent& projectile);
/// The payload of "ProjectileNotifyOwner": the projectile, its shooter, the instance of its
/// last impact, the impact's kind and a flag word (kForced: forced, or the projectile died).
struct ProjectileOwnerNotice {
  static constexpr uint32_t kForced = 0x1;
  InstanceHandle projectile;
  InstanceHandle shooter;
  InstanceHandle impact;
  uint32_t impactKind;
  uint32_t flags;
};
static_assert(sizeof(ProjectileOwnerNotice) == 32);
/// Once per projectile: "ProjectileNotifyOwner" to the shooter.
void NotifyProjectileOwner(ProjectileComponent& projectile, bool forced);

/// The three paths of an applied contact.
void ProjectileHitWorld(ProjectileComponent& projectile, const QueuedContact& contact, bool snap);
void ProjectileHitObject(ProjectileComponent& projectile, const QueuedContact& contact);
/// Projectiles shot by a player that struck an object or a character since the start (the
/// main job's count), each counted at its first.
uint64_t& PlayerProjectileHits();
void ProjectileHitCharacter(ProjectileComponent& projectile, const QueuedContact& contact);

/// The damage of an applied contact on its hit instance.
void ApplyProjectileHitDamage(ProjectileComponent& projectile, Instance& victim, const QueuedContact& contact);

}  // namespace zyn
