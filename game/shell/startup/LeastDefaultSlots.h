#pragma once
// The service slots that may still run on their least default once the game has started,
// each with the subsystem that will fill it. When a subsystem lands and its start-up
// installs the real service, its slots leave this list: the start-up's slot line (and the
// program test that reads it) says when a slot on the list has been filled, or when a slot
// off the list is still on its least default.
//
//   for (const zyn::LeastDefaultSlot& slot : zyn::LeastDefaultSlots()) ...

#include <span>
#include <string_view>

namespace zyn {

struct LeastDefaultSlot {
  std::string_view name;      ///< the slot's interface, as ServiceSlotEntry::Name() gives it
  std::string_view filledBy;  ///< the subsystem whose start-up will install the real service
};

std::span<const LeastDefaultSlot> LeastDefaultSlots();

}  // namespace zyn
