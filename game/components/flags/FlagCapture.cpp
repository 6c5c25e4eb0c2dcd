// The flag's birth and removal, its capture-request listener, the capture with its team rule,
// and its reaction to the carry and drop messages of its instance.
#include "engine/core/events/EventSystem.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/families/HolderMessage.h"
#include "game/components/flags/FlagComponent.h"
#include "game/components/neighbours/MatchNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"

namespace zyn {
namespace flag_capture {

/// The object id of a replicated object's handle: its low 22 bits.
constexpr uint32_t kObjectIdMask = 0x3FFFFF;

// The frame's flag pass: every flag steps its timers on the monotonic counter.
class FlagUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    FlagComponentStore& array = FlagComponentArray();
    if (FlagComponent* flag = array.Find(slot, array.OwnerOf(slot))) flag->Update(ReadCounterMicroseconds());
  }
};

}  // namespace flag_capture

FlagComponentEventListener::FlagComponentEventListener(const Instance& ownerInstance)
    : EventListener("evFlagCaptureRequest", &ownerInstance, nullptr, kUnsetUserWord, kUnsetUserWord,
                    kRegistered | kImmediate),
      owner(ownerInstance.handle) {}

void FlagComponentEventListener::HandleEvent(EventId, Msg*) {
  Instance* instance = GetInstance(owner);
  if (instance == nullptr || !instance->IsNetMaster()) return;
  if (FlagComponent* flag = FindFlagComponent(instance)) flag->OnCaptureRequest(0);
}

void FlagComponent::Init(Instance& ownerInstance, uint32_t flagData) {
  settings = Ptr32<const FlagSettings>::FromWord(flagData).Get();
  owner = &ownerInstance;
  listener = new FlagComponentEventListener(ownerInstance);
  SetHomePosition(ownerInstance.position);
  SetCarrier(nullptr);
  if (GetNetworkNeighbour().IsHost()) GetNetworkNeighbour().QueueInstanceCallback(ownerInstance, *this);
}

void FlagComponent::CreateNetObject() {
  if (owner == nullptr || !GetNetworkNeighbour().IsHost()) return;
  MatchNeighbour& match = GetMatchNeighbour();
  const uint32_t handle = match.PublishNetFlag(*owner);
  if ((handle & flag_capture::kObjectIdMask) == 0) {
    match.SignalNetError(kFlagNoObjectIdError);
    netHandle = 0;
    return;
  }
  netHandle = handle;
}

void FlagComponent::OnCaptureRequest(int64_t playerId) {
  MatchNeighbour& match = GetMatchNeighbour();
  Instance* capturer = nullptr;
  if (const PortableComponent* portable = FindPortableComponent(owner)) {
    capturer = GetInstance(portable->holder);
  } else if (playerId != 0) {
    capturer = match.FindPlayerByIntroId(playerId);
  }
  if (capturer == nullptr) capturer = GetLastCarrier();
  // A request goes to the replicated flag only with a capturer; an empty or wrong-class
  // reference has recorded its error in the check.
  if (capturer != nullptr && match.NetFlagValid(netHandle)) match.RequestCapture(netHandle, *capturer);
  if (!GetNetworkNeighbour().InSession()) Capture(capturer);
}

void FlagComponent::Capture(Instance* capturer) {
  MatchNeighbour& match = GetMatchNeighbour();
  if (captured != 0) {
    int32_t capturerTeam = 0;
    const bool isPlayer = capturer != nullptr && GetPlayerNeighbour().IsPlayer(*capturer);
    if (isPlayer) match.PlayerTeam(*capturer, capturerTeam);
    const int32_t flagTeam = Team();
    if (!isPlayer || flagTeam == 0 || capturerTeam == flagTeam) return;
  }
  if ((owner == nullptr || FindPortableComponent(owner) == nullptr) && capturer != nullptr)
    SetCarrierInstance(capturer);
  RaiseCaptured();
  if (netHandle != 0 && match.NetFlagSettledMaster(netHandle)) match.SendCaptured(netHandle);
  if (capturer != nullptr && owner != nullptr) match.NotifyFlagCaptured(*capturer, *owner);
  captured = 1;
}

void FlagComponent::HandleMessage(Instance& instance, const StateMessage& message, uint64_t now) {
  switch (message.id) {
    case kFlagDropMessage:
    case kFlagThrowMessage:
    case kFlagReleaseMessage:
      GetMatchNeighbour().StopInstanceEffects(instance, 0);
      if (instance.IsNetMaster()) {
        SetCarrierInstance(nullptr);
        // Lapping restarts a running ground timer from now; a stopped one stays stopped, so
        // the fade-out still waits for the flag to lie beyond 100 units from home.
        if (fadeOutTimer.running) fadeOutTimer.Lap(now);
      }
      return;
    case kFlagCarryMessage: {
      GetMatchNeighbour().StopInstanceEffects(instance, 0);
      if (!instance.IsNetMaster()) return;
      const auto* take = reinterpret_cast<const HolderMessage*>(message.argument);
      if (captured == 0 && take != nullptr) SetCarrierInstance(take->holder);
      fadeOutTimer.TakeElapsed(now);
      pickupDisableTimer.TakeElapsed(now);
      timeoutTimer.TakeElapsed(now);
      return;
    }
    default:
      return;
  }
}

FlagComponentStore& FlagComponentArray() {
  static flag_capture::FlagUpdater updater;
  static FlagComponentStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}

FlagComponent* CreateFlagComponent(uint32_t slot, uint32_t uniqueId, uint32_t flagData) {
  if (flagData == 0) return nullptr;
  Instance* owner = FindInstance(slot, uniqueId);
  if (owner == nullptr) return nullptr;
  FlagComponent* flag = FlagComponentArray().Add(slot, uniqueId);
  if (flag != nullptr) flag->Init(*owner, flagData);
  return flag;
}

FlagComponent* FindFlagComponent(const Instance* instance) { return FindFor(FlagComponentArray(), instance); }

void DispatchFlagMessage(uint32_t slot, uint32_t uniqueId, const StateMessage& message) {
  FlagComponent* flag = FlagComponentArray().Find(slot, uniqueId);
  if (flag == nullptr || flag->owner == nullptr) return;
  flag->HandleMessage(*flag->owner, message, ReadCounterMicroseconds());
}

void RemoveFlagComponent(uint32_t slot) {
  FlagComponentStore& array = FlagComponentArray();
  if (array.Find(slot, array.OwnerOf(slot)) != nullptr) array.Remove(slot);
}

uint32_t CountFlags() { return FlagComponentArray().Count(); }

}  // namespace zyn
