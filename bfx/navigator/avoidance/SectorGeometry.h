#pragma once
// The geometry that turns one neighbour into blocked heading sectors: the tangent points
// of its inflated circle seen from the mover, where the mover's speed circle meets the two
// tangent rays, and the headings of those meetings. A heading of a direction d is
// atan2(side · d, forward · d) in the mover's frame.
//
//   int32_t k = bfx::TangentPointsToCircle(mover, neighbour, radius, up, &t1, &t2);
//   AvoidanceSector sectors[2];
//   int32_t n = bfx::VelocityObstacleSectors(sectors, mover, t1, t2, apex, up, forward, side, speed);

#include <cstdint>

#include "bfx/navigator/avoidance/SectorList.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

/// The tangent points from a to the circle (c, r) in the plane through a across `up`: 0 when
/// a lies inside, 1 (t1 = a) when on it, else 2, t1 on the side of up × (c - a).
int32_t TangentPointsToCircle(const Vec3& a, const Vec3& c, float r, const Vec3& up, Vec3* t1, Vec3* t2);
/// The far and near ray parameters where the ray (o, unit dir) crosses the sphere (c, r);
/// false (both FLT_MAX) when it misses.
bool RaySphereParams(const Vec3& o, const Vec3& dir, const Vec3& c, float r, float* far, float* near);
/// The heading of d in the frame of forward and side.
float HeadingOf(const Vec3& d, const Vec3& forward, const Vec3& side);
/// {heading of p1 - apex, heading of p2 - apex}.
void SectorFromPoints(AvoidanceSector* out, const Vec3& p1, const Vec3& p2, const Vec3& apex, const Vec3& forward,
                      const Vec3& side);
/// The half circle of headings with a component towards the neighbour; the whole circle
/// when they coincide. Always 1.
int32_t HalfCircleSector(AvoidanceSector* out, const Vec3& mover, const Vec3& forward, const Vec3& side,
                         const Vec3& neighbour);
/// The sectors (0, 1 or 2, written to out[0] and out[1]) of headings at speed s from the
/// speed circle around `apex` that lead into the cone from the mover through t1 and t2.
int32_t VelocityObstacleSectors(AvoidanceSector out[2], const Vec3& mover, const Vec3& t1, const Vec3& t2,
                                const Vec3& apex, const Vec3& up, const Vec3& forward, const Vec3& side, float s);

}  // namespace bfx
