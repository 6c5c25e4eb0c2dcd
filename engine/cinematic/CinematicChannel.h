#pragma once
// One animated value of a cinematic and the run-length coding it arrives in. Each frame a
// channel either starts a run (a header word: low 28 bits its length, top 4 bits its flags,
// then a value), reads a value (a run whose flags are non-zero), or holds its value.
//
//   DecodeCinematicChannels(channels, count, reader);   // once per frame, channels in index order
//   float v = channel.Value(fraction, cut);              // between the last two decoded frames
//
// Transform groups (scale, Euler rotation, translation: 9 channels from a first channel)
// become matrices through CinematicTransform.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

class CinematicFrameReader;

struct CinematicChannel {
  static constexpr uint32_t kRunMask = 0x0FFFFFFFu;
  static constexpr uint32_t kFlagShift = 28;

  float previous = 0.0f;
  float next = 0.0f;
  uint32_t run = 0;    ///< frames left in the current run
  uint32_t flags = 0;  ///< non-zero: a new value every frame

  /// Reads this channel's part of a frame from any reader of words; false when the frame ends
  /// before it.
  template <typename Reader>
  bool Decode(Reader& reader);
  /// previous x (1 - fraction) + next x fraction; previous as it stands across a cut.
  float Value(float fraction, bool cut) const { return cut ? previous : previous * (1.0f - fraction) + next * fraction; }
  /// An angle the shortest way round, wrapped into [0, 2 pi).
  float Angle(float fraction, bool cut) const;
};

/// Reads every channel's part of a frame, in index order; false when the frame ends before
/// them (the channels before that point are decoded).
bool DecodeCinematicChannels(CinematicChannel* channels, size_t count, CinematicFrameReader& reader);

/// The scale, rotation and translation channels of a transform group as a matrix: the
/// rotation slerped between the two frames' quaternions (the previous angles as they stand
/// across a cut), columns scaled, translation set. `group` points at its first channel.
void CinematicTransform(const CinematicChannel* group, float fraction, bool cut, Matrix* out);

/// Channels in a transform group.
inline constexpr int32_t kTransformChannels = 9;

}  // namespace zyn
