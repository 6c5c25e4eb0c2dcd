#pragma once
// The camera-shake record as design data holds it (152 bytes): per axis an amplitude and
// whether consecutive targets alternate in sign, the spring and re-target timing of the
// position, rotation and field-of-view shakes, the envelope times and the repeat rule.
// Loaded data: ReadCameraShakeRecord checks it before anything reads it.
//
//   const zyn::CameraShakeRecord* shake = zyn::ReadCameraShakeRecord(data, size, &error);
//   if (shake == nullptr) LogError("camera shake %u: %s", id, error);

#include <cstddef>
#include <cstdint>

namespace zyn {

/// One shaken axis: its amplitude and whether its targets alternate in sign.
struct CameraShakeAxisRecord {
  float amplitude;      ///< world units, or degrees for rotations and the field of view
  uint8_t alternates;   ///< non-zero: a new target never has the previous one's sign
  uint8_t unused[3];
};
static_assert(sizeof(CameraShakeAxisRecord) == 8);

/// A shake's spring and how often it picks a new target.
struct CameraShakeSpringRecord {
  float stiffness;  ///< w: acceleration w^2 per unit of offset
  float damping;    ///< damping ratio
  float mass;       ///< 0 counts as 1
  float interval;   ///< seconds between new targets
  float jitter;     ///< the interval varies by up to jitter x 10 percent
};
static_assert(sizeof(CameraShakeSpringRecord) == 20);

struct CameraShakeRecord {
  /// repeatMode: how a start meets the same record already playing.
  static constexpr int32_t kRepeatNewSlot = 0;   ///< always a new slot
  static constexpr int32_t kRepeatIgnore = 1;    ///< ignored while it plays
  static constexpr int32_t kRepeatRestart = 2;   ///< the playing slot restarts
  static constexpr int32_t kRepeatGrow = 3;      ///< the playing slot's scale grows
  /// Stored orders of the axes.
  static constexpr int kPositionZ = 0, kPositionX = 1, kPositionY = 2;
  static constexpr int kRotationX = 0, kRotationZ = 1, kRotationY = 2;

  CameraShakeAxisRecord position[3];  ///< z, x, y
  CameraShakeSpringRecord positionSpring;
  uint8_t positionOneAxis;  ///< non-zero: one random axis changes per new target
  uint8_t unused0[3];
  CameraShakeAxisRecord rotation[3];  ///< about x, z, y
  CameraShakeSpringRecord rotationSpring;
  uint8_t rotationOneAxis;
  uint8_t unused1[3];
  CameraShakeAxisRecord fieldOfView;
  CameraShakeSpringRecord fieldOfViewSpring;
  float delay;           ///< before the fade-in, seconds
  float fadeIn;
  float hold;            ///< 0: until stopped
  float fadeOut;
  float realTimeWeight;  ///< 0 follows the game step, 1 the real step
  int32_t repeatMode;
  float repeatAmount;
};
static_assert(sizeof(CameraShakeRecord) == 152);
static_assert(offsetof(CameraShakeRecord, positionSpring) == 24 && offsetof(CameraShakeRecord, positionOneAxis) == 44);
static_assert(offsetof(CameraShakeRecord, rotation) == 48 && offsetof(CameraShakeRecord, rotationSpring) == 72);
static_assert(offsetof(CameraShakeRecord, rotationOneAxis) == 92 && offsetof(CameraShakeRecord, fieldOfView) == 96);
static_assert(offsetof(CameraShakeRecord, fieldOfViewSpring) == 104 && offsetof(CameraShakeRecord, delay) == 124);
static_assert(offsetof(CameraShakeRecord, realTimeWeight) == 140 && offsetof(CameraShakeRecord, repeatMode) == 144);
static_assert(offsetof(CameraShakeRecord, repeatAmount) == 148);

/// The record in `size` bytes of loaded data, or null with the reason in *error: too short,
/// misaligned, a repeat mode outside 0..3, or a number that is not finite.
const CameraShakeRecord* ReadCameraShakeRecord(const void* data, size_t size, const char** error);

}  // namespace zyn
