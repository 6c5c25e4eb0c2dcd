/*
 * Decides which players may use an object's interaction profiles and replicates each profile's
 * enabled flag, users and waiting requests. RequestInteract grants a free place at once, or queues
 * the request by time when other players are close enough to compete. PostUpdate settles the
 * queues once their window has passed, then sends the data set if anything marked it dirty. On
 * receipt, AfterOperation finds the component again by handle and applies the records to the game.
 * Grants and refusals go through the shared arbitration object, whose player list also tells how
 * many places are taken.
 */
#include "game/net/components/NetInteractComponent.h"

#include <algorithm>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/net/components/ComponentOwner.h"
#include "game/net/components/InteractArbitration.h"
#include "game/net/components/InteractProfileRules.h"
#include "game/net/components/NetInteractNetwork.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionQueries.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/ObjectErrors.h"

namespace zyn {

namespace {

// A waiting request: the requester's replicated player and its request time.
NetProfileTimedEntry Request(uint32_t requester, uint64_t time) {
  // The handle is kept in a signed key; Requester casts it back to the same 32 bits, so handles
  // with the top bit set survive.
  return {static_cast<int32_t>(requester), time};
}
uint32_t Requester(const NetProfileTimedEntry& entry) { return static_cast<uint32_t>(entry.key); }

// The replicated player of a handle, or null (with the kit's error).
bool ResolvesToPlayer(uint32_t handle) {
  const Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  if (object == nullptr) {
    Corvane::SignalErrorCode(Corvane::kWarningEmptyReference);
    return false;
  }
  if (!object->IsAKindOf(NetPlayer::StaticClassId())) {
    Corvane::SignalErrorCode(Corvane::kErrorWrongClass);
    return false;
  }
  return true;
}

// A requester whose player has left by now is skipped, as there is nobody to refuse.
void RefuseIfPlayer(uint32_t requester) {
  if (ResolvesToPlayer(requester)) GetInteractArbitration().Refuse(requester);
}

}  // namespace

template <class Change>
void NetInteractComponent::ChangeProfile(int32_t index, Change change) {
  // The profile is edited as a copy and written back with Set, so a change has no effect on the
  // stored record until the callback returns. The index is not checked here; callers must pass a
  // valid one. The data set is marked dirty whether or not the callback altered anything.
  NetProfileData profile = m_Data.m_profiles[static_cast<uint32_t>(index)];
  change(profile);
  m_Data.m_profiles.Set(static_cast<uint32_t>(index), profile);
  dirty_ = 1;
}

Instance* NetInteractComponent::FindOwner() const {
  const NetInstance* owner = FindOwnerInstance(*this);
  return owner != nullptr ? owner->GetGameInstance() : nullptr;
}

void NetInteractComponent::InitProfiles(const InteractBlock& block) {
  // Appends one record per profile in block order, so a record's index equals the profile's index.
  // A second call would append a second set and break that match.
  for (uint32_t i = 0; i < block.profileCount; ++i) {
    NetProfileData profile;
    profile.m_enabled = (block.profiles.Get()[i].startFlags & InteractProfile::kStartsEnabled) != 0;
    m_Data.m_profiles.PushBack(profile);
  }
}

void NetInteractComponent::ApplyProfiles() {
  Instance* owner = FindOwner();
  InteractProfileRegistry* registry = InteractComponentManager::Registry();
  if (owner == nullptr || registry == nullptr) return;
  // A record past the component's profiles comes from a broken or newer peer.
  const uint32_t count = std::min(ProfileCount(), InteractProfileCount(*owner));
  // The shorter of the two lists sets the limit, so neither the records nor the owner's profiles
  // are read past their end.
  for (uint32_t i = 0; i < count; ++i) {
    const NetProfileData& profile = Profile(i);
    const auto index = static_cast<int16_t>(i);
    registry->SetProfileEnabledByIndex(profile.m_enabled, *owner, index, true);
    registry->ApplyProfileList(*owner, index, profile.m_identifiers.Data(), profile.m_identifiers.Count());
  }
}

void NetInteractComponent::SetProfileEnabled(bool enabled, int32_t index) {
  if (!ValidIndex(index)) return;
  ChangeProfile(index, [enabled](NetProfileData& profile) { profile.m_enabled = enabled; });
}

void NetInteractComponent::SetProfileUser(bool add, int32_t index, const Instance& player) {
  if (!ValidIndex(index)) return;
  const uint32_t handle = player.netHandle;
  // A user is listed at most once: adding one already present, or removing one that is absent,
  // leaves the list as it is.
  ChangeProfile(index, [add, handle](NetProfileData& profile) {
    for (uint32_t i = 0; i < profile.m_identifiers.Count(); ++i) {
      if (profile.m_identifiers[i] != handle) continue;
      if (!add) profile.m_identifiers.EraseAt(i);
      return;
    }
    if (add) profile.m_identifiers.PushBack(handle);
  });
}

void NetInteractComponent::ClearProfileUsers(int32_t index) {
  if (!ValidIndex(index)) return;
  ChangeProfile(index, [](NetProfileData& profile) { profile.m_identifiers.SetCount(0); });
}

void NetInteractComponent::RemoveRequest(int32_t index, const Instance& player) {
  if (!ValidIndex(index) || FindOwner() == nullptr || player.netHandle == 0) return;
  const uint32_t handle = player.netHandle;
  ChangeProfile(index, [handle](NetProfileData& profile) {
    for (uint32_t i = 0; i < profile.m_timedEntries.Count(); ++i) {
      // Removes the first entry of this handle and stops, which also avoids reading on after the
      // erase has shifted the list.
      if (Requester(profile.m_timedEntries[i]) != handle) continue;
      profile.m_timedEntries.EraseAt(i);
      return;
    }
  });
}

// Places are counted from the players active on this very owner and profile, not from the
// replicated user list. With a maximum of 2 and one such player, 1 is left. A missing owner or
// unreadable rules give 0, so nothing is granted.
int32_t NetInteractComponent::FreeSlots(int32_t index) {
  const Instance* owner = FindOwner();
  InteractProfileRules rules;
  if (owner == nullptr || !ReadInteractProfileRules(*owner, index, rules)) return 0;
  InteractArbitration& arbitration = GetInteractArbitration();
  int32_t free = rules.maximumUsers;
  ArbitrationPlayer player;
  for (uint32_t i = 0; i < arbitration.PlayerCount(); ++i) {
    if (arbitration.PlayerAt(i, player) && player.profileActive && player.profileOwner == owner->netHandle &&
        player.profileIndex == index)
      --free;
  }
  return free;
}

bool NetInteractComponent::IsBlockedByExclusive(int32_t index) {
  const Instance* owner = FindOwner();
  InteractProfileRules rules;
  // A profile that is not exclusive is never blocked, even while an exclusive one is in use.
  if (owner == nullptr || !ReadInteractProfileRules(*owner, index, rules) || !rules.exclusive) return false;
  InteractArbitration& arbitration = GetInteractArbitration();
  ArbitrationPlayer player;
  for (uint32_t i = 0; i < arbitration.PlayerCount(); ++i) {
    // Players on the same profile are passed over, because sharing it is a matter of FreeSlots and
    // not of exclusivity.
    if (!arbitration.PlayerAt(i, player) || !player.profileActive || player.profileOwner != owner->netHandle ||
        player.profileIndex == index)
      continue;
    InteractProfileRules other;
    if (ReadInteractProfileRules(*owner, player.profileIndex, other) && other.exclusive) return true;
  }
  return false;
}

bool NetInteractComponent::IsProfileFull(const Instance& instance, int32_t index) {
  NetInteractComponent* twin = NetInteractNetwork::TwinOf(instance);
  // An instance without a twin counts as not full.
  return twin != nullptr && twin->FreeSlots(index) == 0;
}

bool NetInteractComponent::IsContested(const InteractProfileRules& rules, uint32_t requester) {
  InteractArbitration& arbitration = GetInteractArbitration();
  const float reach = rules.radius + rules.extraReach;
  ArbitrationPlayer player;
  for (uint32_t i = 0; i < arbitration.PlayerCount(); ++i) {
    if (!arbitration.PlayerAt(i, player) || player.netPlayer == requester || player.blocked) continue;
    // Squares are compared, which spares a square root. With a radius of 2 and an extra reach of
    // 1, a player at a squared distance of 9 still contests.
    if (DistanceSquared3(player.position, rules.point) <= reach * reach) return true;
  }
  return false;
}

// Keeps the queue sorted by request time, earliest first, which ArbitrateProfile depends on. Equal
// times keep their order of arrival: into 100, 200 a request at 150 goes to position 1, and one at
// 200 to position 2.
void NetInteractComponent::QueueRequest(int32_t index, uint32_t requester, uint64_t requestTime) {
  ChangeProfile(index, [requester, requestTime](NetProfileData& profile) {
    uint32_t at = 0;
    while (at < profile.m_timedEntries.Count() && profile.m_timedEntries[at].value <= requestTime) ++at;
    const NetProfileTimedEntry request = Request(requester, requestTime);
    profile.m_timedEntries.Insert(profile.m_timedEntries.Data() + at, &request, &request + 1);
  });
}

// True means granted or queued, so a caller cannot take it as a grant. False means the request was
// turned down without a Refuse call from here.
bool NetInteractComponent::RequestInteract(int32_t index, NetPlayer* requester, uint64_t requestTime) {
  Instance* owner = FindOwner();
  const Instance* requesterInstance = requester != nullptr ? requester->GetGameInstance() : nullptr;
  if (requesterInstance == nullptr || !ValidIndex(index) || owner == nullptr ||
      FindInteractComponent(owner) == nullptr || requesterInstance->netHandle == 0)
    return false;
  InteractProfileRules rules;
  if (!ReadInteractProfileRules(*owner, index, rules)) return false;
  // These tests come before the contest check, so a request for a disabled, blocked or full
  // profile never enters the queue.
  if (!Profile(static_cast<uint32_t>(index)).m_enabled || IsBlockedByExclusive(index) || FreeSlots(index) <= 0)
    return false;
  const uint32_t handle = requester->GetHandle().GetValue();
  if (rules.contested && IsContested(rules, handle)) {
    QueueRequest(index, handle, requestTime);  // the post-update decides
    return true;
  }
  GetInteractArbitration().Grant(handle, *owner, index);
  // Requests waiting on the other exclusive profiles can no longer be met once this one is taken.
  if (rules.exclusive) RefuseOtherProfiles(index);
  return true;
}

// Empties the queues of the owner's other exclusive profiles, refusing each waiting player. This
// is needed because ArbitrateProfile does not test exclusivity again before it grants. Profiles
// that are not exclusive keep their queues.
void NetInteractComponent::RefuseOtherProfiles(int32_t index) {
  const Instance* owner = FindOwner();
  if (owner == nullptr) return;
  for (uint32_t i = 0; i < ProfileCount(); ++i) {
    InteractProfileRules rules;
    if (static_cast<int32_t>(i) == index || Profile(i).m_timedEntries.Count() == 0 ||
        !ReadInteractProfileRules(*owner, static_cast<int32_t>(i), rules) || !rules.exclusive)
      continue;
    ChangeProfile(static_cast<int32_t>(i), [](NetProfileData& profile) {
      // The decrement inside the condition lets the unsigned counter visit entry 0 and then stop,
      // without wrapping inside the body.
      for (uint32_t r = profile.m_timedEntries.Count(); r-- > 0;) RefuseIfPlayer(Requester(profile.m_timedEntries[r]));
      profile.m_timedEntries.SetCount(0);
    });
  }
}

void NetInteractComponent::ArbitrateProfile(int32_t index, uint64_t now) {
  const Instance* owner = FindOwner();
  InteractProfileRules rules;
  if (owner == nullptr || !ReadInteractProfileRules(*owner, index, rules)) return;
  // Read once, before any grant. The queue is cut to this many entries, so the grants below need
  // no new count. With 1 place and requests at 1000 and 1200, the one at 1200 is refused.
  const int32_t free = FreeSlots(index);
  bool granted = false;
  ChangeProfile(index, [&](NetProfileData& profile) {
    // The latest requests go first when the places cannot take them all.
    while (free < static_cast<int32_t>(profile.m_timedEntries.Count())) {
      RefuseIfPlayer(Requester(profile.m_timedEntries[profile.m_timedEntries.Count() - 1]));
      profile.m_timedEntries.SetCount(profile.m_timedEntries.Count() - 1);
    }
    while (profile.m_timedEntries.Count() != 0) {
      const NetProfileTimedEntry earliest = profile.m_timedEntries[0];
      // The queue is sorted, so if the earliest request is still inside its window, all later ones
      // are too. With a window of 500, a request at 1000 waits at 1499 and is decided at 1500.
      if (earliest.value + rules.windowMs > now) break;
      if (ResolvesToPlayer(Requester(earliest)))
        GetInteractArbitration().Grant(Requester(earliest), *FindOwner(), index);
      profile.m_timedEntries.EraseAt(0);
      granted = true;
    }
  });
  if (granted && rules.exclusive) RefuseOtherProfiles(index);
}

void NetInteractComponent::OnSetUp() {
  ownerHandle_ = PeekHandle().GetValue();
  // The data set keeps the component's handle because AfterOperation runs on the data set and has
  // no other way back to the component.
  m_Data.m_componentHandle = ownerHandle_;
  m_Data.m_profiles.Reserve(kReservedProfiles);
  NetComponent::OnSetUp();
}

void NetInteractComponent::Initialize() {
  // Applies the records already present before the base class initialises; without an owner or
  // registry this does nothing.
  ApplyProfiles();
  NetComponent::Initialize();
}

void NetInteractComponent::ArbitrateQueues(uint64_t now) {
  for (uint32_t i = 0; i < ProfileCount(); ++i) {
    if (Profile(i).m_timedEntries.Count() != 0) ArbitrateProfile(static_cast<int32_t>(i), now);
  }
}

void NetInteractComponent::PostUpdate() {
  // Runs before the dirty test, so queue changes made by arbitration go out in the same frame.
  ArbitrateQueues(GetSessionTime());
  if (dirty_ == 0) return;
  UpdateDataSet(&m_Data);
  dirty_ = 0;
}

void NetInteractComponent::DebugDumpDataSets() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetDebugger* debugger = manager != nullptr ? manager->GetNetDebugger() : nullptr;
  if (debugger == nullptr) return;
  const auto& statistics = NetInteractComponentData::Statistics();
  AppendNetDebugText(debugger->text, "\n    m_Data(%d)",
                     statistics.Exists() ? static_cast<int>(statistics.GetMessages()->GetTotal()) : 0);
}

void NetInteractComponent::RMC_EnableProfile(bool enable, int8_t index) {
  Instance* owner = FindOwner();
  InteractProfileRegistry* registry = InteractComponentManager::Registry();
  // An index outside the owner's profiles names nothing to enable.
  if (owner == nullptr || registry == nullptr || index < 0 || static_cast<uint32_t>(index) >= InteractProfileCount(*owner))
    return;
  // The change goes to the game's registry; this handler does not touch the replicated record
  // itself.
  registry->SetProfileEnabledByIndex(enable, *owner, index, false);
}

void NetInteractComponentData::AfterOperation(Corvane::DOOperation& operation) {
  // Only a data set update brings new profile records, so other operations are ignored. A handle
  // of 0 means OnSetUp has not yet tied this data to a component.
  if (operation.GetID() != Corvane::kOpUpdateDataSet || m_componentHandle == 0) return;
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(m_componentHandle));
  if (object != nullptr && object->IsAKindOf(NetInteractComponent::StaticClassId()))
    static_cast<NetInteractComponent*>(object)->ApplyProfiles();
}

}  // namespace zyn
