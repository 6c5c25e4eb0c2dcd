#pragma once
// The station tool's game-side join approval: the host denies the first joins it is asked
// to approve, with an outcome of the tool's own, prints each denial with that outcome and
// approves every join after them.
//
//   station::JoinDenials::Install(1);  // the first join is denied, the others approved
//   ... station::JoinDenials::CountDenied()

#include <cstdint>

namespace station {

class JoinDenials {
 public:
  /// The outcome the host gives a join it denies: one of the game's own, which the kit
  /// passes on to the joiner as it stands.
  static constexpr uint32_t kDeniedOutcome = 0x8006F001u;

  /// Installs the approval hook (process-wide) that denies the next `count` joins.
  static void Install(uint32_t count);
  static uint32_t CountDenied();
};

}  // namespace station
