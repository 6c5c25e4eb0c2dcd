#pragma once
// The guard argument block of a wanted effect: the threat an ally is guarded against, the ally,
// and the point from which the guard stands between them. The guard-ally precondition and the
// guard step read it.

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"

struct GuardArguments {
  zyn::InstanceHandle threat = {0, 0};
  zyn::InstanceHandle ally = {0, 0};
  zyn::Vector3 guardPosition = {};
};
