#pragma once
// The marks in a state control's work area that the timing, height and heading conditions
// measure from: a time and a height mark, the stamps some entries leave and the balance
// record the balance-beam code keeps. Zeroed with the work area; a stamp of 0 was never set.

#include <cstdint>

namespace zyn {

/// The balance-beam code's record: the beam's two headings, the balance angle (radians) and
/// the balance value.
struct BalanceRecord {
  float headings[2];
  float angle;
  float value;
};

struct ConditionMarks {
  float timeMark;              ///< running time (frames) entry 5 measures from
  float heightMark;            ///< the owner height entry 22 measures from
  uint32_t stamp346;           ///< play ms stamps of entries 346 and 347
  uint32_t stamp347;
  BalanceRecord balance;
};

}  // namespace zyn
