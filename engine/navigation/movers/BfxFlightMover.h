#pragma once
// The game's flight mover over the middleware's 3D mover: one 3D mover in the default space,
// made at the character's position and frame with the game's flyer settings laid over the
// mover's default tune. Its space steps it; every call takes the middleware lock. A flyer
// must be let go before the middleware's space ends.
//
//   std::unique_ptr<zyn::NavFlightMover> flyer = zyn::BfxFlightMover::Create(settings, at, forward, up);

#include <memory>

#include "bfx/mover/mover3d/Mover3DTune.h"
#include "engine/navigation/NavFlightMover.h"

namespace bfx {
class Mover3D;
}

namespace zyn {

/// The middleware's tune with every set value of the game's settings laid over its defaults.
bfx::Mover3DTune FlyerTuneFrom(const NavFlyerSettings& settings);

class BfxFlightMover final : public NavFlightMover {
 public:
  /// A flyer in the default space; null before the middleware has a space, or when the mover
  /// could not be made.
  static std::unique_ptr<NavFlightMover> Create(const NavFlyerSettings& settings, const Vector3& position,
                                                const Vector3& forward, const Vector3& up);
  explicit BfxFlightMover(bfx::Mover3D* mover) : mover_(mover) {}
  ~BfxFlightMover() override;
  BfxFlightMover(const BfxFlightMover&) = delete;
  BfxFlightMover& operator=(const BfxFlightMover&) = delete;

  void Goto(const Vector3& goal) override;
  void SetPaused(bool paused) override;
  bool IsPaused() const override { return paused_; }
  Vector3 GetPosition() const override;
  Quaternion GetOrientation() const override;
  Vector3 GetVelocity() const override;
  bool HasReachedGoal() const override;

 private:
  bfx::Mover3D* mover_;
  bool paused_ = false;
};

}  // namespace zyn
