#pragma once
// A recorded input track: what a pad and the keyboard did, frame by frame, in a readable
// text that the packer stores as it is. One entry a line, blank lines and "#" comments
// ignored:
//
//   # WHEN   DEVICE  CONTROL  VALUE
//   0        pad     ly       1.0      # left stick fully forward from the first frame
//   2.5s     pad     a        1        # seconds are whole 30 Hz frames: frame 75
//   77       pad     a        0
//   90       key     space    1        # a key by its name (SDL's, any case), 1 down, 0 up
//   300      end                       # the track ends: nothing may follow
//
// WHEN is an in-game frame counted from the level's first frame, or seconds with "s".
// Pad controls: buttons a b x y lb rb back start ls rs up down left right (0 or 1), sticks
// lx ly rx ry (-1 to 1, right and up positive), triggers lt rt (0 to 1). Entries keep their
// order; their frames never go back. The one "end" line comes last.
//
//   zyn::InputTrack track;
//   zyn::InputTrackError error;
//   if (!zyn::ParseInputTrack(text, &track, &error)) Fail(error.line, error.reason);

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

/// Frames a second of a track's time.
inline constexpr uint32_t kInputTrackFramesPerSecond = 30;

/// The pad controls a track can set.
enum class TrackPadControl : uint8_t {
  kA, kB, kX, kY, kLeftShoulder, kRightShoulder, kBack, kStart, kLeftThumb, kRightThumb,
  kDpadUp, kDpadDown, kDpadLeft, kDpadRight,
  kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger,
};

struct InputTrackEntry {
  enum Device : uint8_t { kPad, kKey };
  uint32_t frame;   ///< the in-game frame the entry happens at
  Device device;
  uint8_t control;  ///< a TrackPadControl, or a key index (set-1 make code, E0 as bit 7)
  float value;      ///< a button or key: 0 or 1; a stick -1..1; a trigger 0..1
  uint32_t line;    ///< the line it was read from
};

struct InputTrack {
  std::vector<InputTrackEntry> entries;  ///< in track order, frames never going back
  uint32_t endFrame = 0;                 ///< the frame of the "end" line
};

/// Why a track was refused: its line (1-based; 0 for the whole text) and the reason.
struct InputTrackError {
  uint32_t line = 0;
  std::string reason;
};

/// Reads a whole track; false with the first fault in `error` (the track is then unchanged).
bool ParseInputTrack(const std::string& text, InputTrack* track, InputTrackError* error);

/// True for the controls that are buttons (values 0 or 1).
bool IsTrackPadButton(TrackPadControl control);

}  // namespace zyn
