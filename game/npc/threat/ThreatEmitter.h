#pragma once
// The threat an NPC in a threatening state (state entry 264) spreads around it: a
// "threatenNpc" stimulus on entering the state and again every period while it lasts. A
// calm NPC names itself the source, so its listeners remember it; a panicking one throws the
// threat ahead of itself toward what it fears.
//
//   {264, &npc_threat::EmitThreat_Enter, &npc_threat::EmitThreat_Enter, nullptr,
//    &npc_threat::EmitThreat_Update, nullptr, nullptr}

#include <cstdint>

namespace zyn {
class StateControl;
}

namespace npc_threat {

/// State entries the emitter reads.
inline constexpr int16_t kEntryPanicAmount = 308;
inline constexpr int16_t kEntryCalmAmount = 309;
inline constexpr int16_t kEntryOuterRadius = 313;
inline constexpr int16_t kEntryInnerRadius = 314;
inline constexpr int16_t kEntryPeriodFrames = 315;

/// Stores `time` as the last emission; sends the stimulus from the state control's owner when
/// the amount is above 0 and the radii add up to more than 0.
void EmitThreatenNpc(zyn::StateControl* ctx, bool aimAhead, float amount, float innerRadius, float outerRadius,
                     uint32_t time, bool recordSource);

/// Enter and Continue of entry 264: an emission now.
void EmitThreat_Enter(zyn::StateControl* ctx);
/// Update of entry 264: an emission at each whole period since the last, catching up one a
/// frame when it fell behind.
void EmitThreat_Update(zyn::StateControl* ctx);

}  // namespace npc_threat
