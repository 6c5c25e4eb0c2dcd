// Starts the event system when constructed. A fixture declares one before its listener
// members: a listener registers with the manager as it is built, and members are built before
// the fixture's own constructor body runs.
#pragma once

#include "engine/core/events/EventSystem.h"

namespace test {

struct EventSystemUp {
  EventSystemUp() { zyn::InitEventSystem(); }
};

}  // namespace test
