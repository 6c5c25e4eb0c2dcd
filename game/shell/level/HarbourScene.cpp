#include "game/shell/level/HarbourScene.h"

#include <string>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/fx/spawn/SpawnEffect.h"
#include "engine/world/emitters/EffectSetRecord.h"
#include "game/components/fire/GameFlammableState.h"
#include "game/components/water/WaterContacts.h"
#include "game/render/ropes/RopeDrawable.h"

namespace zyn {

namespace {

/// The objects that start their emitters: the brazier, the beacon.
constexpr int kEffectOwners = 2;

struct HarbourScene {
  bool started[kEffectOwners] = {};
  uint32_t frames = 0;
  uint64_t contacts = 0;
  uint64_t flowSamples = 0;  ///< contacts that met a current's flow
  uint32_t mostFloated = 0;
  uint32_t brazierStates = 0;  ///< bit n: fire state n was reached
  uint32_t crateStates = 0;
};

// Main thread only.
HarbourScene g_harbour;

void NoteFireStates() {
  for (Instance& instance : UsedInstances()) {
    if (instance.objectData == nullptr) continue;
    const uint16_t id = instance.objectData->objectId;
    if (id != kBrazierObject && id != kWoodenCrateObject) continue;
    const GameFlammableState* fire = FindGameFlammableState(&instance);
    if (fire == nullptr) continue;
    (id == kBrazierObject ? g_harbour.brazierStates : g_harbour.crateStates) |= 1u << (fire->StateWord() & 31u);
  }
}

std::string StateList(uint32_t states) {
  std::string list;
  for (uint32_t state = 0; state < 32; ++state) {
    if ((states & (1u << state)) == 0) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(state);
  }
  return list.empty() ? "none" : list;
}

/// A particle emitter effect for every record of the instance's default effect set.
void StartEmitters(Instance& instance) {
  const EffectSetRecord* set = instance.objectData->defaultEffectSet;
  if (set == nullptr) return;
  for (uint16_t i = 0; i < set->emitterCount; ++i) {
    EffectReference reference;
    reference.kind = EffectReference::kParticleEmitter;
    reference.first = static_cast<int16_t>(i);
    if (SpawnEffect(&instance, instance.objectData, nullptr, reference, false, nullptr, 0, 0) == nullptr)
      Log("[Harbour] emitter %u of effect set %u was refused", i, set->dtpId);
  }
}

}  // namespace

void StartHarbourEffects() {
  if (g_harbour.started[0] && g_harbour.started[1]) return;
  for (Instance& instance : UsedInstances()) {
    if (instance.objectData == nullptr) continue;
    const uint16_t id = instance.objectData->objectId;
    const int owner = id == kBrazierObject ? 0 : (id == kBeaconObject ? 1 : -1);
    if (owner < 0 || g_harbour.started[owner]) continue;
    StartEmitters(instance);
    g_harbour.started[owner] = true;
  }
}

void ResetHarbourEffects() {
  for (bool& started : g_harbour.started) started = false;
}

void UpdateHarbourScene() {
  const WaterContactTotals water = ProcessWaterContacts();
  ++g_harbour.frames;
  g_harbour.contacts += water.contacts;
  g_harbour.flowSamples += water.flowing;
  if (water.floated > g_harbour.mostFloated) g_harbour.mostFloated = water.floated;
  NoteFireStates();
}

void LogHarbourScene() {
  const double perFrame = g_harbour.frames != 0 ? static_cast<double>(g_harbour.contacts) / g_harbour.frames : 0.0;
  Log("[Harbour] water contacts per frame %.2f over %u frames, bodies floated %u, flow samples %llu; fire states "
      "reached: brazier %s, wooden crate %s",
      perFrame, g_harbour.frames, g_harbour.mostFloated, static_cast<unsigned long long>(g_harbour.flowSamples), StateList(g_harbour.brazierStates).c_str(),
      StateList(g_harbour.crateStates).c_str());
  Log("[Harbour] rope and tether tubes drawn %llu", static_cast<unsigned long long>(RopeTubesDrawn()));
}

}  // namespace zyn
