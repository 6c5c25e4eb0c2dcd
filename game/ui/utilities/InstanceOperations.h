#pragma once
// Small operations scripts and the HUD run on an instance: its destruction as a game object
// ends, and a shader parameter of the model it is drawn with.
//
//   zyn::DestroyInstance(crate);                              // told, shown, collision off, queued
//   zyn::SetInstanceModelParam(*lamp, 2, {1, 0.5f, 0, 1});

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The message an instance is sent as it is destroyed.
inline constexpr EventId kInstanceDestroyedMessage = 0xBAE0AB13u;

/// Sends the instance the destroyed message, shows its drawable when hidden, turns its
/// collision off (waking what touches it) and queues it for removal; nothing for null.
void DestroyInstance(Instance* instance);
/// Sets shader parameter `index` of the model the instance's drawable draws; false without a
/// drawable or a model.
bool SetInstanceModelParam(Instance& instance, uint32_t index, const Vector4& value);

}  // namespace zyn
