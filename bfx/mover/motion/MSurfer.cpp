/*
 * Forwards each surfer hook to the motion found in the slot at that moment, so a motion swapped in
 * gets the very next hook. With none, areas are accepted and the other hooks do nothing.
 */
#include "bfx/mover/motion/MSurfer.h"

#include "bfx/mover/motion/MotionBase.h"

namespace bfx {

bool MSurfer::CanEnterArea(Area* area) {
  MotionBase* motion = Motion();
  return motion == nullptr || motion->AcceptsSurface(area);
}

void MSurfer::OnAreaChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                            const Vec3& edge) {
  if (MotionBase* motion = Motion()) motion->OnSurfaceChanged(oldPosition, oldArea, newPosition, newArea, edge);
}

void MSurfer::OnBlocked(const Vec3& normal) {
  if (MotionBase* motion = Motion()) motion->OnBlocked(normal);
}

void MSurfer::OnStuck(const Vec3& direction, const Vec3& edge) {
  if (MotionBase* motion = Motion()) motion->OnCornerBlocked(direction, edge);
}

}  // namespace bfx
