#include "engine/cinematic/CinematicChannel.h"

#include <cmath>

#include "engine/cinematic/CinematicFrameReader.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

// Euler angles of channels 3-5 of a group, as one end of the interpolation.
Quaternion EndQuaternion(float x, float y, float z) {
  Quaternion q;
  q.FromEuler(Euler{x, y, z, kEulerOrderDefault});
  if (q.w < 0.0f) q = Quaternion{-q.x, -q.y, -q.z, -q.w};
  return q;
}

}  // namespace

template <typename Reader>
bool CinematicChannel::Decode(Reader& reader) {
  float value = next;
  if (run == 0) {
    uint32_t header = 0;
    if (!reader.ReadWord(&header) || !reader.ReadFloat(&value)) return false;
    run = header & kRunMask;
    flags = header >> kFlagShift;
  } else if (flags != 0) {
    if (!reader.ReadFloat(&value)) return false;
  }
  // A run of length 0 lasts this frame only, as a run of 1 does.
  if (run != 0) --run;
  previous = next;
  next = value;
  return true;
}

bool DecodeCinematicChannels(CinematicChannel* channels, size_t count, CinematicFrameReader& reader) {
  // A frame that does not wrap round the ring (nearly all) is read straight from its bytes.
  if (const uint8_t* start = reader.ContiguousRest(); start != nullptr) {
    CinematicSpanReader span(start, start + reader.Remaining());
    for (size_t i = 0; i < count; ++i) {
      if (!channels[i].Decode(span)) return false;
    }
    return reader.Skip(static_cast<uint32_t>(span.At() - start));
  }
  for (size_t i = 0; i < count; ++i) {
    if (!channels[i].Decode(reader)) return false;
  }
  return true;
}

float CinematicChannel::Angle(float fraction, bool cut) const {
  if (cut) return previous;
  float a = previous;
  float b = next;
  if (b - a > kPi) {
    a += kTwoPi;
  } else if (a - b > kPi) {
    b += kTwoPi;
  }
  // fmod, not repeated subtraction: a huge or infinite angle from the data must not spin.
  float v = std::fmod(a * (1.0f - fraction) + b * fraction, kTwoPi);
  if (v < 0.0f) v += kTwoPi;
  return v < kTwoPi ? v : 0.0f;
}

void CinematicTransform(const CinematicChannel* group, float fraction, bool cut, Matrix* out) {
  if (cut) {
    out->FromEuler(Euler{group[3].previous, group[4].previous, group[5].previous, kEulerOrderDefault});
  } else {
    const Quaternion from = EndQuaternion(group[3].previous, group[4].previous, group[5].previous);
    const Quaternion to = EndQuaternion(group[3].next, group[4].next, group[5].next);
    Quaternion q;
    QuaternionSlerp(&q, from, to, fraction);
    out->FromQuaternion(q);
  }
  out->ScaleColumns(group[0].Value(fraction, cut), group[1].Value(fraction, cut), group[2].Value(fraction, cut));
  out->m[3][0] = group[6].Value(fraction, cut);
  out->m[3][1] = group[7].Value(fraction, cut);
  out->m[3][2] = group[8].Value(fraction, cut);
  out->m[3][3] = 1.0f;
}

}  // namespace zyn
