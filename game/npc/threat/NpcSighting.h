#pragma once
// The sense memory's callback into the NPC that owns it (`sensedUser` is its NpcComponent):
// a new or upgraded perception reaches NpcComponent::OnSensed.
//
//   npc.senses.onSensed = &ReportNpcSensed;
//   npc.senses.sensedUser = &npc;

#include <cstdint>

namespace zyn {
class Instance;
}

void ReportNpcSensed(void* npc, zyn::Instance* sensed, zyn::Instance* owner, int32_t kind, int16_t subId, bool informed,
                     bool firstPerception);
