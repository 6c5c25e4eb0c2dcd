#pragma once
// Which service slots the started game has filled: the one line the start-up logs, and the
// review behind it that compares the slots made so far with the list of slots allowed to
// stay on their least default.
//
//   zyn::LogServiceSlots();   // end of start-up: "Service slots: 180 filled by a real service; ..."

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/shell/startup/LeastDefaultSlots.h"

namespace zyn {

struct ServiceSlotReview {
  uint32_t filled = 0;                        ///< slots on a real service (installed or their own default)
  std::vector<std::string_view> onLeast;      ///< slots on a least default, by name
  std::vector<std::string_view> unlisted;     ///< on a least default yet not on the list: left unfilled by mistake
  std::vector<std::string_view> listedFilled; ///< on the list yet filled: the list must lose them
};

/// Reviews the slots from `first` on (see FirstServiceSlot) against `allowed`; names sorted.
ServiceSlotReview ReviewServiceSlots(const ServiceSlotEntry* first, std::span<const LeastDefaultSlot> allowed);

/// "Service slots: N filled by a real service; M on a least default", then, when the review
/// found any, "; not on the least-default list: ..." and "; filled yet on the least-default
/// list: ...", then "; on a least default: A, B ...".
std::string FormatServiceSlotLine(const ServiceSlotReview& review);

/// Logs the line for every slot made so far against LeastDefaultSlots().
void LogServiceSlots();

}  // namespace zyn
