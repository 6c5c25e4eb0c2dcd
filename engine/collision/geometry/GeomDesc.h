#pragma once
// Loaded descriptions of convex shapes: small trees of 68-byte records in model data, turned
// into geometry by BuildGeom. Loaded trees are checked once, when their table is built, and
// every build after that trusts them.
//
//   const char* why = nullptr;
//   if (!zyn::ValidateGeomDesc(root, section, sectionSize, &why)) Log("bad shape: %s\n", why);
//   std::unique_ptr<zyn::Geom> shape = zyn::BuildGeom(root);

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/collision/geometry/Geom.h"
#include "engine/core/Ptr32.h"

namespace zyn {

enum GeomDescKind : int16_t {
  kGeomDescSphere = 0,
  kGeomDescBox = 1,
  kGeomDescRect = 2,
  kGeomDescDisc = 3,
  kGeomDescPoint = 4,
  kGeomDescSweep = 5,
  kGeomDescWrap = 6,
  kGeomDescSegment = 7,
  kGeomDescTriangle = 8,
};

struct GeomDesc {
  Ptr32<GeomDesc> firstChild;
  Ptr32<GeomDesc> secondChild;
  int16_t kind;
  uint8_t notRead[6];
  /// Overwritten by the builder with the address of `position`.
  Ptr32<float> parameters;
  float position[3];
  float parameters1[3];
  float parameters2[3];
  float parameters3[3];
};

static_assert(sizeof(GeomDesc) == 68);
static_assert(offsetof(GeomDesc, secondChild) == 4 && offsetof(GeomDesc, kind) == 8);
static_assert(offsetof(GeomDesc, parameters) == 16 && offsetof(GeomDesc, position) == 20);
static_assert(offsetof(GeomDesc, parameters1) == 32 && offsetof(GeomDesc, parameters2) == 44);
static_assert(offsetof(GeomDesc, parameters3) == 56);

/// Deepest description tree accepted (the root is depth 1).
inline constexpr int kMaxGeomDescDepth = 32;
/// Most records one description tree may hold.
inline constexpr int kMaxGeomDescNodes = 256;

/// True when the tree at `root` can be built: every record lies inside [section, section +
/// size) on a 4-byte boundary, every kind is 0-8, sweeps and wraps have both children, the
/// depth is at most kMaxGeomDescDepth, and no record is reached twice (no cycles, no sharing).
/// On false, `reason` (optional) names the first fault.
bool ValidateGeomDesc(const GeomDesc* root, const void* section, size_t size, const char** reason);

/// Builds the tree at `root` (children before their composite); null for a kind outside 0-8
/// or a composite missing a child. Sets each record's parameter word to its own position.
std::unique_ptr<Geom> BuildGeom(GeomDesc* root);

}  // namespace zyn
