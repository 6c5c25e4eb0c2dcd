#pragma once
// Small operations scripts and the HUD run on an instance: its destruction as a game object
// ends, a shader parameter of the model it is drawn with, the point to aim at on it, and the
// end of a player's running interaction.
//
//   zyn::DestroyInstance(crate);                              // told, shown, collision off, queued
//   zyn::SetInstanceModelParam(*lamp, 2, {1, 0.5f, 0, 1});

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct PlayerInteractState;

/// The query an instance answers with its aim point, written into a TargetPointQuery record.
inline constexpr uint32_t kAimPointQuery = 231;
/// The record of the aim-point query: the point is written into `position`; the marker word
/// stays 0 (no marker: the instance's own aim point).
struct TargetPointQuery {
  Vector3 position;
  uint32_t markerId;
};
/// How far along its up row a player object's aim point lies above its root.
inline constexpr float kPlayerAimRise = 0.2f;

/// The message an instance is sent as it is destroyed.
inline constexpr EventId kInstanceDestroyedMessage = 0xBAE0AB13u;

/// Sends the instance the destroyed message, shows its drawable when hidden, turns its
/// collision off (waking what touches it) and queues it for removal; nothing for null.
void DestroyInstance(Instance* instance);
/// Sets shader parameter `index` of the model the instance's drawable draws; false without a
/// drawable or a model.
bool SetInstanceModelParam(Instance& instance, uint32_t index, const Vector4& value);
/// The point to aim at on the instance: for a player object its root segment's translation
/// plus 0.2 times the segment's third (up) row; for any other the answer of its aim-point
/// query; else (no answer, or no root segment) its position.
Vector3 GetInstanceTargetPoint(Instance& instance);
/// Ends the player's running interaction: clears the busy and suspended bytes and the
/// earliest time of her next one, keeping her inputs' slot states and her profile counters.
void ClearInteractionState(PlayerInteractState& state);

}  // namespace zyn
