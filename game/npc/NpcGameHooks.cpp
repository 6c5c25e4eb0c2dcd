#include "game/npc/NpcGameHooks.h"

namespace zyn {

namespace {
int32_t g_knownUnits = 0;
}

void NpcSensingFragment(Instance&, const void*) {}
void NpcSightFragment(Instance&, const void*) {}
void NpcActionFragment(Instance&, const void*) {}
void NpcHuntingFragment(Instance&, const void*) {}

void NpcOnUnitLoaded(StreamUnit&) { ++g_knownUnits; }
void NpcOnUnitUnloaded(StreamUnit&) { --g_knownUnits; }
void NpcOnUnitMoved(StreamUnit&) {}
int32_t NpcKnownUnitCount() { return g_knownUnits; }

namespace {
bool g_senseTableRegistered = false;  // main thread only
}  // namespace

void NpcRegisterGameFlowSenseTable(uint32_t, const void*) { g_senseTableRegistered = true; }

bool NpcGameFlowSenseTableRegistered() { return g_senseTableRegistered; }

}  // namespace zyn
