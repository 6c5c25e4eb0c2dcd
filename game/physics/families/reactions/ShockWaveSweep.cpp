#include "game/physics/families/reactions/ShockWaveSweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace {

// Matrix entries that give a reference point: a player's bone, else the body's first bone.
constexpr size_t kBonePointEntry = 3;
constexpr size_t kFallbackEntry = 1;
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
constexpr Vector3 kDown = {0.0f, 0.0f, -1.0f, 0.0f};
constexpr Vector3 kFlatFallbackPush = {0.0f, -1.0f, 0.0f, 0.0f};


struct WaveFrame {
  Vector3 lateral;    // s
  Vector3 depth;      // F, back along the travel
  Vector3 thickness;  // t
  float travel;       // L
};

bool BuildFrame(const ShockWaveSweep& sweep, WaveFrame* out) {
  Vector3 back = phys::Sub(sweep.previousFront, sweep.front);
  if (back.IsNearZero()) return false;
  out->travel = back.Length();
  back.Normalize();
  out->depth = back;
  Vector3 axis = sweep.verticalFront ? Cross(kDown, back) : Cross(back, kUp);
  if (axis.IsNearZero()) return false;
  axis.Normalize();
  if (sweep.verticalFront) {
    out->thickness = axis;
    out->lateral = Cross(back, axis);
  } else {
    out->lateral = axis;
    out->thickness = Cross(axis, back);
  }
  return true;
}

Vector3 MatrixEntryTranslation(std::span<const Matrix> matrices, size_t entry) {
  Vector3 point = matrices[entry].GetTranslation();
  point.w = 0.0f;
  return point;
}

Vector3 FallbackPoint(ThrownObjectParts& parts, Instance& instance) {
  const std::span<const Matrix> matrices = parts.TransformMatrices(instance);
  if (parts.MeshBoneCount(instance) > 1 && matrices.size() > kFallbackEntry) {
    return MatrixEntryTranslation(matrices, kFallbackEntry);
  }
  return instance.position;
}

// The point of the instance the wave tests; false for an instance the wave passes over.
bool ReferencePoint(ThrownObjectParts& parts, Instance& instance, Vector3* out) {
  const uint32_t flags = instance.objectData != nullptr ? instance.objectData->flagWord : 0;
  if ((flags & kWaveBonePoint) != 0) {
    const std::span<const Matrix> matrices = parts.TransformMatrices(instance);
    if (matrices.size() <= kBonePointEntry) return false;  // too few matrices to hold that entry
    *out = MatrixEntryTranslation(matrices, kBonePointEntry);
    return true;
  }
  if ((flags & kWaveAimPoint) != 0) {
    if (!parts.AimPoint(instance, out)) *out = FallbackPoint(parts, instance);
    return true;
  }
  if ((flags & kWaveAimOrBody) != 0) {
    if (parts.AimPoint(instance, out)) return true;
    if (FindRigidbodyComponent(&instance) == nullptr && !parts.IsBlastTarget(instance)) return false;
    *out = FallbackPoint(parts, instance);
    return true;
  }
  return false;
}

// True when the local point lies between the curved front and the deepest reach, on an
// enabled slice.
bool InsideFront(const ShockWaveSweep& sweep, const Vector3& local, float depthMax) {
  const float h = sweep.width / 2.0f;
  if (!(std::fabs(local.z) < sweep.halfThickness) || !(std::fabs(local.x) < h)) return false;
  const float sliceWidth = sweep.width / static_cast<float>(sweep.sliceCount);
  // Clamped to the slices before the conversion (a NaN from an unbounded width counts as 0).
  const float at = std::floor((h + local.x) / sliceWidth);
  const int32_t last = sweep.sliceCount - 1;
  int32_t slice = 0;
  if (at >= static_cast<float>(last)) {
    slice = last;
  } else if (at > 0.0f) {
    slice = static_cast<int32_t>(at);
  }
  if (sweep.sliceEnables[slice] == 0) return false;
  const float x0 = static_cast<float>(slice) * sliceWidth - h;
  const float x1 = x0 + sliceWidth;
  const float k = sweep.curvature;
  const float curve = k * x0 * x0 + (k * x1 * x1 - k * x0 * x0) * ((local.x - x0) / sliceWidth);
  return curve < local.y && local.y < depthMax;
}

// Records the serial; false when it was already there.
bool RecordHit(const ShockWaveSweep& sweep, uint32_t serial) {
  uint32_t* list = sweep.hitList;
  const size_t size = static_cast<size_t>(sweep.hitListSize);
  if (std::find(list, list + size, serial) != list + size) return false;
  uint32_t* empty = std::find(list, list + size, 0u);
  if (empty == list + size) {  // full: the oldest goes
    std::memmove(list, list + 1, (size - 1) * sizeof(uint32_t));
    empty = list + size - 1;
  }
  *empty = serial;
  return true;
}

Vector3 FlatPush(Vector3 push) {
  push.z = 0.0f;
  if (push.IsNearZero()) return kFlatFallbackPush;
  push.Normalize();
  return push;
}

}  // namespace

bool SweepShockWave(const ShockWaveSweep& sweep) {
  if (!(sweep.damage > 0.0f)) return false;
  if (sweep.sliceCount <= 0 || sweep.sliceEnables == nullptr) return false;  // no slice width
  if (sweep.hitListSize <= 0 || sweep.hitList == nullptr) return false;      // nowhere to remember hits
  WaveFrame frame;
  if (!BuildFrame(sweep, &frame)) return false;
  const float h = sweep.width / 2.0f;
  const float k = sweep.curvature;
  const float initialHalf = sweep.initialWidth / 2.0f;
  const float depthMax = std::max(k * h * h, frame.travel + k * initialHalf * initialHalf);
  const float sliceWidth = sweep.width / static_cast<float>(sweep.sliceCount);
  const float bound = depthMax * depthMax + h * h + sweep.halfThickness * sweep.halfThickness;
  const Vector3 lift = MulVectorScalar(frame.thickness, sweep.heightOffset);
  const Vector3 centre = phys::Add(sweep.front, lift);
  const Vector3 back = phys::Add(sweep.start, lift);
  if (sweep.frontPoints != nullptr) {
    for (int32_t i = 0; i <= sweep.sliceCount; ++i) {
      const float x = -h + static_cast<float>(i) * sliceWidth;
      sweep.frontPoints[i] =
          phys::Add(phys::Add(sweep.front, MulVectorScalar(frame.lateral, x)), MulVectorScalar(frame.depth, k * x * x));
    }
  }
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  // The next instance is taken first: a blast hit may remove the one it hits.
  Instance* next = nullptr;
  for (Instance* walk = FirstUsedInstance(); walk != nullptr; walk = next) {
    next = NextUsedInstance(*walk);
    Instance& instance = *walk;
    if (&instance == sweep.wave) continue;
    const bool always = &instance == sweep.alwaysHit;
    Vector3 point;
    if (!ReferencePoint(parts, instance, &point)) {
      if (!always) continue;
      point = instance.position;
    }
    Vector3 push = frame.depth;  // the always-hit instance is pushed along the travel
    if (!always) {
      const Vector3 d = phys::Sub(point, centre);
      if (!(d.LengthSquared() < bound)) continue;
      const Vector3 local = {Dot3(d, frame.lateral), Dot3(d, frame.depth), Dot3(d, frame.thickness), 0.0f};
      if (!InsideFront(sweep, local, depthMax)) continue;
      push = phys::Sub(back, point);
      if (push.IsNearZero()) push = frame.depth;
    }
    if (!RecordHit(sweep, instance.birthSerial)) continue;
    parts.BlastHit({sweep.wave, &instance, point, FlatPush(push), sweep.damage, sweep.passOn});
  }
  return true;
}

}  // namespace zyn
