#pragma once
// The natives of the trigger plane and trigger volume bases: flag switches, the volume's
// inside list and extents, and the tracking of action-graph nodes by instance type.
//
//   for (const zyn::BuiltNative& native : zyn::TriggerVolumeNatives()) ...

#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

std::span<const BuiltNative> TriggerPlaneNatives();
std::span<const BuiltNative> TriggerVolumeNatives();

}  // namespace zyn
