#pragma once
// A pitch-keyed framing of a follow camera: at this pitch key, this distance, shoulder (or
// pivot) offset, look offsets, roll and field of view, each blended. The aim camera keeps
// three, the exploration camera three keys with cover values besides, both mixed by pitch.
//
//   set.Init();  set.Load(data.keys[1]);        // jumps to the data (angles to radians)
//   set.Retarget(data.keys[1], 0.5f, zyn::kBlendEaseInOut);
//   each frame: set.Advance(dt);

#include <cstdint>

#include "engine/camera/CameraBlends.h"
#include "engine/core/math/BlendedFloat.h"

namespace zyn {

struct FramingKeyData;

struct CameraFramingSet {
  BlendedFloat pitchKey;
  BlendedFloat distance;
  BlendedVector offset;
  BlendedFloat lookPitchOffset;
  BlendedFloat lookYawOffset;
  BlendedFloat roll;
  BlendedFloat fieldOfView;

  /// Settles every member (curve 0, progress 1, no blend) without touching its values.
  void Init();
  /// Every member jumps to the data's value (angles in radians, offset w 0).
  void Load(const FramingKeyData& data);
  /// Every member blends from its value to the data's over the time along the curve.
  void Retarget(const FramingKeyData& data, float time, int32_t curve);
  /// Every member's progress grows by its rate x dt, at most to 1.
  void Advance(float dt);
};

/// The weight of the first of a pair of neighbouring keys (a, b) at `fraction` along from b
/// to a: with equal keys the key on the pitch's side takes it all. Shared by both cameras.
float FramingPairFraction(float pitch, float keyA, float keyB);

}  // namespace zyn
