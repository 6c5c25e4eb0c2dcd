#pragma once
// The stored description of a stick control frame (112 bytes, little-endian), as the player's
// object data holds an array of them (with the index of the default one) and animation
// targets carry their own: two framed directions with their pivots' offsets, the frame mode,
// the alternate pair used when the two directions look alike on screen, and the dead zone.
//
//   const zyn::StickFrameDesc* desc = zyn::DefaultStickFrame(player.data, &why);
//   player.stickInput->SetFrame(desc);   // null: the default frame

#include <cstddef>
#include <cstdint>

namespace zyn {

class PlayerRecordView;

/// A framed direction or offset: x, y, z and a padding word.
struct StickFrameVector {
  float x, y, z, pad;
};

struct StickFrameDesc {
  /// Frame modes: the world, framed directions seen from the camera, screen axes, no
  /// classification.
  static constexpr uint8_t kModeWorld = 0;
  static constexpr uint8_t kModeFramed = 1;
  static constexpr uint8_t kModeScreen = 2;
  static constexpr uint8_t kModeOff = 3;

  StickFrameVector axis1;  ///< normalised when applied
  StickFrameVector axis2;
  StickFrameVector offset1;  ///< added to the pivot of axis 1
  StickFrameVector offset2;
  uint8_t mode;
  uint8_t pivot1FromFrame;  ///< non-zero: the stick's frame pivot, else the camera's reference point
  uint8_t pivot2FromFrame;
  uint8_t pad67;
  float degeneracyDegrees;      ///< 0 or less: no alternate pair
  StickFrameVector alternate1;  ///< not normalised when applied
  StickFrameVector alternate2;
  float deadZone;  ///< a magnitude below it is no input
  uint8_t cameraUpCorrection;
  uint8_t pad109[3];
};
static_assert(sizeof(StickFrameDesc) == 112);
static_assert(offsetof(StickFrameDesc, axis2) == 16);
static_assert(offsetof(StickFrameDesc, offset1) == 32);
static_assert(offsetof(StickFrameDesc, offset2) == 48);
static_assert(offsetof(StickFrameDesc, mode) == 64);
static_assert(offsetof(StickFrameDesc, pivot1FromFrame) == 65);
static_assert(offsetof(StickFrameDesc, pivot2FromFrame) == 66);
static_assert(offsetof(StickFrameDesc, degeneracyDegrees) == 68);
static_assert(offsetof(StickFrameDesc, alternate1) == 72);
static_assert(offsetof(StickFrameDesc, alternate2) == 88);
static_assert(offsetof(StickFrameDesc, deadZone) == 104);
static_assert(offsetof(StickFrameDesc, cameraUpCorrection) == 108);

/// The default frame description of a player record, copied into `out`: false with why (the
/// record holds no array, its count is beyond the array's room, its default index is not
/// below the count, or the record's mode is not 0 to 3).
bool ReadDefaultStickFrame(const PlayerRecordView& data, StickFrameDesc* out, const char** why);

}  // namespace zyn
