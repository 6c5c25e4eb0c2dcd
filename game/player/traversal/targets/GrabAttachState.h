#pragma once
// What entry 25's grab set-ups (GrabSetUps.h) keep in her activity record: whether the grab
// from the air faces the surface, whether the animation script may look ahead, the set-ups'
// done, transfer-started and busy marks, and controller 0's option flags they read. Zeroed
// with the record.
//
//   const zyn::GrabAttachState* grab = zyn::GetGrabAttachState(ctx);
//   if (grab != nullptr && grab->frontSide != 0) ...

#include <cstdint>

namespace zyn {

class StateControl;

struct GrabAttachState {
  /// Bit of `options`: a ledge hang keeps entry 132's margin from an open markup's ends.
  static constexpr uint32_t kOptionHangMargin = 1u << 2;

  uint8_t frontSide;        ///< the air attach grabs the surface's front
  uint8_t lookAhead;        ///< the animation script may look ahead for the next grab
  uint8_t done;             ///< cleared as an air attach begins
  uint8_t transferStarted;  ///< a corner transfer gave her its target
  uint32_t busy;            ///< cleared as the hang and corner set-ups end
  uint32_t options;         ///< controller 0's option flags
};

/// Her grab set-up record behind a state control; null without a player.
GrabAttachState* GetGrabAttachState(const StateControl* ctx);

}  // namespace zyn
