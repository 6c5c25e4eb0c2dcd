#pragma once
// The portable block of an object's data (its "Portable" component definition): how the
// object is held, dropped, thrown and slid, and the throw data of its trajectory preview. A
// loaded record is read through ReadPortableData, which checks its size word and values
// before the component keeps a copy.
//
//   zyn::PortableData data;
//   if (zyn::ReadPortableData(bytes, &data, &why)) component->data = data;

#include <cstddef>
#include <cstdint>
#include <span>

namespace zyn {

/// The throw data of the trajectory preview.
struct PortableThrowData {
  /// direction modes: the camera's aim, or the thrower's facing.
  static constexpr int32_t kCameraAim = 0;

  float offset[3];          ///< start offset in the thrower's frame
  float minimumSpeed;
  float maximumSpeed;
  int32_t upwardPercent;    ///< upward share of the launch, 0..100
  int32_t directionMode;
  int32_t segmentCount;
  uint32_t startColour;     ///< ARGB
  uint32_t endColour;       ///< ARGB
  float scrollSpeed;
  float angleOffset;        ///< turns
};
static_assert(sizeof(PortableThrowData) == 48);

struct PortableData {
  static constexpr int16_t kNoGripSegment = -1;
  /// Bit of flags: the record carries throw data for the preview.
  static constexpr uint32_t kHasThrowData = 0x1;
  /// Bit of flags: leaving its holder marks the instance "mp_skip_synchronization".
  static constexpr uint32_t kSkipSynchronization = 0x2;

  uint32_t size;                 ///< bytes of the record, sizeof(PortableData) or more
  uint32_t flags;
  int16_t gripSegment;           ///< -1: none
  uint16_t attachBone;
  uint8_t placeByQuery;
  uint8_t takeAllowed;
  uint8_t dropAllowed;
  uint8_t unused;
  float holdTimeLimit;           ///< seconds
  float throwSpinScale;
  float slideAngle;              ///< degrees; 0 or less: the line's pitch
  float rockAmplitude;           ///< degrees
  float rockPeriod;              ///< seconds
  float collisionWindow;         ///< seconds
  float velocityInheritance;
  float maxHorizontalDropSpeed;  ///< 0 or less: none
  float upwardDropBoost;         ///< 0 or less: none
  float drag;                    ///< of the thrown object's flight, per step
  PortableThrowData throwData;
};
static_assert(sizeof(PortableData) == 104);
static_assert(offsetof(PortableData, throwData) == 56);

/// Copies a loaded record; false with a reason (and `out` untouched) when the bytes are shorter
/// than the record or than its size word, or a value is out of its range (a float that is not a number, a segment count above the
/// preview's most, an upward share outside 0..100).
bool ReadPortableData(std::span<const std::byte> bytes, PortableData* out, const char** why);

/// The most segments a preview draws.
inline constexpr int32_t kMaxPreviewSegments = 256;

}  // namespace zyn
