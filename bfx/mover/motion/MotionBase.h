#pragma once
// The base of the motion kinds a 2D mover runs (idle, walker, locomoter, jumper, puppet):
// here, the four surface hooks that the mover's surfer forwards to whichever motion runs at
// the time of the call. Each hook's default is the plain surfer's: every area accepted,
// nothing done.
//
//   class Walker : public bfx::MotionBase {
//     void OnBlocked(const bfx::Vec3& normal) override { ... strip the velocity ... }
//   };

#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

struct Area;

class MotionBase : public MemoryObject {
 public:
  virtual ~MotionBase() = default;

  /// Whether a move may cross into the neighbouring `area`.
  virtual bool AcceptsSurface(Area* area);
  /// After a move crossed from `oldArea` into `newArea` over an edge along `edgeAxis`.
  virtual void OnSurfaceChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                                const Vec3& edgeAxis);
  /// A wall of outward normal `normal` blocks the move, which slides along it.
  virtual void OnBlocked(const Vec3& normal);
  /// The move stopped where two blocking surfaces meet: `first` along the wall it came by,
  /// `second` the next wall's vector.
  virtual void OnCornerBlocked(const Vec3& first, const Vec3& second);
};

}  // namespace bfx
