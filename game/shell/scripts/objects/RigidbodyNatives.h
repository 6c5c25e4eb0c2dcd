#pragma once
// The script's view of an object's physics body ("rigidbody"): one word naming the instance
// (a packed instance word, so a value whose instance has gone names nothing), resolved afresh
// on each call to its rigid-body component's body. Forces and impulses, sleep, mass and
// body parameters, pose, velocities and point conversions.
//
//   zyn::InstallBuiltNatives("NtRigidbody", RigidbodyNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {
class PhysicsBody;
}

/// The body the value names: null for an empty value, a gone instance, an instance without a
/// rigid-body component or a component without a body.
zyn::PhysicsBody* RigidbodyOf(const void* value);
/// Natives 0 to 46.
std::span<const zyn::BuiltNative> RigidbodyNatives();
