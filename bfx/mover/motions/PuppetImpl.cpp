/*
 * Splits each given transform into a position and a quaternion, ignoring the velocity and area
 * passed along with it.
 */
#include "bfx/mover/motions/PuppetImpl.h"

namespace bfx {

PuppetImpl::PuppetImpl(const Matrix4& transform)
    : position_(TranslationOf(transform)), orientation_(QuatFromMatrix(transform)) {}

void PuppetImpl::SetTransform(const Matrix4& transform, const Vec3&, const AreaHandle&) {
  position_ = TranslationOf(transform);
  orientation_ = QuatFromMatrix(transform);
}

}  // namespace bfx
