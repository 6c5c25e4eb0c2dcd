#pragma once
// The player's ground tracker: after the physics step it refreshes her two ground query
// elements (the ground probe under her and the fall probe along her fall), decides whether
// she is grounded, links her to a platform she stands on and sends her the grounded or the
// falling events. The post-physics placement runs it once per frame.
//
//   player.groundTracker.Bind(*player.instance);     // her start-up
//   player.groundTracker.Run(player, false);         // each frame after physics
//
// The messages carry a GroundContactMessage taken from the frame scratch (null when the
// scratch is full).

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "game/player/services/world/PlayerGroundProbes.h"

namespace zyn {

class Instance;
class Player;

/// The record the grounded and falling events carry.
struct GroundContactMessage {
  Vector3 offset;              ///< from her position to the ground along the probe, or the probe itself
  InstanceHandle hitInstance;  ///< what the fall probe hit; {0, 0}: nothing
  Vector3 normal;
};

/// What a ground probe hands to the player's ground contact.
struct GroundContactResult {
  /// Bits of flagWord.
  static constexpr uint32_t kSurfaceKind2 = 1u << 8;
  static constexpr uint32_t kSecondSurface = 1u << 9;
  static constexpr uint32_t kSurfaceKind1 = 1u << 10;
  static constexpr uint32_t kStairs = 1u << 12;
  /// `kind` of a contact with a part of an instance.
  static constexpr int32_t kInstancePart = PlayerProbeResult::kInstancePart;

  bool grounded = false;
  bool normalValid = false;
  uint8_t contact = 0;
  Vector3 normal = {0.0f, 0.0f, 1.0f, 0.0f};
  int32_t kind = 0;                     ///< kInstancePart: a part of `other`
  InstanceHandle other = {0, 0};
  Vector3 point = {};
  uint32_t flagWord = 0;
};

/// What the trackers did since the counts were last cleared, for the level's log.
struct GroundTrackerCounts {
  uint32_t groundedFrames = 0;
  uint32_t gravityEvents = 0;   ///< "evPhysicsCollideGravity" and "evPhysicsCollideSlopeSlide"
  uint32_t fallEvents = 0;      ///< "evPhysicsFall"
  uint32_t footContacts[2] = {};  ///< key-4 and key-5 foot effects started
  uint32_t platformPresses = 0;  ///< frames her weight pressed on a platform's body
};
GroundTrackerCounts& GetGroundTrackerCounts();
/// True for an instance whose object component marks it as a platform she can stand on.
bool IsMovingPlatform(const Instance* instance);

class GroundTracker {
 public:
  /// The last hit height before any probe hit.
  static constexpr float kNoHitHeight = 99999.0f;
  /// A fall probe's normal at least this steep up (cos 15 degrees) grounds her by itself.
  static constexpr float kFlatGroundCos = 0.9659f;
  /// Her weight pressed on a platform, per unit of mass.
  static constexpr float kWeightFactor = 0.9492f;

  /// Binds the tracker to her instance (her start-up).
  void Bind(Instance& owner) { instance = &owner; }
  /// The frame's tracking (nothing while the global frame time is not positive): refreshes
  /// both probes (forced with `apply`), decides `grounded`, then hands the probes on in the
  /// fixed order: ground contact, ground probe, contact surface, fall probe.
  void Run(Player& player, bool apply);
  /// Links her to a platform she stands on (or drops the link) and notes her standing byte.
  void HandleGroundProbe(Player& player, const PlayerProbeResult& ground);
  /// Sends the grounded event ("evPhysicsCollideGravity", or "evPhysicsCollideSlopeSlide"
  /// while her slide counter runs) or the falling ones ("evPhysicsCollideFarGravity" on a hit,
  /// then "evPhysicsFall", which also sets bit 1 of her game flags).
  void HandleFallProbe(Player& player, const PlayerProbeResult& fall);

  Instance* instance = nullptr;
  float lastHitHeight = kNoHitHeight;  ///< the ground probe's hit height above her position
  uint8_t probeHit = 0;
  uint8_t grounded = 0;
  uint8_t gravityStep = 1;  ///< grounded frames run the gravity step
  uint8_t contacts = 0;     ///< the frame collects markup contacts
};

}  // namespace zyn
