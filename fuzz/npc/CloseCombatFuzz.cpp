// A fuzzed NPC definition as the close-combat attacks meet it: the input is the section, its
// pointer words marked for the block, then 16 bytes that place the target and draw the melee
// moments. An input too short for a definition is replaced by the packer's output for one
// with a melee move table (moves with follow-ups), a heroic armour list and every attack
// block filled, before it is mutated. When the load check accepts it, an NPC is born from it
// beside a target: the melee band and move choice with follow-ups, the heroic armour test,
// and the preconditions of the charge, melee, seize, fly-by, heroic and jump attacks run over
// it, each with a scratch step to fill.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/LowBlock.h"
#include "fuzz/SampleMutation.h"
#include "fuzz/npc/MarkedNpcData.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/MeleeMoveChoice.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapKindTables.h"

namespace {

constexpr size_t kTailBytes = 16;
constexpr size_t kMaxSection = 1 << 16;
constexpr int32_t kAttackKinds[] = {GOAP::kActionAttackCharge, GOAP::kActionAttackMelee, GOAP::kActionAttackSeize,
                                    GOAP::kActionAttackFlyBy,  GOAP::kActionAttackHeroic, GOAP::kActionAttackJump};

constexpr const char* kSampleLines =
    "npc melee-combo-limit 3\n"
    "npc-melee-move 0 372 0 60 160 0 60 -45 45 0 180 1\n"
    "npc-melee-follow-up 0 374 60 160\n"
    "npc-melee-follow-up 1 375 50 120\n"
    "npc-melee-move 4 372 0 60 120 0 90 -45 45 30 170 0.5\n"
    "npc-heroic-armour 7 1\n"
    "npc-heroic-armour 8 2\n"
    "npc heroic-flags 0x20\n"
    "npc heroic-request 91\n"
    "npc heroic-band-max 400\n"
    "npc heroic-chance 0.5\n"
    "npc charge-request 41\n"
    "npc charge-band-min 50\n"
    "npc charge-band-max 400\n"
    "npc charge-max-angle 90\n"
    "npc fly-by-request 61\n"
    "npc fly-by-band-max 400\n"
    "npc jump-launch-request 71\n"
    "npc jump-flight-request 72\n"
    "npc jump-land-request 73\n"
    "npc jump-band-max 400\n"
    "npc seize-request 81\n"
    "npc seize-band-max 150\n"
    "npc seize-flags 0x20\n";

std::vector<uint8_t> Sample() {
  const packer::ByteLayout layout = PackMarkedNpcData(kSampleLines);
  std::vector<uint8_t> bytes = layout.bytes;
  bytes.resize(bytes.size() + kTailBytes, 0x20);
  return bytes;
}

void RunMelee(const NpcMeleeBlock& melee, const uint8_t* tail, uint64_t mask) {
  for (uint32_t i = 0; i < 4; ++i) {
    MeleeSituation s;
    s.rushing = (tail[i] & 1) != 0;
    s.flying = (tail[i] & 2) != 0;
    s.onRetryTime = (tail[i] & 4) != 0;
    s.targetInteraction = (tail[i] & 8) != 0;
    s.distance = static_cast<float>(tail[i + 4]) * 2.0f;
    s.facingDegrees = static_cast<float>(tail[i + 8] % 180);
    s.currentMove = static_cast<int8_t>(tail[i + 12]) % 4;
    s.followUpIndex = static_cast<int8_t>(tail[i]) % 3;
    (void)ComputeMeleeBand(melee, s, mask);
    const int32_t chosen = ChooseMeleeMove(melee, s, mask);
    if (chosen >= 0 && static_cast<uint32_t>(chosen) >= melee.meleeMoveCount) __builtin_trap();
    const NpcMeleeMove* moves = melee.meleeMoves.Get();
    if (chosen >= 0 && moves != nullptr) (void)FollowUpUsable(moves[chosen], s.followUpIndex, s.facingDegrees);
  }
}

void RunPreconditions(const NpcData& data, const uint8_t* tail) {
  const NpcFuzzPair pair = StartNpcFuzzWorld();
  if (pair.owner == nullptr || pair.other == nullptr) return;
  pair.other->position = {static_cast<float>(static_cast<int8_t>(tail[0])) * 4.0f,
                          static_cast<float>(static_cast<int8_t>(tail[1])) * 4.0f,
                          static_cast<float>(static_cast<int8_t>(tail[2])), 0.0f};
  NpcComponent* npc = CreateNpcComponentWith(pair.owner->handle.slotIndex, pair.owner->handle.uniqueId, &data, nullptr);
  if (npc == nullptr) return;
  npc->CheckArmour(data.heroicAttack.heroicArmourCount, data.heroicAttack.heroicArmourList.Get());
  npc->SetTarget(pair.other, true);
  npc->attack.meleeRetryTime = (tail[3] & 1) != 0 ? 0xFFFFFFFFu : 0u;
  AiControllerComponent controller;
  controller.npc = npc;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  agent->SetOwner(&controller);
  for (const int32_t kind : kAttackKinds) {
    GoapActionParams wanted{}, stepParams{};
    GOAP::AttackEffect& effect = GOAP::AttackEffectOf(wanted);
    effect.subject = pair.other->handle;
    effect.alternativeSubject = (tail[4] & 1) != 0 ? pair.owner->handle : pair.other->handle;
    effect.slot = static_cast<int8_t>(tail[5]) % 3;
    GoapPlanStep scratch{};
    agent->Candidates().scratchStep = &scratch;
    float cost = 1.0f;
    (void)GOAP::ActionKindTable[kind].precondition(*agent, wanted, stepParams, cost);
    agent->Candidates().scratchStep = nullptr;
  }
  controller.npc = nullptr;  // the controller on the stack does not own the NPC's death
  NpcComponentArray().Construct("NpcComponentArray");
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  static const std::vector<uint8_t> sample = Sample();
  return fuzz::MutateFromSample(sample, sizeof(NpcData) + kTailBytes, data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunOnCheckedNpcData(data, size, kTailBytes, kMaxSection, [](const NpcData& npcData, const uint8_t* tail) {
    uint64_t mask = 0;
    std::memcpy(&mask, tail + 8, sizeof mask);
    RunMelee(npcData.meleeAttack, tail, mask);
    RunPreconditions(npcData, tail);
  });
  return 0;
}
