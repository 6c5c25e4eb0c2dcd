#pragma once
// What carrying, throwing and gear use ask of the player code above the gameplay components:
// the portables a player carries, the throw time and carried-object words the player keeps,
// whether the player aims and at what, its body height, its feedback, the markup it hangs
// from, and the game's unlimited-gear cheat, and the portables' replicated objects and scripts. The least answer is
// a player that carries nothing and never aims, in a game without network or scripts.
//
//   zyn::CarryNeighbour& carry = zyn::GetCarryNeighbour();
//   if (zyn::Instance* bag = carry.CarriedPortable(*player, 1)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;

class CarryNeighbour {
 public:
  /// Which carried portable: the first, or the second (the one in the other hand).
  static constexpr uint32_t kFirstPortable = 0;
  static constexpr uint32_t kSecondPortable = 1;
  /// The player flag set while the player aims.
  static constexpr uint32_t kAimingFlag = 0x800;

  virtual ~CarryNeighbour() = default;
  /// The player's first or second carried portable, null when none or not a player.
  virtual Instance* CarriedPortable(Instance& player, uint32_t which) = 0;
  /// Clears the player's carried-object word (the portable left the player's hands).
  virtual void ClearCarriedObject(Instance& player) = 0;
  /// Sets the player's throw-time value.
  virtual void SetThrowTime(Instance& player, float value) = 0;
  /// The player's flags (kAimingFlag); 0 for an instance that is no player.
  virtual uint32_t PlayerFlags(Instance& player) = 0;
  /// The player's stored aim point; false when it has none.
  virtual bool AimPoint(Instance& player, Vector3& out) = 0;
  /// The player's body height value.
  virtual float BodyHeight(Instance& player) = 0;
  /// Plays a feedback of the player (pad shock and sound).
  virtual void PlayFeedback(Instance& player, int32_t feedback, int32_t strength, int32_t mode) = 0;
  /// The unlimited-gear cheat bit.
  virtual bool UnlimitedGear() = 0;
  /// The portable's replicated object notes a release (SyncRelease).
  virtual void SyncPortableRelease(Instance& portable) = 0;
  /// The master copy pushes the held portable's position to its replicated object.
  virtual void PushPortablePosition(Instance& portable) = 0;
  /// Sets the instance variable "mp_skip_synchronization" of the portable to true.
  virtual void SkipSynchronization(Instance& portable) = 0;
  /// Raises OnPortableReleased on the portable's script with the holder's script object.
  virtual void PortableReleasedScript(Instance& portable, Instance& holder) = 0;
  /// The master sends a throw (position, spin, velocity) to the portable's replicated object,
  /// whose replicas replay it.
  virtual void SendPortableThrow(Instance& portable, const Vector3& position, const Vector3& spin,
                                 const Vector3& velocity) = 0;
  /// The master sends a slide (line point, line end, start time) to the replicated object.
  virtual void SendPortableSlide(Instance& portable, const Vector3& linePoint, const Vector3& lineEnd,
                                 uint32_t startMs) = 0;
  /// The markup the holder (the player) hangs from; null when none.
  virtual const Markup* HeldMarkup(Instance& holder) = 0;
  /// The network session's clock in ms (the start time of replicated slides).
  virtual uint32_t SessionClockMs() = 0;
  /// The point of the target a throw from the shooter (may be null) aims at.
  virtual Vector3 ThrowTargetPoint(Instance* shooter, Instance& target) = 0;
  /// The holder's (the player's) animation layer back at its normal speed after a pull.
  virtual void LayerAtNormalSpeed(Instance& holder) = 0;
};

class LeastCarryNeighbour final : public CarryNeighbour {
 public:
  Instance* CarriedPortable(Instance&, uint32_t) override { return nullptr; }
  void ClearCarriedObject(Instance&) override {}
  void SetThrowTime(Instance&, float) override {}
  uint32_t PlayerFlags(Instance&) override { return 0; }
  bool AimPoint(Instance&, Vector3&) override { return false; }
  float BodyHeight(Instance&) override { return 0.0f; }
  void PlayFeedback(Instance&, int32_t, int32_t, int32_t) override {}
  bool UnlimitedGear() override { return false; }
  void SyncPortableRelease(Instance&) override {}
  void PushPortablePosition(Instance&) override {}
  void SkipSynchronization(Instance&) override {}
  void PortableReleasedScript(Instance&, Instance&) override {}
  void SendPortableThrow(Instance&, const Vector3&, const Vector3&, const Vector3&) override {}
  void SendPortableSlide(Instance&, const Vector3&, const Vector3&, uint32_t) override {}
  const Markup* HeldMarkup(Instance&) override { return nullptr; }
  uint32_t SessionClockMs() override { return 0; }
  /// Without a thrower's aim points: where the target stands.
  Vector3 ThrowTargetPoint(Instance*, Instance& target) override;
  void LayerAtNormalSpeed(Instance&) override {}
};

ServiceSlot<CarryNeighbour>& CarryNeighbourSlot();
inline CarryNeighbour& GetCarryNeighbour() { return CarryNeighbourSlot().Get(); }

}  // namespace zyn
