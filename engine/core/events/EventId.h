#pragma once
// The 32-bit id of a named event: the case-insensitive name hash chained over "event",
// ":" and the name. An empty or missing name gives the null id 0.
//
//   constexpr zyn::EventId kDoorOpened = zyn::MakeEventId("DoorOpened");

#include <cstdint>

#include "engine/core/hash/NameHash.h"

namespace zyn {

using EventId = uint32_t;

/// The id of an event name; 0 for an empty or null name.
constexpr EventId MakeEventId(const char* name) {
  return name == nullptr || *name == '\0' ? 0 : NameHash("event", name).Value();
}

}  // namespace zyn
