// A fuzzed NPC definition as the ranged attack meets it: the input is the section, its pointer
// words marked for the block, then 16 bytes that place the target and set the NPC's state. An
// input too short for a definition is replaced by the packer's output for one with firing
// stances, stance bands, ranges and threat tuning, before it is mutated. When the load check
// accepts it, an NPC is born from it beside a target: the stance choice in each mode and the
// pick itself, the shot solution with and without a look-at point, the threat rating, the
// flanking chance, the attack-position test of a flank point and the carried state run over
// it; a stance must name an entry of the table and a facing cosine lie in [-1, 1]. The last
// four tail bytes make a throwable source beside it, packed by the packer's writer with its
// flags, ids and a count word of their own: the interact data's load check must refuse a list
// that leaves the block, and what it accepts is searched, chosen for a toss, waited on as a
// used object and asked of the battle conductor.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/LowBlock.h"
#include "fuzz/SampleMutation.h"
#include "fuzz/npc/MarkedNpcData.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/ranged/FiringStance.h"
#include "game/npc/actions/ranged/RangedApproach.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/items/InteractBlockWriter.h"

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
    "npc max-back-off 150\n"
    "npc toss-min-range 100\n"
    "npc toss-search-range 3000\n"
    "npc toss-near-range 400\n"
    "npc toss-object-min-distance 20\n";

std::vector<uint8_t> Sample() {
  const packer::ByteLayout layout = PackMarkedNpcData(kSampleLines);
  std::vector<uint8_t> bytes = layout.bytes;
  bytes.resize(bytes.size() + kTailBytes, 0x20);
  return bytes;
}

// The planner's domain: one ranged attack row, so the NPC looks for throwable sources.
const GoapActionRow kRangedRow[] = {{nullptr, 0, nullptr, GOAP::kActionAttackToss, nullptr, 0, 0, 0}};
const GoapAgentDefinition kRangedDomain = {{}, 1, kRangedRow, 0, nullptr, nullptr, nullptr};
const uint16_t kThrowableIds[] = {88, 89, 90};
constexpr size_t kSourceTail = 12;

/// The source of the tail's bytes 12 to 15 (flags, id count, count word, place) beside the NPC.
void RunThrowableSource(NpcComponent& npc, zyn::Instance& target, const uint8_t* tail) {
  const uint8_t* t = tail + kSourceTail;
  packer::InteractBlockContents contents;
  packer::InteractionContents interaction;
  interaction.id = zyn::kThrowableSourceInteractionId;
  interaction.throwableSource = packer::ThrowableSourceContents{
      .sourceFlags = t[0], .throwables = {kThrowableIds, kThrowableIds + t[1] % 4}};
  contents.interactions = {interaction};
  packer::ByteLayout layout;
  const uint32_t at = packer::AppendInteractBlock(layout, contents);
  const ::test::LowPlacedLayout placed(layout);
  const auto* block = placed.As<const zyn::InteractBlock>(at);
  auto& source = const_cast<zyn::ThrowableSourceInteraction&>(
      *reinterpret_cast<const zyn::ThrowableSourceInteraction*>(&block->interactions[0]));
  if ((t[2] & 0x80) != 0) source.throwableCount = t[2] & 0x7Fu;  // a count the list may not hold
  const char* why = nullptr;
  if (!zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) return;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < source.ThrowableCount(); ++i) sum += source.throwables.Get()[i];
  if (source.ThrowableCount() > 0 && sum == 0) __builtin_trap();  // ids are 88 to 90

  zyn::InteractComponentArray().Construct("InteractComponentArray");
  AiControllerComponentArray().Construct("AiControllerComponentArray");
  zyn::Instance* object = zyn::AllocateInstance();
  if (object != nullptr) {
    object->uniqueId = 102;
    zyn::CreateObjectComponent(*object);
    object->position = {static_cast<float>(static_cast<int8_t>(t[3])) * 20.0f, 50.0f, 0.0f, 0.0f};
    (void)zyn::CreateInteractComponent(*object, block);
    AiControllerData controllerData{};
    AiControllerComponent* controller = CreateAiControllerComponent(
        npc.instance->handle.slotIndex, npc.instance->handle.uniqueId, &controllerData);
    if (controller != nullptr) controller->Agent()->SetDefinition(0, &kRangedDomain);
    npc.sensingEnabled = false;
    npc.senses.Sense(object, SenSys::kSenseSeen, 30.0f, nullptr, 0, false, false, 0);
    zyn::Instance* found = npc.FindThrowableSource();
    if (found != nullptr && found != object) __builtin_trap();  // the only source it knows
    RangedView view;
    view.nearEnd = npc.npcData->tossMinRange;
    view.farEnd = RangedMaxRange(npc, false);
    RangedApproach approach;
    zyn::Instance* tossed = nullptr;
    if (ChooseTossObject(npc, target, view, &approach, &tossed) && tossed == nullptr) __builtin_trap();
    npc.usedObjects.entries[0].object = object->handle;
    npc.usedObjects.entries[0].flags = NpcUsedObject::kInUse;
    npc.usedObjects.count = 1;
    (void)npc.MayInteract();
    npc.usedObjects = NpcUsedObjectList{};
    (void)BattleConductor::Get().AllowsAttackKind(&target, static_cast<int8_t>(t[0]));
    (void)BattleConductor::Get().AllowsTarget(*object);
  }
  AiControllerComponentArray().RemoveAll();
  zyn::InteractComponentArray().Reset();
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
  RunThrowableSource(*npc, *pair.other, tail);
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
