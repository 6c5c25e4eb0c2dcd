#pragma once
// The ladder's controller-0 handlers and the step check beside them: entry 74's Exit snaps
// her onto the rung at her height, entry 9's Update turns the target markup's length into
// layer 0's blends, and the step check tells entry 50 whether she can climb a rung further.
//
//   zyn::Ladder_AlignToRung_Exit(ctx);                                   // entry 74 Exit
//   const uint32_t flags = zyn::Ladder::StepCheck(ctx, zyn::Ladder::kStepUp);

#include <cstdint>

namespace zyn {

class StateControl;

/// Entry 74 Exit: her rung at her height (not clamped: above the ladder she goes above its
/// top), the first-rung offset down it, centred between the rails and the stand-off out from
/// it; she moves there under motion source 1. Nothing without a target markup.
void Ladder_AlignToRung_Exit(StateControl* ctx);
/// Entry 9 Update: layer 0's first blend is the target markup's first segment length between
/// the two tuning lengths (0 to 1; 0 when they are equal), its second 1 for a markup whose
/// points follow its owner, else 0. Without a target markup nothing is written.
void Markup_LengthBlend_Update(StateControl* ctx);

namespace Ladder {

/// Move directions the step check answers, and its result flags.
inline constexpr int32_t kStepUp = 5, kStepDown = 6;
inline constexpr uint32_t kStepBlockedBelow = 1, kStepBlockedAbove = 2, kStepAtEnd = 4;

/// 0 for other directions; kStepAtEnd at the top rung going up or at the lowest usable rung
/// going down; a probe along her up axis (tuning length, forward offset and start height of
/// the direction) that hits something answers blocked instead and keeps the surface's normal
/// as her contact normal (alias Ladder_StepCheck). A zero probe length probes nothing.
uint32_t StepCheck(StateControl* ctx, int32_t direction);

}  // namespace Ladder
}  // namespace zyn
