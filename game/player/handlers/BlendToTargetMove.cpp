/*
 * Moves the owner by interpolating afresh on every step between the stored start and end poses,
 * and hands the player only the difference from where she stands now. SetInstance has to come
 * before Start: without an owner Start does nothing, and the layer bound there drives GetProgress.
 * Position and rotation can follow different progress modes, but the position's progress alone
 * ends the move. Finish then takes one last step at full progress and clears the stages and the
 * prepared set.
 */
#include "game/player/handlers/BlendToTargetMove.h"

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/input/StateControlOwner.h"

namespace zyn {

namespace blend_to_target {

/// The motion source the move books its steps under.
constexpr uint32_t kMoveSource = kSourceForces;

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), 0.0f};
}

// The frames a stage's two windows span.
float StageSpan(const BlendToTargetStage& s) { return (s.marks[1] - s.marks[0]) + (s.marks[3] - s.marks[2]); }

// How far into its windows a stage stands at frame h of its animation: the first window
// while h runs through it, all of it between the windows, the second after; before m0 or
// past m3 the whole stage counts.
float StageProgress(const BlendToTargetStage& s, float h) {
  // With marks 10, 20, 30, 50 the stage spans 30 frames: frame 25 counts 10, and frame 35 counts
  // 10 + 5 = 15.
  const float* m = s.marks;
  if (m[0] < h && h <= m[1]) return h - m[0];
  if (m[1] < h && h <= m[2]) return m[1] - m[0];
  if (m[2] < h && h <= m[3]) return (m[1] - m[0]) + (h - m[2]);
  return StageSpan(s);
}

}  // namespace blend_to_target

using namespace blend_to_target;

Quaternion FacingRotation(const Vector3& direction) {
  Quaternion q;
  q.FromEuler(Euler{0.0f, 0.0f, HeadingOf(direction), kEulerOrderDefault});
  return q;
}

// The parentheses value-initialise the temporary, so the prepared members without an initialiser
// become zero as well.
void BlendToTargetMove::Reset() { *this = BlendToTargetMove(); }

void BlendToTargetMove::SetInstance(Instance* instance) {
  if (instance == nullptr) return;
  owner = instance;
  layer = GetStateControlOwner().Layer(*instance, 0);
}

void BlendToTargetMove::Start(const Vector3& a, const Vector3& b, const Vector3& facingA, const Vector3& facingB) {
  if (owner == nullptr) return;
  // The prepared set also brings the progress modes; a start from the arguments keeps the modes
  // already in the record.
  if (isPrepared != 0) {
    blend[0] = prepared.blend[0];
    blend[1] = prepared.blend[1];
    startPosition = prepared.startPosition;
    endPosition = prepared.endPosition;
    positionMode = prepared.positionMode;
    rotationMode = prepared.rotationMode;
    startRotation = FacingRotation(prepared.startDirection);
    endRotation = FacingRotation(prepared.endDirection);
  } else {
    startPosition = a;
    endPosition = b;
    startRotation = FacingRotation(facingA);
    endRotation = FacingRotation(facingB);
  }
  active = 1;
}

void BlendToTargetMove::Step(bool finishing) {
  if (owner == nullptr || active == 0) return;
  Player* player = Player::Of(owner);
  if (player == nullptr) return;
  const float t1 = finishing ? 1.0f : GetProgress(positionMode);
  const float t2 = finishing ? 1.0f : GetProgress(rotationMode);
  const Vector3 p = Lerp(startPosition, endPosition, t1);
  const Vector3 d = {p.x - owner->position.x, p.y - owner->position.y, p.z - owner->position.z, 0.0f};
  player->AddSourceVector(d, kMoveSource);
  player->MoveBy(d, kMoveSource);
  Quaternion q;
  QuaternionSlerp(&q, startRotation, endRotation, t2);
  Matrix m;
  QuaternionToMatrix(&m, q);
  Euler angles;
  MatrixToEuler(&angles, m, kEulerOrderXYZr);
  const Euler& now = owner->rotation;
  player->RotateBy(Euler{angles.x - now.x, angles.y - now.y, angles.z - now.z, now.order}, kMoveSource);
  // The finishing test ends the recursion, since Finish calls Step(true) itself.
  if (!finishing && t1 >= 1.0f) Finish();
}

void BlendToTargetMove::Finish() {
  // The last step has to run before active is cleared, because Step returns at once on an idle
  // move.
  if (active != 0) Step(true);
  active = 0;
  for (BlendToTargetStage& s : stages) s.present = 0;
  isPrepared = 0;
}

float BlendToTargetMove::GetProgress(int32_t mode) const {
  if (layer == nullptr) return 1.0f;
  const float g = layer->CurrentFrame();
  if (mode == kByFrame) {
    float r0 = 0.0f, r1 = 0.0f;
    if (!layer->CurrentFrameRange(&r0, &r1)) r0 = r1 = 0.0f;
    // An animation without frames has nowhere to go: it counts as done.
    const float end = layer->Length();
    // Frame 30 of 40 with a channel range of 5 to 15 gives (30 - 10) / 40 = 0.5.
    return end > 0.0f ? (g - (r1 - r0)) / end : 1.0f;
  }
  if (mode != kByStages) return 1.0f;
  const int32_t current = layer->CurrentAnimIndex();
  float sum = 0.0f;
  bool matched = false;
  // Present stages ahead of the playing animation's count in full. With spans of 20 and 30 and a
  // total of 50, standing 15 frames into the second gives (20 + 15) / 50 = 0.7.
  for (const BlendToTargetStage& s : stages) {
    if (s.present == 0) {
      if (matched) break;
      continue;
    }
    if (s.animation == current) {
      matched = true;
      sum += StageProgress(s, g - s.offset);
    } else if (!matched) {
      sum += StageSpan(s);
    }
  }
  // When no stage holds the current animation the move counts as done, so the next Step finishes
  // it.
  if (!matched || totalLength <= 0.0f) return 1.0f;
  return sum / totalLength;
}

}  // namespace zyn
