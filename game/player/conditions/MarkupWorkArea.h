#pragma once
// The fields of a state control's work area that the player's markup conditions read, and
// the player's attach state they test. The markup contact activities write them; zero means
// never set.

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

struct MarkupWorkArea {
  uint32_t contactResultFlags;  ///< the low six bits kept by the markup contact activities
  float contactDistances[2];    ///< contact distances 1 and 2
  float distanceValue;          ///< entries 235 and 236 compare it while the valid byte is set
  uint8_t distanceValid;
  int32_t approachPhase;  ///< entry 54's: 0 none, 1 entered, 2 running
  int32_t previousApproachPhase;
  Matrix contactFrame;       ///< the frame of the contact point the markup contact builds
  uint8_t contactEvaluated;  ///< entry 126 as entry 60 found it: the pre-evaluation is done
  uint8_t contactClear;      ///< the last clearance sweep's answer
};

/// How the player is attached to her target markup.
struct PlayerAttachState {
  int32_t kind = 0;  ///< 0-12
  uint8_t flag = 0;
  int32_t wordA = 0;
  int32_t wordB = 0;
  float secondContactValue = 0.0f;  ///< her target record's second contact value
};

}  // namespace zyn
