#pragma once
// The player's eight timed effect attachments: an effect applied each frame from a source
// instance to a target at a point (kept in the target's animated frame when it has one),
// scaled by a vector, until its time runs out or either instance is gone.
//
//   zyn::TimedAttachment record;
//   record.Init(effect, target, source, point, vector, 2.0f);   // two seconds
//   player.timedAttachments.Add(record);
//   player.timedAttachments.Step(frameSeconds);                   // the player's frame

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct TimedAttachment {
  /// Sets the record going: the handles of target and source (zero for null), the point
  /// (kept local to the target's animated frame when it has one), the vector, and the time
  /// both remaining and at the start.
  void Init(uint32_t effect, Instance* target, Instance* source, const Vector3& at, const Vector3& scaled, float seconds);

  uint8_t active = 0;   ///< 0: free
  uint32_t effectId = 0;
  InstanceHandle target{0, 0};
  InstanceHandle source{0, 0};
  Vector3 point = {};   ///< world, or local to the target's animated frame
  uint8_t boneLocal = 0;
  Vector3 vector = {};  ///< scaled by the step's share and handed to the effect
  float remaining = 0.0f;  ///< seconds
  float startTime = 0.0f;  ///< seconds
};

class TimedAttachments {
 public:
  static constexpr uint32_t kCount = 8;

  /// Every record free, its handles zeroed.
  void Clear();
  /// Copies the record into the first free one; its index, or kCount (nothing stored) when
  /// all are taken.
  uint32_t Add(const TimedAttachment& record);
  /// One step of `seconds`: a record whose target or source is gone (or whose local point
  /// has no frame to return to) is freed; the others apply their effect with the vector
  /// scaled by the share of the step still theirs, and those the step outlasts are freed.
  void Step(float seconds);

  const TimedAttachment& At(uint32_t index) const { return records_[index]; }

 private:
  TimedAttachment records_[kCount];
};

}  // namespace zyn
