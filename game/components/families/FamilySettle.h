#pragma once
// Keeping a family object on the ground after the physics step: a probe below it deep enough
// for the frame's fall (at least 160 units, more when its motion says it falls further), and
// its segment matrices carried along when the probe moved it.
//
//   record.lateUpdate = &zyn::SettleOnGroundAfterPhysics;   // families 5, 6, 30, 33, 35, 36, 42, 50

#include <cstdint>

namespace zyn {

class Instance;

/// The probe's flags: measure the displacement and send the ground messages (the families'
/// handlers decide what to do with them).
inline constexpr uint32_t kSettleProbeFlags = 3;
/// Surfaces whose slope value is below this are steep.
inline constexpr float kSettleSlopeLimit = 0.70703125f;
/// The least reach of the probe, up and down.
inline constexpr float kLeastSettleReach = 160.0f;
/// The predicted reach's lead above the motion's fall.
inline constexpr float kSettleMotionLead = 64.0f;
/// Probe result bit: a carrier ride, which moves the segment matrices itself.
inline constexpr uint32_t kSettleCarrierRide = 0x4;

/// The probe's reach for the instance this frame.
float SettleReach(Instance& instance);
/// Settles the instance unless its family state says not to, it has no transform or it is
/// attached to a parent.
void SettleOnGround(Instance& instance);
/// SettleOnGround as the family record's post-physics word.
void SettleOnGroundAfterPhysics(Instance* instance, void* frameTiming);

}  // namespace zyn
