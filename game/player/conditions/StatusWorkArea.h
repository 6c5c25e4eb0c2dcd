#pragma once
// The fields of a state control's work area that the player's status conditions read or
// keep. Activities of other families write the bytes and counters; zero means never set.

#include <cstdint>

namespace zyn {

struct StatusWorkArea {
  uint32_t condition150Stamp;  ///< play ms entry 150 last found the linked projectile lost
  uint8_t entry338Byte;        ///< kept by entry 338's activity
  uint8_t ledgePromptByte;     ///< set by entry 347's Update
  uint8_t wallCrawlByte;       ///< set by entry 79's Update, cleared by its Exit
  uint8_t workBytes[3];        ///< the work-area bytes 1, 2 and 3 (entries 158, 155 and 217)
  int32_t contactCounters[2];  ///< contact counters 1 and 2 (entries 204-207)
};

}  // namespace zyn
