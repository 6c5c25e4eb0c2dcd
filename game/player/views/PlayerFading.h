#pragma once
// Fading the network players who stand between the local player's camera and what it looks
// at: the camera record the frame gives, and what the fade asks of the layers above the
// player (whether a cinematic plays, and the opacity of an instance's drawable). The least
// services play no cinematic and draw nothing, so the opacities are kept on the players only.
//
//   zyn::PlayerFadeCamera camera{position, forward, heading, {lookTarget, chest}};
//   zyn::GetPlayerList().FadeRemotePlayers(camera);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class Player;

/// The local player's camera as the fade reads it.
struct PlayerFadeCamera {
  Vector3 position;
  Vector3 forward;    ///< its view axis
  float heading;      ///< radians
  Vector3 targets[2]; ///< the points it looks toward: the sight lines end there
};

class PlayerFadeServices {
 public:
  virtual ~PlayerFadeServices() = default;
  /// True while a cinematic plays (nobody is faded then).
  virtual bool IsCinematicActive() = 0;
  /// Gives every part of the instance's drawable the opacity (0 clear, 1 solid).
  virtual void SetOpacity(Instance& instance, float opacity) = 0;
};

class LeastPlayerFadeServices final : public PlayerFadeServices {
 public:
  bool IsCinematicActive() override { return false; }
  void SetOpacity(Instance&, float) override {}
};

ServiceSlot<PlayerFadeServices>& PlayerFadeServicesSlot();
inline PlayerFadeServices& GetPlayerFadeServices() { return PlayerFadeServicesSlot().Get(); }

/// Gives her drawable and the items she holds the opacity.
void SetPlayerOpacity(Player& player, float opacity);

/// The radius a player's body is tested with, seen from a camera of the heading: 25 seen
/// from in front or behind, 15 from the side.
float FadeRadius(float cameraHeading, float playerHeading);

}  // namespace zyn
