#pragma once
// What a surface probe or a particle hit found: the surface entry chosen for the hit's
// material (found, its effect and values), the ray's results and who was hit. The game's
// effect hooks read it as the effect system fills it. Runtime only: real pointers.
//
//   zyn::SurfaceHit hit;   // zeroed
//   zyn::LookUpSurface(material, entries, count, zyn::SurfaceTableKind::kProbe, hit);
//   if (hit.found != 0) spawn(hit.valueA);

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct EmitterInstance;

/// A surface entry of a probe (loaded data, 16 bytes): the entry for a material (0: any).
struct SurfaceEntry {
  int32_t material = 0;    // +0
  int8_t effectIndex = 0;  // +4
  uint8_t unread5[3] = {};
  int32_t valueB = 0;  // +8
  int32_t valueA = 0;  // +12
};
static_assert(sizeof(SurfaceEntry) == 16);
static_assert(offsetof(SurfaceEntry, effectIndex) == 4 && offsetof(SurfaceEntry, valueB) == 8 &&
              offsetof(SurfaceEntry, valueA) == 12);

/// An entry of an emitter's surface table for particle hits (loaded data, 8 bytes).
struct ParticleSurfaceEntry {
  int32_t material = 0;  // +0, 0: any
  int32_t value = 0;     // +4, the hit's value A
};
static_assert(sizeof(ParticleSurfaceEntry) == 8);

struct SurfaceHit {
  int32_t found = 0;  ///< 1 when a surface entry applies
  int32_t probeFlag = 0;
  int32_t probeIndex = 0;
  int32_t effectIndex = 0;
  int32_t valueA = 0;
  int32_t material = 0;
  int32_t eventHook = 0;
  int32_t valueB = 0;
  Vector3 position = {};
  Vector3 offset = {};  ///< the hit position less the start
  Vector3 start = {};
  Vector3 end = {};
  Vector3 normal = {};
  Vector3 velocity = {};
  Matrix attach = {};
  EmitterInstance* emitter = nullptr;
  uint32_t impactSound = 0;  ///< the data record's impact sound (a resource id; 0 none)
  Instance* instance = nullptr;
  int32_t part = 0;
  const void* collisionObject = nullptr;
};

}  // namespace zyn
