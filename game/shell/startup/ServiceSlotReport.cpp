/*
 * Walks the chain of service slots once, sorts their names into groups by state and by presence on
 * the allowed list, and turns the result into one log line. The review holds views of the names,
 * not copies, so the names must outlive it.
 */
#include "game/shell/startup/ServiceSlotReport.h"

#include <algorithm>

#include "engine/core/log/Log.h"

namespace zyn {
namespace {

bool OnAllowedList(std::span<const LeastDefaultSlot> allowed, std::string_view name) {
  return std::any_of(allowed.begin(), allowed.end(), [name](const LeastDefaultSlot& slot) { return slot.name == name; });
}

void AppendSlotNames(std::string* line, std::string_view heading, const std::vector<std::string_view>& names) {
  line->append(heading);
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) line->append(", ");
    line->append(names[i]);
  }
}

}  // namespace

ServiceSlotReview ReviewServiceSlots(const ServiceSlotEntry* first, std::span<const LeastDefaultSlot> allowed) {
  ServiceSlotReview review;
  // A listed name whose slot is not in the chain goes unreported.
  for (const ServiceSlotEntry* slot = first; slot != nullptr; slot = slot->Next()) {
    const bool listed = OnAllowedList(allowed, slot->Name());
    if (slot->OnLeastDefault()) {
      review.onLeast.push_back(slot->Name());
      // An unlisted slot stands in both lists: with A filled, B listed and C unlisted on least
      // defaults, filled is 1, onLeast is B, C and unlisted is C.
      if (!listed) review.unlisted.push_back(slot->Name());
    } else {
      ++review.filled;
      if (listed) review.listedFilled.push_back(slot->Name());
    }
  }
  // Sorting keeps the line independent of the order in which the slots are chained.
  std::sort(review.onLeast.begin(), review.onLeast.end());
  std::sort(review.unlisted.begin(), review.unlisted.end());
  std::sort(review.listedFilled.begin(), review.listedFilled.end());
  return review;
}

std::string FormatServiceSlotLine(const ServiceSlotReview& review) {
  std::string line = "Service slots: " + std::to_string(review.filled) + " filled by a real service; " +
                     std::to_string(review.onLeast.size()) + " on a least default";
  // The faults first: a long list of names may reach the end of the log's line.
  if (!review.unlisted.empty()) AppendSlotNames(&line, "; not on the least-default list: ", review.unlisted);
  if (!review.listedFilled.empty()) AppendSlotNames(&line, "; filled yet on the least-default list: ", review.listedFilled);
  if (!review.onLeast.empty()) AppendSlotNames(&line, "; on a least default: ", review.onLeast);
  return line;
}

void LogServiceSlots() {
  const std::string line = FormatServiceSlotLine(ReviewServiceSlots(FirstServiceSlot(), LeastDefaultSlots()));
  // Passed as an argument, so a percent sign in a name is not read as a format.
  Log("%s", line.c_str());
}

}  // namespace zyn
