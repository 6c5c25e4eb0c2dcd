// A fuzzed interaction record of kind 2, 20 or 22 as the object and turret uses meet it: the
// input is the section (the 256-byte record, then its lists), its pointer words marked for the
// block, then 8 bytes that pick the kind and place the NPC and its target. An input too short
// is replaced by a sample entry with points, every animation list, a condition and assignments
// before it is mutated. When the interact data's load check accepts the record, an NPC meets an
// object that offers it: the precondition, the walk's announcement, the start, a run of updates
// through the phases (a turret's aim and fire among them), the use animation's choice and the
// end run over it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "fuzz/LowBlock.h"
#include "fuzz/SampleMutation.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcData.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/interact/NpcFamilyInteractions.h"
#include "game/npc/tactics/ActionUseObject.h"

namespace {

using UseRecord = zyn::InteractUseEntry;

constexpr size_t kTailBytes = 8;
constexpr size_t kMaxSection = 1 << 14;
constexpr uint32_t kUpdates = 12;
constexpr uint32_t kKinds[] = {UseRecord::kTurret, UseRecord::kUsePlace};

/// The object's family: it offers the fuzzed record and grants what the NPC asks.
class FuzzedFamily final : public NpcFamilyInteractions {
 public:
  explicit FuzzedFamily(const zyn::InteractionRecord* record) : record_(record) {}
  const zyn::InteractionRecord* FindEntry(zyn::Instance&, int32_t, int32_t id) override {
    return id == 0 || static_cast<uint32_t>(id) == record_->id ? record_ : nullptr;
  }
  uint8_t Flag(zyn::Instance&, int32_t, int32_t) override { return 0; }
  bool IsUser(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return true; }
  uint32_t UserCount(zyn::Instance&, int32_t, int32_t, bool) override { return 1; }
  int32_t SlotOf(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return 0; }
  bool CanUse(zyn::Instance&, int32_t, int32_t, bool, const zyn::Instance&) override { return true; }
  bool Reserve(bool reserve, zyn::Instance&, int32_t, int32_t, int32_t, zyn::Instance&) override { return reserve; }
  void Notify(zyn::Instance&, zyn::Instance*, int32_t) override {}
  void SetCooldown(zyn::Instance&, float) override {}

 private:
  const zyn::InteractionRecord* record_;
};

void PutMarked(std::vector<uint8_t>& bytes, size_t at, uint32_t target) {
  const uint32_t word = fuzz::LowBlock::kAddressMark | target;
  std::memcpy(bytes.data() + at, &word, sizeof word);
}

template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

/// A use place with two points, every list two ids long, a condition and an assignment each way.
std::vector<uint8_t> Sample() {
  constexpr size_t kLists = sizeof(UseRecord);
  std::vector<uint8_t> bytes(kLists + 256 + kTailBytes, 0);
  Put<uint32_t>(bytes, offsetof(UseRecord, kind), UseRecord::kUsePlace);
  Put<float>(bytes, offsetof(UseRecord, useRadius), 150.0f);
  Put<float>(bytes, offsetof(UseRecord, facingDegrees), 30.0f);
  Put<float>(bytes, offsetof(UseRecord, threatRadius), 100.0f);
  Put<uint32_t>(bytes, offsetof(UseRecord, pointCount), 2);
  PutMarked(bytes, offsetof(UseRecord, points), kLists);
  const size_t ids = kLists + 16;
  Put<int32_t>(bytes, ids, 372);
  Put<int32_t>(bytes, ids + 4, 374);
  const size_t lists[] = {offsetof(UseRecord, enterAnimations),  offsetof(UseRecord, exitAnimations),
                          offsetof(UseRecord, useAnimations),    offsetof(UseRecord, waitAnimations),
                          offsetof(UseRecord, reloadAnimations), offsetof(UseRecord, turnAnimations),
                          offsetof(UseRecord, aimIdleAnimations), offsetof(UseRecord, primaryAnimations),
                          offsetof(UseRecord, secondaryAnimations)};
  for (const size_t list : lists) {
    Put<uint32_t>(bytes, list, 2);
    PutMarked(bytes, list + 4, static_cast<uint32_t>(ids));
  }
  Put<int32_t>(bytes, offsetof(UseRecord, usesBeforeLeaving), 2);
  Put<int32_t>(bytes, offsetof(UseRecord, usersNeeded), 2);
  Put<float>(bytes, offsetof(UseRecord, longestWaitSeconds), 1.0f);
  Put<uint32_t>(bytes, offsetof(UseRecord, useFlags), UseRecord::kUseFollowsPoint | UseRecord::kConsume);
  Put<int32_t>(bytes, offsetof(UseRecord, approachType), UseRecord::kGlideApproach);
  Put<int32_t>(bytes, offsetof(UseRecord, attachMode), UseRecord::kMoveToObject);
  Put<float>(bytes, offsetof(UseRecord, maxRange), 2000.0f);
  Put<float>(bytes, offsetof(UseRecord, pitchLimitDegrees), 45.0f);
  Put<float>(bytes, offsetof(UseRecord, aimToleranceDegrees), 10.0f);
  // One condition and one assignment each way, named "fuzz_flag" at the end of the lists.
  const size_t name = kLists + 200;
  std::memcpy(bytes.data() + name, "fuzz_flag", 10);
  const size_t condition = kLists + 32;
  PutMarked(bytes, condition, static_cast<uint32_t>(name));
  Put<uint32_t>(bytes, offsetof(UseRecord, conditionCount), 1);
  PutMarked(bytes, offsetof(UseRecord, conditions), static_cast<uint32_t>(condition));
  const size_t assignment = kLists + 64;
  PutMarked(bytes, assignment, static_cast<uint32_t>(name));
  Put<uint32_t>(bytes, offsetof(UseRecord, firstUseCount), 1);
  PutMarked(bytes, offsetof(UseRecord, firstUse), static_cast<uint32_t>(assignment));
  Put<uint32_t>(bytes, offsetof(UseRecord, lastUseCount), 1);
  PutMarked(bytes, offsetof(UseRecord, lastUse), static_cast<uint32_t>(assignment));
  return bytes;
}

template <class ActionClass>
void RunUse(GoapPlan& plan, NpcComponent& npc, zyn::Instance& object, const UseRecord& entry) {
  ActionClass use(plan, 0, 0);
  (void)use.OnEvent(0);
  (void)use.UpdateMotion(0.033f, 0);
  if (use.Start() != kGoapRunning) return;
  for (uint32_t i = 0; i < kUpdates; ++i)
    if (use.Update(0.033f) != kGoapRunning) break;
  (void)use.ChooseUseAnimation(npc, object, entry);
}

void RunOnRecord(const zyn::InteractionRecord& record, const uint8_t* tail) {
  const NpcFuzzPair pair = StartNpcFuzzWorld();
  if (pair.owner == nullptr || pair.other == nullptr) return;
  static const std::unique_ptr<NpcData> definition = std::make_unique<NpcData>();
  NpcComponent* npc = CreateNpcComponentWith(pair.owner->handle.slotIndex, pair.owner->handle.uniqueId, definition.get(),
                                             nullptr);
  if (npc == nullptr) return;
  zyn::Instance& object = *pair.other;
  object.position = {static_cast<float>(static_cast<int8_t>(tail[1])) * 10.0f,
                     static_cast<float>(static_cast<int8_t>(tail[2])) * 10.0f,
                     static_cast<float>(static_cast<int8_t>(tail[3])), 0.0f};
  npc->SetTarget(pair.other, true);
  FuzzedFamily family(&record);
  const zyn::ScopedService<NpcFamilyInteractions> use(NpcFamilyInteractionsSlot(), family);
  AiControllerComponent controller;
  controller.npc = npc;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  agent->SetOwner(&controller);
  GoapActionParams wanted{};
  GOAP::ObjectUseArguments& e = GOAP::ObjectUseArgumentsOf(wanted);
  e.object = object.handle;
  e.target = (tail[4] & 1) != 0 ? object.handle : zyn::InstanceHandle{0, 0};
  e.priority = tail[4] & 2;
  GoapPlanStep scratch;
  agent->Candidates().scratchStep = &scratch;
  float cost = 0.0f;
  const bool turret = (tail[0] & 1) != 0;
  if (turret)
    (void)Action_UseTurret::Precondition(*agent, wanted, wanted, cost);
  else
    (void)Action_UseObject::Precondition(*agent, wanted, wanted, cost);
  agent->Candidates().scratchStep = nullptr;
  GoapPlanStep step;
  step.actionType = 0;
  GoapPlan plan;
  plan.Init(agent.get(), 0, wanted, 1.0f, 1, &step);
  if (const UseRecord* entry = zyn::UseEntryOf(&record)) {
    if (turret)
      RunUse<Action_UseTurret>(plan, *npc, object, *entry);
    else
      RunUse<Action_UseObject>(plan, *npc, object, *entry);
  }
  controller.npc = nullptr;  // the NPC goes with the array below, not with a death of its controller
  NpcComponentArray().Construct("NpcComponentArray");
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  static const std::vector<uint8_t> sample = Sample();
  return fuzz::MutateFromSample(sample, sizeof(UseRecord) + kTailBytes, data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(UseRecord) + kTailBytes || size > kMaxSection) return 0;
  const size_t sectionSize = (size - kTailBytes) & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const uint8_t* tail = data + (size - kTailBytes);
  auto* record = reinterpret_cast<zyn::InteractionRecord*>(block.get());
  record->id = kKinds[tail[0] % std::size(kKinds)];  // the kinds the uses read
  if (zyn::UseEntryFault(*record, block.get(), sectionSize) != nullptr) return 0;
  RunOnRecord(*record, tail);
  return 0;
}
