#pragma once
// The blend-to-target move: carries the player from a start to an end position and facing
// over the frames of her animation, either by the layer's frame (less the span of its
// channel's range) against its length (mode 0) or through up to four stage windows of the animations the move plays (mode 1). It lives in
// her activity record; entry 102 (or any caller) prepares or starts it and steps it each
// frame until the progress reaches 1.
//
//   zyn::BlendToTargetMove& move = zyn::GetActivityData(ctx)->blendToTarget;
//   move.SetInstance(ctx->owner);
//   move.Start(from, to, fromFacing, toFacing);
//   each frame: move.Step(false);             // finishes itself at progress 1
//   move.Finish();                             // one last step onto the end, then idle

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateAnimLayer;

/// One stage of the move: the animation it belongs to, the frame offset of its window and
/// the four frame marks m0 <= m1 <= m2 <= m3 (the move runs between m0 and m1 and between
/// m2 and m3).
struct BlendToTargetStage {
  uint8_t present;   ///< cleared by a reset and a finish
  int16_t animation;
  float offset;
  float marks[4];
};

struct BlendToTargetMove {
  static constexpr uint32_t kStages = 4;
  /// Progress modes: by the layer's frame, or through the stage windows.
  static constexpr int32_t kByFrame = 0, kByStages = 1;
  /// A blend value that was never set.
  static constexpr float kNoBlend = -1.0f;

  /// What a caller sets up before the move starts: Start then takes it in place of its own
  /// arguments.
  struct Prepared {
    Vector3 startPosition;
    Vector3 endPosition;
    Vector3 startDirection;
    Vector3 endDirection;
    float blend[2] = {kNoBlend, kNoBlend};
    int32_t rotationMode;
    int32_t positionMode;
  };

  /// Resets the record: nothing prepared (blend values -1), no owner, idle, modes 0, no stage.
  void Reset();
  /// Binds the move to an instance and its first animation layer; a null instance changes nothing.
  void SetInstance(Instance* instance);
  /// Starts the move from A to B facing along a, then b (the prepared set when there is one).
  void Start(const Vector3& a, const Vector3& b, const Vector3& facingA, const Vector3& facingB);
  /// Moves and turns the owner to the point of the move's progress; finishing puts her on the
  /// end. Reaching progress 1 finishes the move.
  void Step(bool finishing);
  /// One last step onto the end while active; then idle with the stages and the preparation cleared.
  void Finish();
  /// The move's progress by a mode: by frame (0), by the stage windows (1), 1 otherwise.
  float GetProgress(int32_t mode) const;

  BlendToTargetStage stages[kStages] = {};
  float totalLength = 0.0f;  ///< the frames the stage windows span together
  Prepared prepared;
  Vector3 startPosition = {};
  Vector3 endPosition = {};
  Quaternion startRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  Quaternion endRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  Instance* owner = nullptr;
  StateAnimLayer* layer = nullptr;
  float blend[2] = {kNoBlend, kNoBlend};
  uint8_t active = 0;
  uint8_t isPrepared = 0;
  int32_t positionMode = kByFrame;
  int32_t rotationMode = kByFrame;
};

/// The rotation that turns the player's forward axis (0, -1, 0) to face along the horizontal
/// part of a direction (alias Player::FacingRotation).
Quaternion FacingRotation(const Vector3& direction);

}  // namespace zyn
