#pragma once
// The two surface bytes a projectile reads in a hit primitive's record: whether a rope may
// attach to it and whether it pulls hard. Only spheres, boxes, capsules and convex
// primitives carry them.
//
//   if (zyn::PrimitiveSurfaceOf(primitive).ropeAttachable != 0) ...

#include <cstdint>

namespace zyn {

struct CollisionPrimRef;

struct PrimitiveSurface {
  uint8_t ropeAttachable = 0;
  uint8_t toughPull = 0;
};

/// The bytes of the primitive's record; both 0 for null or another kind.
PrimitiveSurface PrimitiveSurfaceOf(const CollisionPrimRef* primitive);

}  // namespace zyn
