#pragma once
// What the cover activity asks of the rest of the game that the player does not keep: where
// her hand bones stand, whether she has a replicated player and the cover flags it carries
// (sent by the master, read by a copy), what keeps her from the multiplayer crouch, and the
// two object-family probe elements of the multiplayer corner lean. The least world knows no
// bones (the hands stand at her position), has no replicated player, blocks nothing and
// finds no corner.
//
//   zyn::Vector3 hand = owner->position;
//   zyn::GetPlayerCoverWorld().HandPosition(*owner, bone, &hand);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The cover flags her replicated player carries.
struct CoverFlags {
  bool standingExploration = false;
  bool crouch = false;
  bool crouchMp = false;     ///< sent: the multiplayer crouch permission; read: the crouch itself
  bool leftShoulder = false; ///< "cameraleftshoulder"
};

class PlayerCoverWorld {
 public:
  virtual ~PlayerCoverWorld() = default;
  /// The world position of bone `bone`; false (out untouched) without it.
  virtual bool HandPosition(Instance& player, int32_t bone, Vector3* out) = 0;
  /// Sends the flags through her replicated player.
  virtual void SendCoverFlags(Instance& player, const CoverFlags& flags) = 0;
  /// The flags her replicated player carries; false (out untouched) without one.
  virtual bool ReplicatedCoverFlags(Instance& player, CoverFlags* out) = 0;
  /// True when her combat object holds a grab target, her ground contact's class is not 0, or
  /// her equipped item's weapon data has a non-zero flag byte.
  virtual bool CrouchMpBlocked(Instance& player) = 0;
  /// Places element `element` of her object-family record at her transform and refreshes it:
  /// true when it is active with a hit value below `lowestHit`.
  virtual bool CornerBlocked(Instance& player, int32_t element, float lowestHit) = 0;
  /// Places the element of list `list` at `point` facing `facing`, refreshes it with force and
  /// answers whether it is active.
  virtual bool CornerProbe(Instance& player, int32_t list, const Vector3& point, const Vector3& facing) = 0;
};

class LeastPlayerCoverWorld final : public PlayerCoverWorld {
 public:
  bool HandPosition(Instance&, int32_t, Vector3*) override { return false; }
  void SendCoverFlags(Instance&, const CoverFlags&) override {}
  bool ReplicatedCoverFlags(Instance&, CoverFlags*) override { return false; }
  bool CrouchMpBlocked(Instance&) override { return false; }
  bool CornerBlocked(Instance&, int32_t, float) override { return false; }
  bool CornerProbe(Instance&, int32_t, const Vector3&, const Vector3&) override { return false; }
};

ServiceSlot<PlayerCoverWorld>& PlayerCoverWorldSlot();
inline PlayerCoverWorld& GetPlayerCoverWorld() { return PlayerCoverWorldSlot().Get(); }

}  // namespace zyn
