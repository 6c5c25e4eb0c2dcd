#pragma once
// The physics messages her activities leave for the bodies she touches (a push on what she
// stands on as she takes off, the push of her landing on a moving body): never applied
// straight to a body from a state-control handler, they wait in eight slots, each taken by
// the first message that finds it free.
//
//   player.QueuePhysicsMessage(zyn::PhysicsMessage::Init(zyn::PhysicsMessage::kImpulse, target,
//                                                        me, me, impulse, strength));

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

struct PhysicsMessage {
  /// The kind of a push on a body.
  static constexpr int32_t kImpulse = 4;

  int32_t kind = 0;
  InstanceHandle target = {0, 0};
  InstanceHandle source = {0, 0};
  InstanceHandle secondSource = {0, 0};
  Vector3 vector = {};
  float value = 0.0f;

  static PhysicsMessage Init(int32_t kind, InstanceHandle target, InstanceHandle source, InstanceHandle secondSource,
                             const Vector3& vector, float value) {
    return {kind, target, source, secondSource, vector, value};
  }
};

class PhysicsMessageQueue {
 public:
  static constexpr uint32_t kSlots = 8;

  /// Puts the message in the first free slot; false (dropped) when all eight are taken.
  bool Queue(const PhysicsMessage& message) {
    for (uint32_t i = 0; i < kSlots; ++i) {
      if (taken_[i]) continue;
      slots_[i] = message;
      taken_[i] = true;
      return true;
    }
    return false;
  }
  /// The message in slot `i`; null when the slot is free.
  const PhysicsMessage* At(uint32_t i) const { return i < kSlots && taken_[i] ? &slots_[i] : nullptr; }

 private:
  PhysicsMessage slots_[kSlots];
  bool taken_[kSlots] = {};
};

}  // namespace zyn
