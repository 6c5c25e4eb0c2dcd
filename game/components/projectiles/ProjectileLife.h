#pragma once
// A projectile's life on the game side: the fire request launches it, it passes through the
// seven ProjectileState values with their object-transition events and animations, the frame
// update runs its gravity correction, timers and range limit and watches what it sticks in, a
// release hands it back to free physics at the next tick, and its instance messages go to the
// handler of its state. What a touch does (contacts), the damage and the rope are the
// neighbours' (ProjectileNeighbours).
//
//   zyn::LaunchProjectile(projectile, shot, velocity, nullptr);   // Idle -> Flying
//   zyn::UpdateProjectile(projectile, {frameStep, frameCounter});  // once a frame
//   zyn::HandleProjectileMessage(projectile, {id, data});

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

namespace zyn {

/// The projectile's part of a fire request.
struct ProjectileShot {
  InstanceHandle shooter = {0, 0};
  InstanceHandle weapon = {0, 0};
  InstanceHandle target = {0, 0};
  bool hasAimPoint = false;
  Vector3 aimPoint = {};
  uint32_t trailEffect = 0;
  bool celebration = false;
  bool predictedHit = false;
  uint8_t requestFlags = 0;  ///< bit 0 is copied into the extra flags
};

/// A network contact record predicted for the shot (or reported by another station): the
/// contact, the hit instance or the world's surface, and the hit primitive's groups.
struct PredictedContact {
  InstanceHandle instance = {0, 0};
  uint8_t group = 0;
  uint8_t subGroup = 0;
  Vector3 point = {};
  Vector3 normal = {};
  Vector3 velocity = {};
  bool hitsWorld = false;      ///< the record carries a world surface
  uint32_t worldSurface = 0;   ///< its flags (kWorldSurface...)
};

/// The game clock of one frame.
struct ProjectileClock {
  float frameTime = 1.0f;    ///< 30 Hz frames
  uint32_t timeCounter = 0;  ///< the clock's time counter
};

/// An instance message.
struct ProjectileMessage {
  uint32_t id;
  const void* data;
};

/// Instance messages the projectile handles or sends.
inline constexpr uint32_t kMsgProjectileTick = 0x6F2DCAB8;
inline constexpr uint32_t kMsgProjectileContacts = 0x6DC29FBD;
inline constexpr uint32_t kMsgCharacterContacts = 0x0DFE6610;
inline constexpr uint32_t kMsgProjectileRelease = 0x6B35569D;
inline constexpr uint32_t kMsgProjectileTimeout = 0xB2331572;
inline constexpr uint32_t kMsgAnimHoldEnd = 0xB32F5071;
inline constexpr uint32_t kMsgBodyWake = 0xB4177285;
inline constexpr uint32_t kMsgProjectileUnderWater = 0x99E3468F;
inline constexpr uint32_t kMsgAnimationDone = 0x796FC3B0;
/// The data word of the release message that releases.
inline constexpr uintptr_t kReleaseMessageWord = 8192;
/// Per-frame fall every projectile keeps, whatever the world's gravity.
inline constexpr float kProjectileFall = -0.9492f;

/// Enters a state with its side effects (`kAttached` is stored by OnProjectileAttached);
/// returns the state.
ProjectileState SetProjectileState(ProjectileComponent& projectile, ProjectileState state);
/// Starts a spawned projectile: Idle -> Flying.
void LaunchProjectile(ProjectileComponent& projectile, const ProjectileShot& shot, const Vector3& velocity,
                      const PredictedContact* predicted);
/// Sets kLaunched and enters kFlying again (the replicated copy).
void RelaunchProjectile(ProjectileComponent& projectile);
/// The follow-up of entering kAttached; stores the state. False when it did not attach.
bool OnProjectileAttached(ProjectileComponent& projectile);
/// Hands the projectile back to free physics at the next tick; callers then store kReleased.
void ReleaseProjectile(ProjectileComponent& projectile, uint32_t mode);
/// ReleaseProjectile with the data's release mode, then kReleased.
void ReleaseProjectileWithDataMode(ProjectileComponent& projectile);
/// Applies the data's time-out action.
void ProjectileTimeout(ProjectileComponent& projectile);
/// One frame.
void UpdateProjectile(ProjectileComponent& projectile, const ProjectileClock& clock);
/// The instance message handler: the state's handler, then the common one.
void HandleProjectileMessage(ProjectileComponent& projectile, const ProjectileMessage& message);
/// The first step of the removal: effects stopped, hit lists emptied, the rope released, and
/// the time-out listener deleted (a shooter whose active rope arrow this is forgets it).
void DestroyProjectileParts(ProjectileComponent& projectile);
/// The first instance up the hierarchy-parent chain that is a player, or null.
Instance* FindPlayerAncestor(const ProjectileComponent& projectile);
/// Kills the projectile's owner unless it (or its parent) is already on its way out.
void KillProjectileInstance(ProjectileComponent& projectile);

}  // namespace zyn
