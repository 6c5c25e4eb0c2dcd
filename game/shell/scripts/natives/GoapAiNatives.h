#pragma once
// The natives of "goapaibase", the script side of one NPC's goal-driven AI: each finds the AI
// controller of the script object's instance (the NPC's component, instance and planner) and
// does nothing, or answers its neutral value, without one. Natives 44 to 71 read and write the
// AI's behaviour slots: -1 names the agent's current parameters, 0 and up the current plan's
// step records in order (GoapAiSlotNatives.cpp). Those that steer the NPC itself are in
// GoapAiSteeringNatives.cpp.
//
//   zyn::InstallBuiltNatives("NsGoapAiBase", GoapAiNatives());

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"

class AiControllerComponent;
class NpcComponent;
struct GoapActionParams;

/// The built natives of "goapaibase", by position.
std::span<const zyn::BuiltNative> GoapAiNatives();
/// The behaviour-slot natives (positions 44 to 71) among them.
std::span<const zyn::BuiltNative> GoapAiSlotNatives();
inline constexpr size_t kGoapAiSlotNativeCount = 28;
/// The natives among them that steer the NPC: its time stamps, first tracked target, keyed
/// value, movement profile, speed factors, weapon and held item, moves and control event.
std::span<const zyn::BuiltNative> GoapAiSteeringNatives();
inline constexpr size_t kGoapAiSteeringNativeCount = 16;

/// The AI controller behind a "goapaibase" native's receiver, or null.
AiControllerComponent* GoapAiOf(void* self);
/// The NPC of that AI controller, or null without one or without its instance.
NpcComponent* GoapAiNpcOf(void* self);
/// Behaviour slot `index` of the AI: -1 the agent's current parameters, 0 and up the current
/// plan's step records in order; null for any other index or without a plan.
GoapActionParams* GoapAiBehaviourSlot(AiControllerComponent& ai, int32_t index);
