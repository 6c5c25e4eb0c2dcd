#pragma once
// The links between trigger planes or volumes and the instances they track: a pool of 125,
// each link on its volume's list and on its instance's chain (the instance's trigger
// component, its extension of kind 15), holding a counted reference to the instance's
// script object. An empty pool leaves the instance untracked by that volume.
//
//   zyn::ResetTriggerLinkPool();                  // instance-system start-up
//   zyn::AddTriggerLink(&volume.links, crate);
//   zyn::RemoveTriggerComponent(crate);            // the instance goes: its links go too

#include <cstdint>

#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/world/triggers/TriggerObjects.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kTriggerLinkCapacity = 125;

struct TriggerLink {
  TriggerLink* nextInVolume = nullptr;
  TriggerLink* nextInInstance = nullptr;
  TriggerLinkList* volumeList = nullptr;  // the list of the plane or volume that owns it
  Instance* tracked = nullptr;            // held by a counted reference on its script object
  uint32_t cleared = 0;
};

/// The instance's trigger links (the chain through `nextInInstance`).
class TriggerComponent final : public ISavableComponent {
 public:
  Instance* owner = nullptr;
  TriggerLink* firstLink = nullptr;
};

/// Zeroes the pool and chains every link free (links still in use are forgotten).
void ResetTriggerLinkPool();
/// Links not in use.
uint32_t GetFreeTriggerLinkCount();
/// The instance's trigger component, or a new one.
TriggerComponent* GetOrCreateTriggerComponent(Instance& instance);
/// The instance's trigger component, or null.
TriggerComponent* FindTriggerComponent(const Instance& instance);
/// True when the instance is linked to the list afterwards; false when the pool is empty.
bool AddTriggerLink(TriggerLinkList* volumeList, Instance& tracked);
/// Unlinks and frees the instance's link in the list (nothing when it has none).
void RemoveTriggerLink(TriggerLinkList* volumeList, const Instance& tracked);
/// Frees every link of the list.
void ReleaseVolumeLinks(TriggerLinkList* volumeList);
/// Frees every link of the component's chain.
void ReleaseInstanceLinks(TriggerComponent& component);
/// Releases the instance's links and destroys its component (nothing without one).
void RemoveTriggerComponent(Instance& instance);

}  // namespace zyn
