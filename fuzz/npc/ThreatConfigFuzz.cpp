// A fuzzed threat configuration of an NPC definition: the 36-byte configuration block (states,
// probe rows and their counts) and the bytes after the definition that its references, rows,
// state chain and curves point into. A word of either with its top bit set becomes an address
// in (or a little past) the section, as its relocations would. The definition around them is
// the packer's; when the section's checks accept it, an NPC is born from it (taking its calmest
// state), hears "threatenNpc" stimuli of every form (from a source and from a point, with
// falloff, radius limit, source recording, elevation, factor flags, picky, level, floor and
// boost), is threatened directly and lives frames at each difficulty, its source moving
// nearer and away, so the states, their chain and the curves are walked. An input too short
// for the block is replaced by the packer's output for a four-state configuration with curves
// and probe rows before it is mutated.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "fuzz/LowBlock.h"
#include "fuzz/SampleMutation.h"
#include "fuzz/npc/MarkedNpcData.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcData.h"
#include "game/npc/senses/SenseSweeps.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "tests/support/SettableShell.h"
#include "tools/packer/objects/NpcDataWriter.h"

namespace {

constexpr size_t kMaxTail = 1 << 14;
constexpr size_t kConfigAt = offsetof(NpcData, threatConfig);
constexpr size_t kConfigSize = sizeof(NpcThreatConfig);
constexpr uint32_t kFrames = 24;
constexpr uint32_t kFrameMs = 33;
constexpr float kStep = 1.0f / 30.0f;
constexpr int32_t kDifficulties[] = {0, 1, 2};

// A definition with four states chained both ways, curves on each kind and two probe rows.
constexpr const char* kSampleLines =
    "npc alliance 2\n"
    "npc-threat-state carefree\n"
    "npc-threat up-threshold 10\nnpc-threat down-threshold 5\nnpc-threat memory 2\n"
    "npc-threat clamps 0 10 0 10\nnpc-threat stimulus-factors 2 3 0.5\nnpc-threat proximity-rate 30\n"
    "npc-threat distances 100 500\nnpc-threat receding-factor 0.5\nnpc-threat wound-threat 3\n"
    "npc-threat-curve proximity 0 1 1 0\n"
    "npc-threat-state alert\n"
    "npc-threat up-threshold 30\nnpc-threat down-threshold 8\nnpc-threat max-time 4\nnpc-threat chain 1\n"
    "npc-threat clamps 0 10 0 10\nnpc-threat-curve elevation 0 0 1 1\n"
    "npc-threat-state abouttopanic\n"
    "npc-threat up-threshold 60\nnpc-threat down-threshold 20\nnpc-threat up-delay 0.5\nnpc-threat senses-active 1\n"
    "npc-threat-curve vision 0 1 0.5 0.5 1 0\n"
    "npc-threat-state panicked\n"
    "npc-threat down-threshold 40\nnpc-threat min-time 1\nnpc-threat decay 3\n"
    "npc-threat-probe 1 20 3 0.5\n"
    "npc-threat-probe -2 10 1 1\n";

/// The definition every input is set in: the packer's, without a threat configuration.
const std::vector<uint8_t>& Head() {
  static const std::vector<uint8_t> head = [] {
    const packer::ByteLayout layout = PackMarkedNpcData("npc alliance 2\nnpc high-alert-seconds 4\n");
    return std::vector<uint8_t>(layout.bytes.begin(), layout.bytes.begin() + sizeof(NpcData));
  }();
  return head;
}

/// The sample input: the sample's configuration block, then everything after its definition.
std::vector<uint8_t> Sample() {
  const packer::ByteLayout layout = PackMarkedNpcData(kSampleLines);
  std::vector<uint8_t> input(layout.bytes.begin() + kConfigAt, layout.bytes.begin() + kConfigAt + kConfigSize);
  input.insert(input.end(), layout.bytes.begin() + sizeof(NpcData), layout.bytes.end());
  return input;
}

/// The stimuli of one frame: every flag combination the frame's number picks, at an amount
/// from the input.
ThreatStimulus FrameStimulus(uint32_t frame, zyn::Instance* source, const zyn::LinearCurve* curve, float amount) {
  ThreatStimulus s = {};
  s.position = {static_cast<float>(frame) * 40.0f, 120.0f, static_cast<float>(frame % 3) * 50.0f, 0.0f};
  s.source = frame % 2 == 0 ? source : nullptr;
  s.amount = amount;
  s.outerRadius = 600.0f;
  s.innerRadius = frame % 5 == 0 ? 600.0f : 150.0f;  // now and then a band of no width
  s.toLevel = frame % 7 == 0 ? 1 : 0;
  s.hasPosition = 1;
  s.radiusLimit = frame % 3 == 0 ? 1 : 0;
  s.distanceFalloff = frame % 4 != 0 ? 1 : 0;
  s.recordSource = 1;
  s.elevation = frame % 6 == 0 ? 1 : 0;
  for (uint32_t f = 0; f < 3; ++f) s.factorFlags[f] = ((frame >> f) & 1) != 0 ? 1 : 0;
  s.picky = frame % 8 == 0 ? 1 : 0;
  s.subtractFloor = frame % 9 == 0 ? 1 : 0;
  s.applyBoost = frame % 10 == 0 ? 1 : 0;
  s.falloffCurve = frame % 11 == 0 ? curve : nullptr;
  return s;
}

void LiveUnderThreat(const NpcData& data, float amount) {
  ::test::SettableShell clock{10000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock(zyn::ShellNeighbourSlot(), clock);
  const NpcFuzzPair pair = StartNpcFuzzWorld();
  zyn::Instance* owner = pair.owner;
  zyn::Instance* source = pair.other;
  if (owner != nullptr && source != nullptr) {
    source->position = {300.0f, 0.0f, 0.0f, 0.0f};
    for (const int32_t difficulty : kDifficulties) {
      zyn::PlayerProfileManager::GetCurrentProfile().SetDifficulty(difficulty);
      NpcComponent* npc = CreateNpcComponentWith(owner->handle.slotIndex, owner->handle.uniqueId, &data, nullptr);
      if (npc == nullptr) break;
      NpcThreat& threat = npc->threat;
      const zyn::LinearCurve* curve =
          threat.State() != nullptr ? threat.State()->proximityCurve.Get() : nullptr;
      for (uint32_t frame = 0; frame < kFrames; ++frame) {
        const ThreatStimulus s = FrameStimulus(frame, source, curve, amount * static_cast<float>(frame + 1));
        threat.OnThreatenNpc(s, frame % 3 == 0 ? source : nullptr);
        SendThreatStimulus(source, s);
        if (frame % 4 == 1) threat.AddThreatFrom(amount, *source, frame % 8 == 1, true, frame % 12 == 1);
        if (frame % 4 == 3) threat.AddThreatAt(-amount, source->position, false, false, false);
        threat.RecordSource(*source, frame % 2 == 0 ? 0.0f : 50.0f * static_cast<float>(frame));
        source->position.x += frame < kFrames / 2 ? -20.0f : 35.0f;
        clock.now += kFrameMs * (frame % 5 == 0 ? 30 : 1);
        UpdateAllNpcs(kStep);
        zyn::UpdateEventSystem(1.0f, 0.0f);
        zyn::Vector3 last;
        volatile float sink = threat.ProximityRate(static_cast<float>(frame) * 60.0f) +
                              threat.AdjustAmount(amount, true, true) +
                              (threat.PanicSource(&last) != nullptr ? 1.0f : 0.0f) + (threat.IsCarefree() ? 1.0f : 0.0f);
        (void)sink;
      }
      RemoveNpcComponent(*owner);
      zyn::UpdateEventSystem(1.0f, 0.0f);
    }
  }
  NpcComponentArray().RemoveAll();
  zyn::UpdateEventSystem(1.0f, 0.0f);
  zyn::UpdateEventSystem(1.0f, 0.0f);
  BattleConductor::Get().Reset();
  zyn::ConstructInstanceComponentTables();
  zyn::FreeAllInstances();
  zyn::PlayerProfileManager::GetCurrentProfile().SetDifficulty(1);
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  static const std::vector<uint8_t> sample = Sample();
  return fuzz::MutateFromSample(sample, kConfigSize, data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kConfigSize || size - kConfigSize > kMaxTail) return 0;
  const std::vector<uint8_t>& head = Head();
  const size_t tail = (size - kConfigSize) & ~size_t{3};
  std::vector<uint8_t> bytes(head);
  std::memcpy(bytes.data() + kConfigAt, data, kConfigSize);
  bytes.insert(bytes.end(), data + kConfigSize, data + kConfigSize + tail);
  const fuzz::LowBlock section(bytes.data(), bytes.size());
  section.RelocateMarkedWords(bytes.size(), kConfigAt, kConfigSize);
  section.RelocateMarkedWords(bytes.size(), sizeof(NpcData), tail);
  const auto& npcData = *reinterpret_cast<const NpcData*>(section.get());
  const char* why = nullptr;
  if (!CheckNpcData(&npcData, section.get(), bytes.size(), &why)) return 0;
  // The amount the stimuli carry: the input's last word as a float (any value, infinities too).
  float amount = 1.0f;
  if (tail >= sizeof amount) std::memcpy(&amount, data + kConfigSize + tail - sizeof amount, sizeof amount);
  LiveUnderThreat(npcData, amount);
  return 0;
}
