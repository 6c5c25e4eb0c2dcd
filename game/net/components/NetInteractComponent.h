#pragma once
// A replicated interact component: one profile record per interaction profile of its object
// (enabled, the requests waiting for it in request-time order, its users), kept on every
// station, and the host's arbitration between players who want the same profile. A request is
// granted at once when nobody else is near, or waits a short window and is decided in
// request-time order; a profile has a fixed number of places, and an exclusive profile in use
// refuses the requests waiting on the object's other exclusive profiles.
//
//   twin->InitProfiles(block);                           // the host, before publishing
//   if (!twin->RequestInteract(index, requester, time))  // the request handler refuses
//   twin->PostUpdate();                                  // the host, once a frame: the queues
//
// Main thread only.

#include <cstdint>

#include "game/net/components/NetInteractComponentData.h"
#include "game/net/generated/NetComponent_DO.h"

namespace zyn {

class Instance;
class NetPlayer;
struct InteractBlock;
struct InteractProfileRules;

class NetInteractComponent : public Corvane::_DO_NetInteractComponent {
 public:
  /// Profile records the storage is reserved for.
  static constexpr uint32_t kReservedProfiles = 16;

  using Corvane::_DO_NetInteractComponent::RMC_EnableProfile;

  /// One record per profile of the block: enabled as it starts, no requests, no users.
  void InitProfiles(const InteractBlock& block);
  /// The records to the owner's interact component: each profile's enabled bit (as coming from
  /// the network) and its users; records beyond the component's profiles are ignored.
  void ApplyProfiles();
  void SetProfileEnabled(bool enabled, int32_t index);
  /// Adds the player's handle to the profile's users when missing, or removes it when present.
  void SetProfileUser(bool add, int32_t index, const Instance& player);
  void ClearProfileUsers(int32_t index);
  /// Removes the player's first waiting request.
  void RemoveRequest(int32_t index, const Instance& player);
  /// The maximum users minus the players whose active interaction profile is this one.
  int32_t FreeSlots(int32_t index);
  /// True when another profile of the owner marked exclusive is in use (this one exclusive too).
  bool IsBlockedByExclusive(int32_t index);
  /// True when the instance's twin exists and has no free place on the profile.
  static bool IsProfileFull(const Instance& instance, int32_t index);
  /// The host's arbitration of a player's request; false refuses it.
  bool RequestInteract(int32_t index, NetPlayer* requester, uint64_t requestTime);
  /// Refuses and drops the requests waiting on the owner's other exclusive profiles.
  void RefuseOtherProfiles(int32_t index);

  /// The owner's game instance, or null.
  Instance* FindOwner() const;
  uint32_t ProfileCount() const { return m_Data.m_profiles.Size(); }
  const NetProfileData& Profile(uint32_t index) const { return m_Data.m_profiles[index]; }

  void OnSetUp() override;
  void Initialize() override;
  /// The waiting requests decided at the session time, then the changed profiles sent.
  void PostUpdate() override;
  /// The waiting requests of every profile decided at `now` (session milliseconds).
  void ArbitrateQueues(uint64_t now);
  void DebugDumpDataSets() override;

  /// The host's handler: the interact component's enable-profile with the values received.
  void RMC_EnableProfile(bool enable, int8_t index);

 private:
  bool ValidIndex(int32_t index) const { return index >= 0 && static_cast<uint32_t>(index) < ProfileCount(); }
  /// Record `index` changed by `change` (a recorded element change), dirty set.
  template <class Change>
  void ChangeProfile(int32_t index, Change change);
  /// Inserts the request before the first one of a later time.
  void QueueRequest(int32_t index, uint32_t requester, uint64_t requestTime);
  /// Whether another eligible player stands within the profile's reach.
  bool IsContested(const InteractProfileRules& rules, uint32_t requester);
  /// Decides profile i's waiting requests against the free places and the window.
  void ArbitrateProfile(int32_t index, uint64_t now);

  uint32_t ownerHandle_ = 0;
  uint8_t dirty_ = 0;
};

}  // namespace zyn
