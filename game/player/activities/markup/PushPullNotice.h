#pragma once
// The record of "evNotifyPushPull": a character pushes or pulls an instance. The message's
// payload is the record's address, valid while the message is delivered (its listeners hear
// it at once and copy what they keep). Her push activity sends it every frame of a push.
//
//   const zyn::PushPullNotice* notice = nullptr;
//   memcpy(&notice, msg->GetPayload(), sizeof notice);

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct PushPullNotice {
  /// The phases the graphs hear: the push or pull starts, holds and ends.
  static constexpr int32_t kFirstReportedPhase = 2;
  static constexpr int32_t kLastReportedPhase = 4;

  const Instance* character = nullptr;  ///< who pushes or pulls; null when nobody
  bool flag = false;
  Vector3 point = {};      ///< where the force acts
  Vector3 direction = {};  ///< the force's unit direction
  float magnitude = 0.0f;
  int32_t phase = 0;       ///< her push sends the push kind: 4, 3, 2, or 0 for none of them
};

/// The event the record goes with.
inline constexpr EventId kNotifyPushPull = MakeEventId("evNotifyPushPull");

}  // namespace zyn
