/*
 * Gathers running totals for the harbour in one global record and prints them on request.
 * UpdateHarbourScene processes the water contacts, adds their totals and then scans the instances
 * for new fire states; LogHarbourScene only reads the record. Nothing here resets the totals, so
 * they cover every update since the process started.
 */
#include "game/shell/level/HarbourScene.h"

#include <string>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "game/components/fire/GameFlammableState.h"
#include "game/components/water/WaterContacts.h"
#include "game/render/ropes/RopeDrawable.h"

namespace zyn {

namespace {

struct HarbourScene {
  uint32_t frames = 0;
  uint64_t contacts = 0;
  uint64_t flowSamples = 0;  ///< contacts that met a current's flow
  uint32_t mostFloated = 0;
  // Bits are only ever added: a brazier seen in states 0 and 3 leaves 0x9.
  uint32_t brazierStates = 0;  ///< bit n: fire state n was reached
  uint32_t crateStates = 0;
};

// Main thread only.
HarbourScene g_harbour;

// Polls once per update, so a state entered and left between two updates is not seen. The mask
// with 31 keeps the shift inside 32 bits, which makes a state word of 33 count as state 1.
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

// Turns the bits into text: 0x9 gives "0,3", and 0 gives "none".
std::string StateList(uint32_t states) {
  std::string list;
  for (uint32_t state = 0; state < 32; ++state) {
    if ((states & (1u << state)) == 0) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(state);
  }
  return list.empty() ? "none" : list;
}

}  // namespace

void UpdateHarbourScene() {
  const WaterContactTotals water = ProcessWaterContacts();
  ++g_harbour.frames;
  g_harbour.contacts += water.contacts;
  g_harbour.flowSamples += water.flowing;
  // Keeps the highest count of a single update, not a sum.
  if (water.floated > g_harbour.mostFloated) g_harbour.mostFloated = water.floated;
  NoteFireStates();
}

void LogHarbourScene() {
  // 90 contacts over 60 frames give 1.50; without any update the result is 0 instead of a division
  // by zero.
  const double perFrame = g_harbour.frames != 0 ? static_cast<double>(g_harbour.contacts) / g_harbour.frames : 0.0;
  Log("[Harbour] water contacts per frame %.2f over %u frames, bodies floated %u, flow samples %llu; fire states "
      "reached: brazier %s, wooden crate %s",
      perFrame, g_harbour.frames, g_harbour.mostFloated, static_cast<unsigned long long>(g_harbour.flowSamples), StateList(g_harbour.brazierStates).c_str(),
      StateList(g_harbour.crateStates).c_str());
  Log("[Harbour] rope and tether tubes drawn %llu", static_cast<unsigned long long>(RopeTubesDrawn()));
}

}  // namespace zyn
