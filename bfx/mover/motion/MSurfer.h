#pragma once
// A mover's surfer: the navigator's surfer whose hooks go to the motion its mover runs at the
// time of each call, read through the mover's current-motion slot. With no slot or no motion
// in it, the plain surfer's answers hold.
//
//   bfx::MSurfer surfer(&mover->currentMotion);
//   surfer.Move(velocity, dt);   // the walker hears OnBlocked, OnSurfaceChanged ...

#include "bfx/navigator/surface/Surfer.h"

namespace bfx {

class MotionBase;

class MSurfer final : public Surfer {
 public:
  /// `currentMotion`: the owning mover's slot of the motion it runs; may be null.
  explicit MSurfer(MotionBase* const* currentMotion) : currentMotion_(currentMotion) {}

 protected:
  bool CanEnterArea(Area* area) override;
  void OnAreaChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                     const Vec3& edge) override;
  void OnBlocked(const Vec3& normal) override;
  void OnStuck(const Vec3& direction, const Vec3& edge) override;

 private:
  MotionBase* Motion() const { return currentMotion_ != nullptr ? *currentMotion_ : nullptr; }

  MotionBase* const* currentMotion_;
};

}  // namespace bfx
