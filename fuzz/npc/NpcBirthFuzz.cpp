// A fuzzed NPC definition (the "NpcComponent" definition of an object's section) and a fuzzed
// placement record of kind 1046, as an NPC's birth meets them. The input is a 32-bit length L,
// then the section, whose last L bytes are the placement record; each part lies in a low
// block of its own, and a word with its top bit set becomes an address in (or a little past)
// its block. The checks run on both; when they accept, an NPC is born from them and lives a
// few frames (updates, messages, deactivation, death) before its component is removed; the
// event step runs after each frame, so released payloads return to their pools as in a game.

#include <cstdint>
#include <cstring>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "fuzz/LowBlock.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcData.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;
constexpr uint32_t kFrames = 8;
constexpr float kStep = 1.0f / 30.0f;

void LiveAFewFrames(const NpcData& data, const NpcPlacementOverride* placement) {
  zyn::InitEventSystem();
  zyn::InitInstanceArray();
  zyn::ConstructInstanceComponentTables();
  NpcComponentArray().Construct("NpcComponentArray");
  BattleConductor::Get().Reset();
  zyn::Instance* owner = zyn::AllocateInstance();
  zyn::Instance* mate = zyn::AllocateInstance();
  if (owner != nullptr && mate != nullptr) {
    owner->uniqueId = 100;
    mate->uniqueId = 101;
    zyn::CreateObjectComponent(*owner);
    zyn::CreateObjectComponent(*mate);
    NpcComponent* npc = CreateNpcComponentWith(owner->handle.slotIndex, owner->handle.uniqueId, &data, placement);
    NpcComponent* other = CreateNpcComponentWith(mate->handle.slotIndex, mate->handle.uniqueId, &data, nullptr);
    if (npc != nullptr && other != nullptr) {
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
  LiveAFewFrames(npcData, placement);
  return 0;
}
