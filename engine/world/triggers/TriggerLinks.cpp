/*
 * Manages a fixed pool of links, each threaded on two singly linked lists at once: its volume's
 * and its tracked instance's. AddTriggerLink takes a link from the free chain, retains the
 * instance's script object and pushes the link onto both lists. Each release path takes the link
 * off both lists before FreeLink wipes it, releases the reference and returns it to the pool.
 */
#include "engine/world/triggers/TriggerLinks.h"

#include "engine/instance/Instance.h"

namespace zyn {
namespace {

struct LinkPool {
  LinkPool() { Reset(); }
  void Reset() {
    free = nullptr;
    // Counts down so that the chain ends up in array order, with links[0] handed out first.
    for (uint32_t i = kTriggerLinkCapacity; i-- > 0;) {
      links[i] = TriggerLink{};
      links[i].nextInVolume = free;
      free = &links[i];
    }
    freeCount = kTriggerLinkCapacity;
  }

  TriggerLink links[kTriggerLinkCapacity];
  TriggerLink* free = nullptr;  // chained through nextInVolume
  uint32_t freeCount = 0;
};

// Main thread only; chained free when first used and at every reset.
LinkPool& Pool() {
  static LinkPool pool;
  return pool;
}

TriggerComponent* ComponentOf(const Instance& instance) {
  return static_cast<TriggerComponent*>(instance.FindExtension(Instance::kTriggerExtension));
}

void UnlinkFromInstance(TriggerLink* link) {
  TriggerComponent* component = ComponentOf(*link->tracked);
  if (component == nullptr) return;
  // Walks the pointers that lead to each link, so removing the first link needs no special case.
  for (TriggerLink** at = &component->firstLink; *at != nullptr; at = &(*at)->nextInInstance) {
    if (*at == link) {
      *at = link->nextInInstance;
      return;
    }
  }
}

void UnlinkFromVolume(TriggerLink* link) {
  for (TriggerLink** at = &link->volumeList->first; *at != nullptr; at = &(*at)->nextInVolume) {
    if (*at == link) {
      *at = link->nextInVolume;
      return;
    }
  }
}

// Clears the links, releases the counted reference and pushes the link free.
void FreeLink(TriggerLink* link) {
  // Read before the wipe below, which nulls it.
  Instance* tracked = link->tracked;
  *link = TriggerLink{};
  if (tracked != nullptr) TriggerScriptRefsSlot().Get().ReleaseInstanceObject(*tracked);
  LinkPool& pool = Pool();
  // Set after the wipe, which would otherwise cut the free chain here.
  link->nextInVolume = pool.free;
  pool.free = link;
  ++pool.freeCount;
}

}  // namespace

void ResetTriggerLinkPool() { Pool().Reset(); }

uint32_t GetFreeTriggerLinkCount() { return Pool().freeCount; }

TriggerComponent* FindTriggerComponent(const Instance& instance) { return ComponentOf(instance); }

TriggerComponent* GetOrCreateTriggerComponent(Instance& instance) {
  if (TriggerComponent* component = ComponentOf(instance)) return component;
  auto* component = new TriggerComponent;
  component->owner = &instance;
  // The component allocated here is deleted by RemoveTriggerComponent.
  instance.SetExtension(Instance::kTriggerExtension, component);
  return component;
}

bool AddTriggerLink(TriggerLinkList* volumeList, Instance& tracked) {
  for (const TriggerLink* link = volumeList->first; link != nullptr; link = link->nextInVolume) {
    // Already linked: no second link and no second reference, so one removal undoes any number of
    // adds.
    if (link->tracked == &tracked) return true;
  }
  LinkPool& pool = Pool();
  TriggerLink* link = pool.free;
  // Leaves before the retain and the component's creation, so a failed add changes nothing.
  if (link == nullptr) return false;
  pool.free = link->nextInVolume;
  --pool.freeCount;
  TriggerScriptRefsSlot().Get().RetainInstanceObject(tracked);
  TriggerComponent* component = GetOrCreateTriggerComponent(tracked);
  *link = TriggerLink{};
  link->tracked = &tracked;
  link->nextInInstance = component->firstLink;
  component->firstLink = link;
  link->nextInVolume = volumeList->first;
  volumeList->first = link;
  link->volumeList = volumeList;
  return true;
}

void RemoveTriggerLink(TriggerLinkList* volumeList, const Instance& tracked) {
  for (TriggerLink* link = volumeList->first; link != nullptr; link = link->nextInVolume) {
    if (link->tracked != &tracked) continue;
    // Both unlinks read the link's own fields, so they must precede FreeLink.
    UnlinkFromVolume(link);
    UnlinkFromInstance(link);
    FreeLink(link);
    return;
  }
}

void ReleaseVolumeLinks(TriggerLinkList* volumeList) {
  while (TriggerLink* link = volumeList->first) {
    // The link is the list's head, so it is popped directly and only the instance's chain needs a
    // search.
    volumeList->first = link->nextInVolume;
    UnlinkFromInstance(link);
    FreeLink(link);
  }
}

void ReleaseInstanceLinks(TriggerComponent& component) {
  while (TriggerLink* link = component.firstLink) {
    // The mirror case: popped from the instance's chain, searched for in the volume's list.
    component.firstLink = link->nextInInstance;
    UnlinkFromVolume(link);
    FreeLink(link);
  }
}

void RemoveTriggerComponent(Instance& instance) {
  TriggerComponent* component = ComponentOf(instance);
  if (component == nullptr) return;
  // Comes before the delete because the links are reached through the component's chain; left in
  // place, they would stay on their volumes' lists and keep their references.
  ReleaseInstanceLinks(*component);
  instance.RemoveExtension(Instance::kTriggerExtension);
  delete component;
}

}  // namespace zyn
