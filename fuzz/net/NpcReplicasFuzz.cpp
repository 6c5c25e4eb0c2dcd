// Any run of received updates and calls on the replicated NPC, seize and in-sight sensors, as
// a duplica bound to an instance meets them: the NPC's nine datasets read by index and
// applied, its frame steps and birth, its and the seize's calls with any arguments, and the
// sensors' list read, its positions taken and players' reports folded into levels. The NPC side answers from the input
// (slots that fail). No crash, no hang, no access outside the message, and no block left in
// the game heap when the input ends.
//
// Input: a run of steps, each [kind][length][length bytes].

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/net/generated/NetAI_DO.h"
#include "game/net/generated/NetInSightSensors_DO.h"
#include "game/net/generated/NetInstance_DO.h"
#include "game/net/generated/NetObject_DO.h"
#include "game/net/generated/NetPlayer_DO.h"
#include "game/net/generated/NetSeize_DO.h"
#include "game/net/npc/InSightRegistry.h"
#include "game/net/npc/NetAI.h"
#include "game/net/npc/NetAINpc.h"
#include "game/net/npc/NetInSightSensors.h"
#include "game/net/npc/NetSeize.h"
#include "game/net/wire/GeneratedCalls.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"

namespace {

// The class ids the game's link order gives, as the generated readers' target sets them.
constexpr uint32_t kObjectCounter = 39;
constexpr uint32_t kInstanceCounter = 44;
constexpr uint32_t kAICounter = 74;
constexpr uint32_t kSeizeCounter = 21;
constexpr uint32_t kPlayerCounter = 32;
constexpr uint32_t kSensorsCounter = 46;
constexpr uint8_t kFirstNpcDataSet = 9;
constexpr uint8_t kNpcDataSets = 9;
// The seize and the sensors hold one dataset each.
constexpr uint8_t kOwnDataSet = 1;
constexpr size_t kMostSteps = 64;

void InitFileAt(Corvane::DDLDeclarations& declarations, uint32_t counter) {
  Corvane::DDLDeclarations::ResetAll();
  Corvane::DDLDeclarations::AdvanceClassID(counter - Corvane::DDLDeclarations::GetNextClassID());
  declarations.Init();
}

bool RegisterClasses() {
  InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectCounter);
  InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kInstanceCounter);
  InitFileAt(Corvane::GetNetAI_DDLDeclarations(), kAICounter);
  InitFileAt(Corvane::GetNetSeize_DDLDeclarations(), kSeizeCounter);
  InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerCounter);
  InitFileAt(Corvane::GetNetInSightSensors_DDLDeclarations(), kSensorsCounter);
  return true;
}

// An NPC that takes what it is told and fails the slots the input names.
class InputNpc final : public zyn::NetAINpc {
 public:
  bool ReadWeaponSlot(zyn::Instance&, uint32_t, uint32_t* weapon, int8_t* weaponId) override {
    *weapon = 0;
    *weaponId = 0;
    return true;
  }
  uint32_t CurrentWeapon(zyn::Instance&) override { return 0; }
  void SetTargets(zyn::Instance&, zyn::Instance*, zyn::Instance*) override {}
  void SetVariableBool(zyn::Instance&, const char*, bool) override {}
  void SetVariableInt(zyn::Instance&, const char*, int32_t) override {}
  void SetVariableFloat(zyn::Instance&, const char*, float) override {}
  void SetOrientMode(zyn::Instance&, uint32_t) override {}
  void TurnTo(zyn::Instance&, float) override {}
  void SetJumpTimeInAir(zyn::Instance&, float) override {}
  bool SetWeaponSlot(zyn::Instance&, uint32_t slot, uint32_t, int8_t) override {
    return ((failingSlots >> (slot & 7)) & 1) == 0;
  }
  void SelectWeapon(zyn::Instance&, int32_t) override {}
  void UseObject(zyn::Instance&, zyn::Instance&) override {}
  void TakeTransition(zyn::Instance&, uint16_t) override { ++transitions; }
  void SetCoverActive(zyn::Instance&, uint32_t, uint32_t, bool) override {}

  uint8_t failingSlots = 0;
  uint64_t transitions = 0;
};

/// An object of the class as the kit makes a received one, given up at the end of the input.
template <class T>
class Received {
 public:
  explicit Received(uint32_t classId)
      : object_(static_cast<T*>(Corvane::DOClass::FromClassID(classId)->CreateObject())) {}
  ~Received() { object_->ReleaseUserReference(); }
  Received(const Received&) = delete;
  Received& operator=(const Received&) = delete;
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }

 private:
  T* object_;
};

void ReadDataSet(Corvane::DuplicatedObject& object, uint8_t index, std::span<const uint8_t> bytes) {
  Corvane::ByteStream in;
  in.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
  Corvane::DOClass::FromClassID(object.PeekHandle().GetClassId())->ReadDataSet(object, in, index);
  Corvane::UpdateDataSetOperation update(&object, Corvane::DOHandle(), false, index, nullptr);
  object.DataSetOperationHook(update, Corvane::kHookAfter);
}

void Call(Corvane::DuplicatedObject& object, const char16_t* const* methods, size_t count, uint8_t pick,
          std::span<const uint8_t> bytes) {
  const uint16_t methodId = Corvane::MethodIDGenerator::GetID(methods[pick % count]);
  Corvane::CallMethodOperation call(&object, methodId, Corvane::DOHandle());
  call.GetArguments().Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
  Corvane::DOClass::FromClassID(object.PeekHandle().GetClassId())->DispatchRMCCall(call);
}

constexpr const char16_t* kNpcCalls[] = {u"RMC_CoverPointActive", u"RMC_SeenOnStation"};
constexpr const char16_t* kSeizeCalls[] = {u"RMC_Abort",          u"RMC_FollowUp",     u"RMC_PlayerInput",
                                           u"RMC_SetActionBegin", u"RMC_SetResultDeath", u"RMC_SetResults",
                                           u"RMC_StateWaiting",   u"RMC_UpdateMeter"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = RegisterClasses();
  (void)registered;
  InputNpc npcSide;
  zyn::ScopedService<zyn::NetAINpc> useNpc(zyn::NetAINpcSlot(), npcSide);
  zyn::Instance body;
  Received<zyn::NetAI> npc(zyn::NetAI::StaticClassId());
  npc->SetGameInstance(&body);
  Received<zyn::NetSeize> seize(zyn::NetSeize::StaticClassId());
  Received<zyn::NetInSightSensors> sensors(zyn::NetInSightSensors::StaticClassId());
  std::vector<std::span<const int8_t>> reports;
  size_t at = 0;
  for (size_t step = 0; step < kMostSteps && at + 2 <= size; ++step) {
    const uint8_t kind = data[at];
    const size_t length = data[at + 1] < size - at - 2 ? data[at + 1] : size - at - 2;
    const std::span<const uint8_t> bytes(data + at + 2, length);
    at += 2 + length;
    const uint8_t pick = length != 0 ? bytes[0] : 0;
    switch (kind % 9) {
      case 0:
        ReadDataSet(*npc, static_cast<uint8_t>(kFirstNpcDataSet + pick % kNpcDataSets), bytes);
        break;
      case 1:
        npcSide.failingSlots = pick;
        npc->PreUpdate();
        break;
      case 2:
        npc->Initialize();
        break;
      case 3:
        Call(*npc, kNpcCalls, std::size(kNpcCalls), pick, bytes.subspan(length != 0 ? 1 : 0));
        break;
      case 4:
        Call(*seize, kSeizeCalls, std::size(kSeizeCalls), pick, bytes.subspan(length != 0 ? 1 : 0));
        break;
      case 5:
        ReadDataSet(*seize, kOwnDataSet, bytes);
        seize->ExchangeSeenMeter(static_cast<float>(seize->TakeRemoteInput()));
        break;
      case 6:
        ReadDataSet(*sensors, kOwnDataSet, bytes);
        for (uint32_t i = 0; i < sensors->Count(); ++i) {
          (void)sensors->SensorPosition(i);
          (void)sensors->IndexOfInstance(sensors->At(i).m_instance);
        }
        break;
      case 7:
        reports.emplace_back(reinterpret_cast<const int8_t*>(bytes.data()), bytes.size());
        (void)zyn::FoldSightLevel(reports, static_cast<uint32_t>(reports.size()), pick * 4u + 3u);
        break;
      default:
        (void)npc->IsSeenByAnyStation();
        break;
    }
  }
  return 0;
}
