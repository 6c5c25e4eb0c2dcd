/*
 * Keeps one shared set of vectors. They are stored and copied out even when unusable, so callers
 * must check the returned flag, which is 0 until the first SetReferenceFrame.
 */
#include "game/shell/input/InputReferenceFrame.h"

namespace zyn::Input {
namespace {

struct ReferenceFrame {
  Vector3 vectors[3];
  uint8_t valid;
};

ReferenceFrame& Frame() {
  static ReferenceFrame frame = {};
  return frame;
}

// Length 1.04 passes (squared 1.0816), length 1.05 does not (1.1025).
bool Usable(const Vector3& v) {
  return !v.IsNearZero() && v.LengthSquared() < kReferenceFrameMaxLengthSquared;
}

}  // namespace

void SetReferenceFrame(const Vector3& first, const Vector3& second, const Vector3& third) {
  ReferenceFrame& frame = Frame();
  frame.vectors[0] = first;
  frame.vectors[1] = second;
  frame.vectors[2] = third;
  frame.valid = Usable(first) && Usable(second) ? 1 : 0;
}

uint8_t GetReferenceFrame(Vector3* first, Vector3* second, Vector3* third) {
  const ReferenceFrame& frame = Frame();
  *first = frame.vectors[0];
  *second = frame.vectors[1];
  *third = frame.vectors[2];
  return frame.valid;
}

}  // namespace zyn::Input
