#pragma once
// An advertisement an object offers a character: its name, the priority that orders it
// against the others (lower first), the advertise types it answers and the goal of the
// "animgoaladvertise" channel it plays. The advertisement manager hands such records to the
// player's interaction entry list, whose entry value points at one.
//
//   const auto* entry = reinterpret_cast<const zyn::AdvertiseEntry*>(listEntry.value);
//   if (entry->Answers(type)) ...

#include <cstdint>

namespace zyn {

struct AdvertiseEntry {
  const char* name = nullptr;
  int32_t priority = 0;
  const uint32_t* types = nullptr;  ///< the advertise types it answers
  uint32_t typeCount = 0;
  uint32_t goalId = 0;              ///< the advertise animation goal

  /// True when the type list holds the type.
  bool Answers(uint32_t type) const {
    for (uint32_t i = 0; types != nullptr && i < typeCount; ++i)
      if (types[i] == type) return true;
    return false;
  }
};

}  // namespace zyn
