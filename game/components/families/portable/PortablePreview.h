#pragma once
// The throw trajectory preview: while a player aims a throw of a portable, the predicted path
// of the object drawn as a dotted arc whose colours scroll from the start colour to the end
// colour. Its state is the portable component's; every portable draws its own each frame.
//
//   zyn::ShowTrajectory(*component);           // the thrower starts aiming
//   zyn::DrawTrajectory(*component);           // each frame, from the portables' walk

#include <cstdint>

namespace zyn {

class PortableComponent;

/// Per-step gravity of the preview (and of thrown objects).
inline constexpr float kPreviewGravity = -0.9492f;

/// Sets the shown bit, clears the preview word and computes the path.
void ShowTrajectory(PortableComponent& portable);
/// Recomputes the start, velocity, gravity and segment count from the thrower.
void ComputeTrajectory(PortableComponent& portable);
/// Draws the shown preview (not for a thrower that is a remote replica).
void DrawTrajectory(PortableComponent& portable);

/// The scroll phase every preview shares, in [0, 1).
float& PreviewScrollPhase();
/// The colour of a segment at a phase: each channel of start lerped towards end, packed ARGB.
uint32_t PreviewColour(uint32_t startArgb, uint32_t endArgb, float phase);

}  // namespace zyn
