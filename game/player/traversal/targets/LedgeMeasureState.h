#pragma once
// What controller 0 keeps of the ledge measures between frames: the markup-end distances last
// published to her animation graph with the frame they were measured in, and the offset and
// direction the move look-ahead leaves for the ledge move. Zeroed with her activity record.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

struct LedgeMeasureState {
  float publishedLeft;      ///< "markup_distfromattachtoleftend" as last published
  float publishedRight;     ///< "markup_distfromattachtorightend" as last published
  uint32_t measuredFrame;   ///< the frame of the last end measurement
  uint8_t measured;         ///< set once a measurement was taken
  float lookAheadOffset;    ///< how far short of (or past) the move's limit she stands
  Vector3 lookAheadDirection;  ///< the move's direction along her markup; zero without one
};

/// Her ledge measures behind a state control; null without a player.
LedgeMeasureState* GetLedgeMeasures(const StateControl* ctx);

}  // namespace zyn
