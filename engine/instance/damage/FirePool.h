#pragma once
// The fire pool: the spheres that burning objects occupy in space, up to 500, each owned by
// an instance's fire state through a small user cell. Fire states create and remove their
// spheres and ask which spheres of other states touch theirs (spread); game code sweeps
// segments through the fire.
//
//   zyn::FirePool::Create();                                      // with the flammable array
//   zyn::FireSphere* s = zyn::FireSphere::Create(instance, 1.5f, state);
//   zyn::FireSphere* near[4];
//   uint32_t n = zyn::FireSphere::FindTouching(s, 4, near);
//   zyn::FireHitRecord hit{};
//   if (zyn::FirePool::Sweep(zyn::kFireSweepBurning, from, to, hit)) ...
//
// The spatial index behind the pool is a service (FireSphereIndex.h).

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class FlammableState;
class Instance;

/// Bits of a sweep's flag word: which fire states' spheres count.
inline constexpr uint32_t kFireSweepBurning = 0x40000000;
inline constexpr uint32_t kFireSweepNotBurning = 0x80000000;

/// The small block that ties a sphere to its fire state.
struct FireUserCell {
  FlammableState* state;
};

class FireSphere {
 public:
  /// The bit SetFlag4 switches.
  static constexpr uint8_t kFlag4 = 0x4;
  /// Spheres the pool holds.
  static constexpr uint32_t kPoolCapacity = 500;
  /// Spheres the grid answers for one touching query.
  static constexpr uint32_t kTouchingCandidates = 8;

  /// A sphere of radius on the instance (at its position) for the fire state; null when the
  /// pool is full or not created.
  static FireSphere* Create(Instance* instance, float radius, FlammableState* state);
  /// Frees the user cell and returns the sphere to the pool.
  static void Destroy(FireSphere* sphere);
  /// Sets or clears kFlag4 (nothing for null).
  static void SetFlag4(FireSphere* sphere, bool on);
  /// Moves the sphere.
  static void SetPosition(FireSphere* sphere, const Vector3& position);
  /// Spheres of other fire states that overlap this one, at most n (out has room for n).
  static uint32_t FindTouching(const FireSphere* sphere, int32_t n, FireSphere** out);

  Vector3 position = {};
  float radius = 0.0f;
  Instance* owner = nullptr;
  uint8_t flags = 0;
  bool enabled = false;
  FireUserCell* userCell = nullptr;
  uint32_t number = 0;  ///< its place in the pool
};

/// What a sweep hit.
struct FireHitRecord {
  Vector3 position;
  Vector3 normal;
  uint32_t geometryWords[2];  ///< passed through from the index (0 from the pool's own tests)
  uint32_t kind;              ///< kFireHit, or kFireNoHit
  uint32_t zero[2];
  FireSphere* sphere;
};
inline constexpr uint32_t kFireHit = 2;
inline constexpr uint32_t kFireNoHit = 0;

/// The caller's probe record.
struct FireProbe {
  Vector3 direction;
  uint32_t result;
  int32_t hitMarker;
  uint32_t clearedWord;
  uint32_t ownerSlot;
  FireSphere* sphere;
  Vector3 start;
  Vector3 end;
};

/// What the spread filter is told about the sweep.
struct FireSweepContext {
  uint32_t flags;
};

/// True unless the sphere belongs to a fire state the sweep's flags leave out.
bool FireSpreadFilter(const FireSphere* sphere, const FireSweepContext* context);

class FirePool {
 public:
  /// Makes the empty pool (again); the index is cleared.
  static void Create();
  /// Frees every sphere and the pool.
  static void Destroy();
  /// Spheres in use.
  static uint32_t Count();
  /// The first accepted sphere on the segment: fills `hit` (kind kFireHit) and answers true;
  /// otherwise sets only the hit kind to kFireNoHit.
  static bool Sweep(uint32_t flags, const Vector3& start, const Vector3& end, FireHitRecord& hit);
  /// Sweep between the probe's positions, reported in the probe.
  static void Probe(uint32_t flags, FireProbe& probe);
};

}  // namespace zyn
