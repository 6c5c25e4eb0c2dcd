/*
 * Supplies the neutral surface hooks: any area is accepted, and the other three do nothing.
 */
#include "bfx/mover/motion/MotionBase.h"

namespace bfx {

bool MotionBase::AcceptsSurface(Area*) { return true; }
void MotionBase::OnSurfaceChanged(const Vec3&, Area*, const Vec3&, Area*, const Vec3&) {}
void MotionBase::OnBlocked(const Vec3&) {}
void MotionBase::OnCornerBlocked(const Vec3&, const Vec3&) {}

}  // namespace bfx
