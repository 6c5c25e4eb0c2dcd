#pragma once
// A camera spline as a unit's data stores it: a chain of points with one tangent each,
// placed in the world by a matrix, and keys of the tracks (distance, offsets, field of view,
// yaw, pitch, roll, pull) that a spline camera samples along it. The unit's contents list
// its splines (`UnitContents::cameraSplines`); the unit check tests their counts, arrays and
// key kinds before the camera reads them.
//
//   const zyn::CameraSplineData& spline = contents->cameraSplines.Get()[i];
//   const zyn::CameraSplinePoint& first = spline.points.Get()[0];

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct StreamUnit;

/// A point of the chain and its tangent (w not used).
struct CameraSplinePoint {
  float position[4];
  float tangent[4];
};
static_assert(sizeof(CameraSplinePoint) == 32);

/// Track kinds of the keys.
inline constexpr uint32_t kCameraTrackDistance = 1;
inline constexpr uint32_t kCameraTrackFieldOfView = 2;  ///< degrees
inline constexpr uint32_t kCameraTrackOffset = 3;       ///< (value, 0, z)
inline constexpr uint32_t kCameraTrackYaw = 4;          ///< degrees
inline constexpr uint32_t kCameraTrackPitch = 5;        ///< degrees
inline constexpr uint32_t kCameraTrackRoll = 6;         ///< degrees
inline constexpr uint32_t kCameraTrackPull = 7;
/// The kinds a spline's keys may have: 1 to this.
inline constexpr uint32_t kCameraTrackKindLast = kCameraTrackPull;

/// Interpolations towards the next key (others are linear).
inline constexpr uint32_t kCameraKeyLinear = 0;
inline constexpr uint32_t kCameraKeyEaseIn = 1;
inline constexpr uint32_t kCameraKeyEaseOut = 2;
inline constexpr uint32_t kCameraKeyEaseInOut = 3;
inline constexpr uint32_t kCameraKeyCatmullRom = 5;

struct CameraSplineKey {
  float time;              ///< +0 the spline parameter 0..1 where it applies
  uint32_t kind;           ///< +4 its track
  float value;             ///< +8 the x of an offset
  float z;                 ///< +12 the z of an offset
  uint32_t interpolation;  ///< +16 towards the next key
};
static_assert(sizeof(CameraSplineKey) == 20);
static_assert(offsetof(CameraSplineKey, kind) == 4 && offsetof(CameraSplineKey, interpolation) == 16);

struct CameraSplineData {
  uint32_t pointCount;                ///< +0
  Ptr32<const CameraSplinePoint> points;  ///< +4
  Ptr32<StreamUnit> unit;             ///< +8 written when the spline is fetched; null: never moves
  uint32_t unused12;
  float placement[16];                ///< +16 row-vector matrix
  uint32_t keyCount;                  ///< +80
  Ptr32<const CameraSplineKey> keys;  ///< +84
  uint8_t unused88[8];
};
static_assert(sizeof(CameraSplineData) == 96);
static_assert(offsetof(CameraSplineData, unit) == 8 && offsetof(CameraSplineData, placement) == 16);
static_assert(offsetof(CameraSplineData, keyCount) == 80 && offsetof(CameraSplineData, keys) == 84);

}  // namespace zyn
