// A fuzzed NPC definition as the ranged attack meets it: the input is the section, its pointer
// words marked for the block, then 16 bytes that place the target and set the NPC's state. An
// input too short for a definition is replaced by the packer's output for one with firing
// stances, stance bands, ranges and threat tuning, before it is mutated. When the load check
// accepts it, an NPC is born from it beside a target: the stance choice in each mode and the
// pick itself, the shot solution with and without a look-at point, the threat rating, the
// flanking chance, the attack-position test of a flank point and the carried state run over
// it; a stance must name an entry of the table and a facing cosine lie in [-1, 1].
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/LowBlock.h"
#include "fuzz/SampleMutation.h"
#include "fuzz/npc/MarkedNpcData.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/ranged/FiringStance.h"
#include "game/npc/actions/ranged/RangedApproach.h"

namespace {

constexpr size_t kTailBytes = 16;
constexpr size_t kMaxSection = 1 << 16;

constexpr const char* kSampleLines =
    "npc flag-word 16777218\n"
    "npc min-range 300\n"
    "npc max-range 2000\n"
    "npc facing-tolerance 50\n"
    "npc target-facing-tolerance 10\n"
    "npc character-mode-scatter 2\n"
    "npc suppressed-stance-bonus 0.3\n"
    "npc flank-stance-bonus 0.2\n"
    "npc-firing-stance 1 100 0 0 -100 0 0 0 -100 0 0 100 0\n"
    "npc-firing-stance 3 150 0 0 -150 0 0 0 -150 0 0 150 0\n"
    "npc-stance-band 0 0 800 25 25 25 25\n"
    "npc-stance-band 1 0 5000 40 40 10 10\n"
    "npc threat-angle 45\n"
    "npc hit-threat-time 2\n"
    "npc unwatched-threat-chance 0.5\n"
    "npc threat-roll-min 1\n"
    "npc threat-roll-max 3\n"
    "npc reposition-distance 800\n"
    "npc flank-flags 1\n"
    "npc flank-min-distance 400\n"
    "npc flank-max-distance 1200\n"
    "npc flank-chance-near 0.5\n"
    "npc flank-chance-far 1\n"
    "npc ranged-approach-range 3000\n"
    "npc max-back-off 150\n";

std::vector<uint8_t> Sample() {
  const packer::ByteLayout layout = PackMarkedNpcData(kSampleLines);
  std::vector<uint8_t> bytes = layout.bytes;
  bytes.resize(bytes.size() + kTailBytes, 0x20);
  return bytes;
}

void RunRangedAttack(const NpcData& data, const uint8_t* tail) {
  const NpcFuzzPair pair = StartNpcFuzzWorld();
  if (pair.owner == nullptr || pair.other == nullptr) return;
  pair.other->position = {static_cast<float>(static_cast<int8_t>(tail[0])) * 20.0f,
                          static_cast<float>(static_cast<int8_t>(tail[1])) * 20.0f,
                          static_cast<float>(static_cast<int8_t>(tail[2])), 0.0f};
  NpcComponent* npc = CreateNpcComponentWith(pair.owner->handle.slotIndex, pair.owner->handle.uniqueId, &data, nullptr);
  if (npc == nullptr) return;
  npc->SetTarget(pair.other, true);
  npc->attackTarget = pair.other->handle;
  npc->suppressed = (tail[3] & 1) != 0;
  npc->assaultMode = (tail[3] & 2) != 0;
  npc->inCover = (tail[3] & 4) != 0;
  npc->scatter = {static_cast<float>(tail[4] % 16), static_cast<float>(tail[5] % 16),
                  static_cast<float>(static_cast<int8_t>(tail[6])), (tail[3] & 8) != 0};
  npc->missAngle = static_cast<float>(tail[7] % 8);
  const uint32_t stances = data.stanceCount * NpcFiringStance::kOffsets;
  for (const int32_t mode : {kStanceClear, kStanceWhileAiming, kStanceWhileWaiting}) {
    const int32_t chosen = npc->ChooseFiringStance(mode);
    const int32_t picked = PickFiringStance(*npc, pair.other->position, mode);
    for (const int32_t stance : {chosen, picked})
      if (stance < 0 || static_cast<uint32_t>(stance) > stances) __builtin_trap();
  }
  zyn::WeaponShotParams shot;
  shot.target = pair.other->handle;
  (void)npc->ComputeShot(nullptr, shot);
  npc->useLookAtPoint = true;
  npc->lookAtPoint = {static_cast<float>(static_cast<int8_t>(tail[8])) * 10.0f, 0.0f,
                      static_cast<float>(static_cast<int8_t>(tail[9])) * 10.0f, 0.0f};
  (void)npc->ComputeShot(nullptr, shot);
  for (const bool far : {false, true}) {
    const int32_t rating = npc->RateTargetThreat(pair.other, far, nullptr);
    if (rating < 0 || rating > 3) __builtin_trap();
  }
  (void)npc->WantsToFlank(pair.other);
  const float cosine = npc->GetFacingCosine(*pair.other);
  if (!(cosine >= -1.0001f && cosine <= 1.0001f)) __builtin_trap();
  npc->flankPoint = {static_cast<float>(static_cast<int8_t>(tail[10])) * 20.0f,
                     static_cast<float>(static_cast<int8_t>(tail[11])) * 20.0f, 0.0f, 0.0f};
  (void)IsAttackPosition(*npc, npc->flankPoint, *pair.other, (tail[3] & 16) != 0);
  (void)npc->IsCarriableBy(npc);
  npc->SetBeingCarried(true);
  npc->SetBeingCarried(false);
  NpcComponentArray().Construct("NpcComponentArray");
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  static const std::vector<uint8_t> sample = Sample();
  return fuzz::MutateFromSample(sample, sizeof(NpcData) + kTailBytes, data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunOnCheckedNpcData(data, size, kTailBytes, kMaxSection, RunRangedAttack);
  return 0;
}
