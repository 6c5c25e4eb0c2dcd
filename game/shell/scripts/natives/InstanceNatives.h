#pragma once
// The natives of the instance base ("instance"): identity, messages and events, flags of the
// instance's components, damage parts, instance variables, spawning, action-graph outputs
// and resets. Installed with the game's other natives.
//
//   for (const zyn::BuiltNative& native : zyn::InstanceNatives()) ...

#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/instances/NsInstance.h"  // BoundInstance

namespace zyn {

class Instance;

/// The built natives of "instance", by position.
std::span<const BuiltNative> InstanceNatives();
/// The natives of each part, gathered by InstanceNatives.
std::span<const BuiltNative> InstanceIdentityNatives();
std::span<const BuiltNative> InstancePartNatives();
std::span<const BuiltNative> InstanceVisibilityNatives();
std::span<const BuiltNative> InstanceServiceNatives();

}  // namespace zyn
