#pragma once
// Where the instances an emitter hangs on are this update and how fast they move: the owner
// (its first bone, or itself) and the carrier or the owner's last bone, with the velocities
// new particles inherit; and the settle timer that parks an emitter whose owner stops being
// posed (its transform not rebuilt) for three frames.
//
//   zyn::UpdateAttachMotion(emitter, *emitter.definition, step);

namespace zyn {

struct EmitterDefinition;
struct EmitterInstance;

/// Frames an unposed owner may keep its emitter waiting before it parks.
inline constexpr float kSettleFrames = 3.0f;

/// Updates the attach points and velocities and the settle timer for a step of `step` frames.
void UpdateAttachMotion(EmitterInstance& emitter, const EmitterDefinition& definition, float step);

}  // namespace zyn
