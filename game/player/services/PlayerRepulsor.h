#pragma once
// The navigation's repulsor of a player: the mark other movers steer clear of. Her frame keeps
// it on her position and velocity; her destruction releases it. A player starts without one:
// the navigation, when it gives her one, sets her pointer.
//
//   if (player.repulsor != nullptr) player.repulsor->SetPosition(instance.position);

#include "engine/core/math/Vector.h"

namespace zyn {

class PlayerRepulsor {
 public:
  virtual ~PlayerRepulsor() = default;
  virtual void SetPosition(const Vector3& position) = 0;
  virtual void SetVelocity(const Vector3& velocity) = 0;
  /// Gives the repulsor back to the navigation; the player forgets it afterwards.
  virtual void Release() = 0;
};

}  // namespace zyn
