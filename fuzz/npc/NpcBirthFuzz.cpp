// A fuzzed NPC definition (the "NpcComponent" definition of an object's section) and a fuzzed
// placement record of kind 1046, as an NPC's birth meets them. The input is a 32-bit length L,
// then the section, whose last L bytes are the placement record; each part lies in a low
// block of its own, and a word with its top bit set becomes an address in (or a little past)
// its block. The checks run on both; when they accept, an NPC is born from them and lives a
// few frames (updates, messages, deactivation, death) before its component is removed; the
// event step runs after each frame, so released payloads return to their pools as in a game.
// The NPC also runs its data's state-control definition, chooses and applies its movement
// profiles through the speed mode, and searches a cover point with the sight check, which
// reads its cover poses. An input too short for a definition is replaced by the packer's
// output for a definition with profiles, variable conditions, cover poses and a state
// control (pointer words marked for the block) before it is mutated. The NPC's senses then
// run over the data's sense shapes, reaction list and muzzle tables: sensings of every kind,
// the sweeps, sight and fire-line tests (one shot from a weapon marker naming the data's
// attachment), noticing and the observation queries.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "fuzz/LowBlock.h"
#include "fuzz/SampleMutation.h"
#include "fuzz/npc/MarkedNpcData.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcData.h"
#include "game/npc/cover/CoverQuery.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSweeps.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tools/packer/objects/NpcDataWriter.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;
constexpr uint32_t kFrames = 8;
constexpr float kStep = 1.0f / 30.0f;
constexpr int32_t kRequests[] = {363, 372, 374, 375};

// A cover point by the NPC, with a descriptor and pose type 1.
constexpr const char* kCoverLines = "cover 100 0 0 2\ncover-kind 2 -1 0 180 0 1 0 0 1\n";

// The NPC's own work on its data beyond birth: its state control over the data's definition,
// its movement profiles through the speed mode and a cover search with the sight check.
void RunDataSteps(NpcComponent& npc, zyn::Instance& mate, const uint8_t* section, size_t size) {
  npc.ReleaseStateControl();
  npc.stateControl = std::make_unique<NpcStateControl>(*npc.instance,
                                                       zyn::StateControlSection{section, static_cast<uint32_t>(size)});
  npc.stateControl->Start();
  for (const int32_t id : kRequests) npc.RequestTransition(id);
  npc.stateControl->Update();
  npc.hasMover = true;
  npc.moverRunning = true;
  npc.SetSpeedMode(false, false);
  npc.SetSpeedMode(true, false);
  npc.ChooseMovementProfile(true);
  npc.ApplyMovementProfile(false);
  npc.Goto({50.0f, 0.0f, 0.0f, 0.0f}, false, true, -1.0f, -1.0f, nullptr);
  test::AiUnit unit(30, kCoverLines);  // loaded for this run only
  unit.Load(3);
  zyn::RegisterUnitAiData({unit.unitId, &unit.Ai(), unit.slot, {}});
  CoverQuery query;
  query.Setup(npc.instance, &mate, 0.0f, 1000.0f, 0, 0.0f, 0.0f);
  query.checkSight = 1;
  query.kind = CoverQuery::kPreferFlank;
  if (zyn::CoverPoint* point = query.Find()) npc.EnterCover({query.resultRef[0], query.resultRef[1]});
  npc.CheckCover(true);
  npc.LeaveCover(true);
  zyn::ClearLoadedAiData();
  npc.ReleaseStateControl();
}

// The writer's sample: a definition with the lists the data steps read, its pointer words
// marked as the input's relocations.
std::vector<uint8_t> Sample() {
  const char* lines =
      "npc alliance 2\nnpc walk-speed 160\nnpc run-speed 420\nnpc flank-angle 20\nnpc flank-factor 6\n"
      "npc-profile 10 1 2 1 2 2 2 2 2 2 0 0 0 800 0 0 0 0 0 0 0 0 300 0 0 0 0\n"
      "npc-profile-variable 3 1\n"
      "npc-profile 5 2 2 2 2 2 2 2 2 2 0 0 0 0 0 0 0 0 0 0 120 0 0 0 0 0 0\n"
      "npc-cover-pose stand 0 1 0 0 160 0\n"
      "npc-cover-pose crouch 1 1 0 0 90 0 10 0 90 0\n"
      "npc-sense-shape 1500 120 30 30 0 0\n"
      "npc-sense-shape 600 300 45 45 1 1\n"
      "npc-reactions 3 7 -2\n"
      "npc-armour 1 2\n"
      "npc-muzzle barrel 1 2 0 10 0 5 10 0\n"
      "npc body-radius 20\nnpc character-radius 20\nnpc proximity-radius 300\nnpc observe-flags 2\n"
      "npc-control definition default=0\n"
      "npc-control state name=idle\n"
      "npc-control   entries 3\n"
      "npc-control   events 0\n"
      "npc-control   value 259 bool 1\n"
      "npc-control state name=turning\n"
      "npc-control   entries 3 215\n"
      "npc-control   transitions 1\n"
      "npc-control transition target=1\n"
      "npc-control   condition entry=31 operand=372\n"
      "npc-control transition target=0\n"
      "npc-control   condition entry=3 operand=2\n"
      "npc-control event key=0x2394C6DB listen=0 result=0 candidates=0\n";
  const packer::ByteLayout layout = PackMarkedNpcData(lines);
  std::vector<uint8_t> input(sizeof(uint32_t), 0);
  input.insert(input.end(), layout.bytes.begin(), layout.bytes.end());
  return input;
}

// The senses over the data's lists: sensings, sweeps, sight and fire lines, noticing.
void RunSenseSteps(NpcComponent& npc, zyn::Instance& mate) {
  SenSys::SenseSystem& senses = npc.senses;
  const zyn::Vector3 spot = {0.0f, -300.0f, 0.0f, 0.0f};
  for (int32_t kind = 0; kind <= SenSys::kSenseEveryKind; ++kind) {
    senses.Sense(&mate, kind, 2.0f, nullptr, kind, kind % 2 == 0, kind == 3, static_cast<int16_t>(kind));
    senses.Sense(nullptr, SenSys::kSenseHeard, 1.0f, &spot, 0, false, false, static_cast<int16_t>(kind + 3));
  }
  senses.SweepNearby(SenSys::kSenseEveryKind);
  senses.SweepRegistered(SenSys::kSenseEveryKind);
  senses.UpdateBounds();
  senses.CanSee(&mate, nullptr, 10.0f);
  senses.HasFlaggedEntry(SenSys::kSenseAnyKind, 0);
  static const MuzzleAttachment kBarrel = {"barrel", {1, 2}};
  static const MuzzleMarkerDefinition kWeapon = {{0.0f, 5.0f, 0.0f, 0.0f}, &kBarrel, 1};
  MuzzleMarker muzzle;
  muzzle.world.SetIdentity();
  muzzle.definition = &kWeapon;
  for (uint32_t flags = 0; flags <= NpcSightQuery::kOptionBits; flags += 7) {
    NpcSightQuery query;
    query.Init(npc.instance, &mate);
    query.flags |= static_cast<uint8_t>(flags);
    query.targetPoint = spot;
    query.muzzleMarker = flags % 2 == 0 ? &muzzle : nullptr;
    query.muzzleIndex = static_cast<int32_t>(flags % 5) - 1;
    zyn::Vector3 end;
    query.Test(&end);
  }
  zyn::Vector3 at;
  npc.FindFriendlyInLineOfFire(&mate, &muzzle, 0.5f, &at, true, 100.0f, 250.0f, nullptr);
  IsSegmentClearOfCharacters(npc.instance, *npc.instance, spot);
  npc.CanSense(spot, 0.0f, 0.0f, &mate, true, 5);
  npc.IsFriendHidden(&mate, mate.position);
  NpcComponent::IsObservedByGroup(npc.instance, 0);
  npc.ReactsToStimulus(7);
  npc.RememberInstance(&mate, -1.0f);
  npc.GetTargetInfo(mate);
  senses.ExpireEntries();
}

void LiveAFewFrames(const NpcData& data, const NpcPlacementOverride* placement, const uint8_t* section,
                    size_t sectionSize) {
  const NpcFuzzPair pair = StartNpcFuzzWorld();
  zyn::Instance* owner = pair.owner;
  zyn::Instance* mate = pair.other;
  if (owner != nullptr && mate != nullptr) {
    NpcComponent* npc = CreateNpcComponentWith(owner->handle.slotIndex, owner->handle.uniqueId, &data, placement);
    NpcComponent* other = CreateNpcComponentWith(mate->handle.slotIndex, mate->handle.uniqueId, &data, nullptr);
    if (npc != nullptr && other != nullptr) {
      RunDataSteps(*npc, *mate, section, sectionSize);
      RunSenseSteps(*npc, *mate);
      npc->SetTarget(mate);
      npc->NoteDamage(mate, 5.0f, 1, false);
      for (uint32_t frame = 0; frame < kFrames; ++frame) {
        UpdateAllNpcs(kStep);
        zyn::UpdateEventSystem(1.0f, 0.0f);  // released payloads go back to their pools a frame on
      }
      npc->HandleMessage(zyn::MakeEventId("evActionDeactivate"), nullptr);
      npc->despawnRequested = true;
      UpdateAllNpcs(kStep);
      other->HandleMessage(zyn::MakeEventId("evActionDie"), nullptr);
      other->Die(NpcComponent::kDieKilled);
      zyn::Vector3 motion = {};
      other->EstimateVelocity(1.0f, &motion);
      volatile float sink = motion.x + other->GetWalkSpeed() + other->GetRunSpeed();
      (void)sink;
    }
  }
  NpcComponentArray().RemoveAll();
  zyn::UpdateEventSystem(1.0f, 0.0f);
  zyn::UpdateEventSystem(1.0f, 0.0f);
  BattleConductor::Get().Reset();
  zyn::ConstructInstanceComponentTables();
  zyn::FreeAllInstances();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  static const std::vector<uint8_t> sample = Sample();
  return fuzz::MutateFromSample(sample, sizeof(uint32_t) + sizeof(NpcData), data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(uint32_t) || size > kMaxSection) return 0;
  uint32_t placementSize = 0;
  std::memcpy(&placementSize, data, sizeof placementSize);
  const size_t rest = size - sizeof placementSize;
  placementSize = placementSize <= rest ? placementSize & ~3u : 0;
  const size_t sectionSize = (rest - placementSize) & ~size_t{3};
  if (sectionSize < sizeof(NpcData)) return 0;
  const uint8_t* sectionBytes = data + sizeof placementSize;
  const fuzz::LowBlock section(sectionBytes, sectionSize);
  section.RelocateMarkedWords(sectionSize);
  const auto& npcData = *reinterpret_cast<const NpcData*>(section.get());
  const char* why = nullptr;
  if (!CheckNpcData(&npcData, section.get(), sectionSize, &why)) return 0;

  const NpcPlacementOverride* placement = nullptr;
  const fuzz::LowBlock unit(sectionBytes + (rest - placementSize), placementSize);
  if (placementSize >= sizeof(NpcPlacementOverride)) {
    unit.RelocateMarkedWords(placementSize);
    const uint32_t kind = kNpcPlacementOverrideKind;
    std::memcpy(unit.get(), &kind, sizeof kind);
    placement = AsNpcPlacementOverride(unit.get());
    if (!CheckNpcPlacementOverride(placement, unit.get(), placementSize, &why)) return 0;
  }
  LiveAFewFrames(npcData, placement, section.get(), sectionSize);
  return 0;
}
