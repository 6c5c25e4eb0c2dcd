#pragma once
// The player's last 30 positions, one taken each frame, with a lead and a scale that decay
// over the object data's times and pick how far back a read looks, the lagged position of
// one frame back and the game time at which the root last stood still.
//
//   history.Fill(instance.position);                  // at construction
//   const uint32_t span = PositionHistory::SpanOf(first, second);         // the object data's span
//   history.Step(instance.position, span, leadDecay, scaleDecay, rootMoved, now);   // once a frame
//   Vector3 past = history.PastPosition(span, 1.0f, 0.0f);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct PositionHistory {
  static constexpr uint32_t kSlots = 30;
  /// The farthest a read looks back, in slots.
  static constexpr uint32_t kMaxSpan = kSlots - 1;

  /// The slots a full read reaches back: the quotient of the object data's two span floats,
  /// truncated and held in [0, kMaxSpan]; a quotient that is not a finite number gives 0.
  static uint32_t SpanOf(float first, float second);
  /// Every slot holds the position.
  void Fill(const Vector3& position);
  /// The frame's step: the next slot takes the position, the pending lead is added and both
  /// lead and scale decay (a decay time t takes 1/(30 t) a frame; t <= 0 decays nothing);
  /// the lagged position is read with `span`; `rootStill` stamps the still time with `now`.
  void Step(const Vector3& position, uint32_t span, float leadDecaySeconds, float scaleDecaySeconds, bool rootStill,
            uint32_t now);
  /// The slot (span x clamp((lead + b) x scale x a, 0, 1)) frames back; span at most kMaxSpan.
  Vector3 PastPosition(uint32_t span, float a, float b) const;

  Vector3 slots[kSlots] = {};
  uint32_t index = 0;  ///< the slot written last (0 to 29)
  float lead = 0.0f;   ///< in [0, 1]
  float pendingLead = 0.0f;
  float scale = 1.0f;      ///< at least 1
  Vector3 lagged = {};     ///< the position one read of (1, 0) gives, taken each step
  uint32_t stillTime = 0;  ///< game time (ms) when the root last moved less than a unit
};

}  // namespace zyn
