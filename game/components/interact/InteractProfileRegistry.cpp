/*
 * Keeps an entry for each profile added for an object and lets callers find, enable, prioritise
 * and remove them. Entries live in heap nodes of a ring around a sentinel, so their addresses stay
 * fixed while the component's list, the in-volume list and the shown prompts point at them.
 * Lookups go through the component's list, and enabling ends in SetEntryEnabled, which leaves the
 * decision to the host in a network session. InteractComponentManager holds the registry, the
 * advertise table and two lists of interactive objects; before Init, Registry and AdvertiseTable
 * return null.
 */
#include "game/components/interact/InteractProfileRegistry.h"

#include <cstring>
#include <memory>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractServices.h"
#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"

namespace zyn {

namespace interact_registry {

/// Slots of the instance array; a handle naming one beyond is out of range.
constexpr uint32_t kInstanceSlots = 3000;

// Compares addresses, not contents: two profiles with equal data are different, and a null profile
// matches an entry added with none.
bool SameProfile(const InteractProfileEntry& entry, const void* profile) { return entry.profile == profile; }
// Entries without a profile or a name never match. `name` itself must not be null, as strcmp reads
// it; the callers that take a name return early on null.
bool SameName(const InteractProfileEntry& entry, const void* name) {
  return entry.profile != nullptr && entry.profile->name.Get() != nullptr &&
         std::strcmp(entry.profile->name.Get(), static_cast<const char*>(name)) == 0;
}
// `index` has to point at an int16_t, the type read back through the void pointer.
bool SameIndex(const InteractProfileEntry& entry, const void* index) {
  return entry.index == *static_cast<const int16_t*>(index);
}

// The handle no longer names a live instance (null, out of range or stale).
bool IsStale(InstanceHandle handle) {
  // The slot bound is tested before the lookup, so a handle with slotIndex 3000 counts as stale
  // without reaching GetInstance, while 2999 is looked up.
  return !handle.IsSet() || handle.slotIndex >= kInstanceSlots || GetInstance(handle) == nullptr;
}

// Owner and profile both have to agree; the profile alone would also match another object's entry
// for the same data.
bool NamesPair(const InteractProfileEntry& entry, const Instance& instance, const InteractProfile* profile) {
  return GetInstance(entry.owner) == &instance && entry.profile == profile;
}

std::unique_ptr<InteractProfileRegistry> g_registry;
std::unique_ptr<AdvertiseProfileTable> g_advertise;
Array<InstanceHandle> g_interactive[2];

// Erasing moves the index back so that the element now at that place is tested too. At i = 0 the
// unsigned index wraps to its maximum and the loop's increment brings it back to 0.
void Unlist(Array<InstanceHandle>& list, InstanceHandle handle) {
  for (uint32_t i = 0; i < list.Count(); ++i)
    if (list[i] == handle) list.EraseAt(i--);
}

}  // namespace interact_registry

InteractProfileRegistry::InteractProfileRegistry()
    : volumeEntry_(MakeEventId("OnInteractVolumeEntry")),
      volumeExit_(MakeEventId("OnInteractVolumeExit")),
      promptShow_(MakeEventId("OnInteractPromptShow")),
      promptHide_(MakeEventId("OnInteractPromptHide")) {
  inVolume_.Reserve(kInVolumeReserve);
}

InteractProfileRegistry::~InteractProfileRegistry() { Reset(); }

// A null instance gives an entry with the handle {0, 0}, and a null profile gives one with no
// flags and kind 0.
void InteractProfileRegistry::AddInteractProfile(Instance* instance, const InteractProfile* profile, int16_t index) {
  // The sentinel is made with the first entry. Linked to itself it stands for the empty ring, so
  // the linking below needs no special case for the first node.
  if (sentinel_ == nullptr) {
    sentinel_ = new Node{nullptr, nullptr, {}};
    sentinel_->next = sentinel_->previous = sentinel_;
  }
  Node* node = new Node{sentinel_, sentinel_->previous, {}};
  InteractProfileEntry& entry = node->entry;
  entry.owner = instance != nullptr ? instance->handle : InstanceHandle{0, 0};
  entry.profile = profile;
  entry.flags = profile != nullptr ? (profile->startFlags & InteractProfile::kStartsEnabled) : 0;
  // Keeps the low byte and reads it as signed: a profile kind of 0x1FF gives 0xFF, stored as -1.
  entry.kind = profile != nullptr ? static_cast<int8_t>(profile->kind & 0xFF) : 0;
  entry.index = index;
  // The old tail must be linked to the node before the sentinel's `previous` moves on, or the way
  // to that tail is lost.
  sentinel_->previous->next = node;
  sentinel_->previous = node;
  ++count_;
  // The component gets a pointer into the node, not a copy, so it is valid only until the node is
  // deleted.
  if (InteractComponent* component = FindInteractComponent(instance)) component->entries.PushBack(&entry);
}

// Pointers to the entry held elsewhere must be gone by now. Freeing the last node frees the
// sentinel too, so sentinel_ is null whenever count_ is 0: with one node left, both its neighbours
// are the sentinel, which gets linked to itself and then deleted.
void InteractProfileRegistry::Unlink(Node* node) {
  node->previous->next = node->next;
  node->next->previous = node->previous;
  delete node;
  if (--count_ == 0) {
    delete sentinel_;
    sentinel_ = nullptr;
  }
}

// The component's pointer, the in-volume list and the prompts are handled first and the node is
// freed last, because those lists hold pointers into it.
void InteractProfileRegistry::RemoveInteractProfile(Instance& instance, const InteractProfile* profile) {
  if (InteractComponent* component = FindInteractComponent(&instance))
    component->RemoveEntryPointer(component->FindEntryForProfile(profile));
  for (uint32_t i = 0; i < inVolume_.Count(); ++i) {
    if (interact_registry::NamesPair(*inVolume_[i], instance, profile)) {
      inVolume_.EraseAt(i);
      break;
    }
  }
  for (Array<ShownPrompt>& list : shown_) {
    for (uint32_t i = 0; i < list.Count(); ++i) {
      const InteractProfileEntry& entry = *list[i].entry;
      if (interact_registry::IsStale(entry.owner) || interact_registry::NamesPair(entry, instance, profile)) {
        list.EraseAt(i);  // one pair at most per list
        break;
      }
    }
  }
  // No entries means no ring: without this test the loop would follow a null sentinel.
  if (sentinel_ == nullptr) return;
  for (Node* node = sentinel_->next; node != sentinel_; node = node->next) {
    if (interact_registry::IsStale(node->entry.owner) || interact_registry::NamesPair(node->entry, instance, profile)) {
      // A stale entry still listed elsewhere would dangle: drop it from the walks first.
      for (uint32_t i = 0; i < inVolume_.Count(); ++i)
        if (inVolume_[i] == &node->entry) inVolume_.EraseAt(i--);
      for (Array<ShownPrompt>& list : shown_)
        for (uint32_t i = 0; i < list.Count(); ++i)
          if (list[i].entry == &node->entry) list.EraseAt(i--);
      // Returning at once matters: the node is gone, and if it was the last one, so is the
      // sentinel the loop compares with.
      Unlink(node);
      return;
    }
  }
}

// The components' own entry lists are not touched here; InteractComponentManager::Reset empties
// them after this call.
void InteractProfileRegistry::Reset() {
  if (sentinel_ != nullptr) {
    Node* node = sentinel_->next;
    while (node != sentinel_) {
      // The link is read before the delete, since it goes with the node.
      Node* next = node->next;
      delete node;
      node = next;
    }
    delete sentinel_;
    sentinel_ = nullptr;
  }
  count_ = 0;
  inVolume_.SetCount(0);
  shown_[0].SetCount(0);
  shown_[1].SetCount(0);
  candidates_.SetCount(0);
  fresh_[0].SetCount(0);
  fresh_[1].SetCount(0);
  denied_ = 0;
}

// The matcher decides what `what` points at, so the two must be paired: SameIndex with an int16_t,
// SameName with a C string. Entries are tried in the component's order and the first match wins,
// so a repeated name reaches just one entry.
InteractProfileEntry* InteractProfileRegistry::FindEntry(Instance& instance,
                                                        bool (*match)(const InteractProfileEntry&, const void*),
                                                        const void* what) {
  InteractComponent* component = FindInteractComponent(&instance);
  if (component == nullptr) return nullptr;
  for (InteractProfileEntry* entry : component->entries)
    if (match(*entry, what)) return entry;
  return nullptr;
}

// On a session client a local call at most sends a request and leaves the bit alone; with
// fromNetwork set it writes the bit. The host relays a change and then writes it. Outside a
// session the bit is simply written.
void InteractProfileRegistry::SetEntryEnabled(InteractProfileEntry& entry, bool enable, bool fromNetwork) {
  const bool current = (entry.flags & InteractProfileEntry::kEnabled) != 0;
  Instance* owner = GetInstance(entry.owner);
  NetworkNeighbour& net = GetNetworkNeighbour();
  if (net.InSession() && !net.IsHost() && !fromNetwork) {
    // A client never changes the bit before the host confirms it.
    if (current != enable && owner != nullptr) GetNetComponentNeighbour().RequestProfileEnabled(*owner, entry.index, enable);
    return;
  }
  // Relayed only on a real change, so enabling an already enabled profile sends nothing.
  if (net.InSession() && net.IsHost() && current != enable && owner != nullptr)
    GetNetComponentNeighbour().RelayProfileEnabled(*owner, entry.index, enable);
  entry.flags = enable ? entry.flags | InteractProfileEntry::kEnabled : entry.flags & ~InteractProfileEntry::kEnabled;
}

// True means an entry was found, not that its bit changed: on a client only a request may have
// gone out.
bool InteractProfileRegistry::SetProfileEnabled(bool enable, Instance& instance, const InteractProfile* profile) {
  InteractProfileEntry* entry = FindEntry(instance, &interact_registry::SameProfile, profile);
  if (entry != nullptr) SetEntryEnabled(*entry, enable, false);
  return entry != nullptr;
}

bool InteractProfileRegistry::SetProfileEnabledByName(bool enable, Instance& instance, const char* name) {
  if (name == nullptr) return false;
  InteractProfileEntry* entry = FindEntry(instance, &interact_registry::SameName, name);
  if (entry != nullptr) SetEntryEnabled(*entry, enable, false);
  return entry != nullptr;
}

bool InteractProfileRegistry::SetProfileEnabledByIndex(bool enable, Instance& instance, int16_t index,
                                                       bool fromNetwork) {
  InteractProfileEntry* entry = FindEntry(instance, &interact_registry::SameIndex, &index);
  if (entry != nullptr) SetEntryEnabled(*entry, enable, fromNetwork);
  return entry != nullptr;
}

void InteractProfileRegistry::SetAllProfilesEnabled(bool enable, Instance& instance) {
  if (InteractComponent* component = FindInteractComponent(&instance))
    for (InteractProfileEntry* entry : component->entries) SetEntryEnabled(*entry, enable, false);
}

// Overwrites the value taken from the profile's kind, in this entry alone; nothing is sent to the
// network here.
void InteractProfileRegistry::SetProfilePriority(int8_t priority, Instance& instance, const char* name) {
  if (name == nullptr) return;
  if (InteractProfileEntry* entry = FindEntry(instance, &interact_registry::SameName, name)) entry->kind = priority;
}

void InteractProfileRegistry::SetInstanceInProfileList(bool add, const char* name, Instance& owner, Instance& member) {
  NetworkNeighbour& net = GetNetworkNeighbour();
  if ((net.InSession() && !net.IsHost()) || name == nullptr) return;
  InteractProfileEntry* entry = FindEntry(owner, &interact_registry::SameName, name);
  if (entry == nullptr) return;
  // Looking for the member first keeps the list free of duplicates: adding one already listed
  // returns here, before the push and the relay.
  for (uint32_t i = 0; i < entry->instances.Count(); ++i) {
    if (entry->instances[i] == member.handle) {
      if (!add) entry->instances.EraseAt(i);
      return;
    }
  }
  if (!add) return;
  entry->instances.PushBack(member.handle);
  if (net.InSession()) GetNetComponentNeighbour().RelayProfileList(owner, entry->index, &member);
}

void InteractProfileRegistry::ClearProfileList(const char* name, Instance& owner) {
  NetworkNeighbour& net = GetNetworkNeighbour();
  if ((net.InSession() && !net.IsHost()) || name == nullptr) return;
  InteractProfileEntry* entry = FindEntry(owner, &interact_registry::SameName, name);
  if (entry == nullptr) return;
  entry->instances.SetCount(0);
  // The null member marks a clear, where SetInstanceInProfileList passes the member it added.
  if (net.InSession()) GetNetComponentNeighbour().RelayProfileList(owner, entry->index, nullptr);
}

// Works only on a client in a session; the host and offline games return early. The received
// references replace the list, and those that do not resolve are reported and left out, so three
// references with one missing leave two members.
void InteractProfileRegistry::ApplyProfileList(Instance& owner, int16_t index, const uint32_t* references,
                                               uint32_t count) {
  NetworkNeighbour& net = GetNetworkNeighbour();
  if (!net.InSession() || net.IsHost()) return;
  InteractProfileEntry* entry = FindEntry(owner, &interact_registry::SameIndex, &index);
  if (entry == nullptr) return;
  NetComponentNeighbour& replicas = GetNetComponentNeighbour();
  entry->instances.SetCount(0);
  for (uint32_t i = 0; i < count; ++i) {
    Instance* member = nullptr;
    switch (replicas.ResolveInstance(references[i], &member)) {
      case NetObjectLookup::kFound:
        if (member != nullptr) entry->instances.PushBack(member->handle);
        break;
      case NetObjectLookup::kOtherClass: replicas.SignalErrorCode(kNetErrorWrongClass); break;
      case NetObjectLookup::kMissing: replicas.SignalErrorCode(kNetErrorMissing); break;
    }
  }
}

// A second call changes nothing: each object is made only while its pointer is null.
void InteractComponentManager::Init() {
  if (interact_registry::g_registry == nullptr) interact_registry::g_registry = std::make_unique<InteractProfileRegistry>();
  if (interact_registry::g_advertise == nullptr)
    interact_registry::g_advertise = std::make_unique<AdvertiseProfileTable>();
}

// Empties the registry and the table but keeps the objects themselves, so pointers got from
// Registry stay valid and no new Init is needed.
void InteractComponentManager::Reset() {
  for (Array<InstanceHandle>& list : interact_registry::g_interactive) list.SetCount(0);
  if (interact_registry::g_advertise != nullptr) interact_registry::g_advertise->Reset();
  if (interact_registry::g_registry != nullptr) interact_registry::g_registry->Reset();
  // A component that outlives the reset must not keep pointers to the freed entries.
  InteractComponentStore& array = InteractComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot))
    array.FindUnchecked(slot)->entries.SetCount(0);
}

InteractProfileRegistry* InteractComponentManager::Registry() { return interact_registry::g_registry.get(); }
AdvertiseProfileTable* InteractComponentManager::AdvertiseTable() { return interact_registry::g_advertise.get(); }

// Gives the capacity of the advertise table's entries, not the number in use, and 0 before Init.
uint32_t InteractComponentManager::ProfileEntries() {
  return interact_registry::g_advertise != nullptr ? interact_registry::g_advertise->Entries().Capacity() : 0;
}

// The enum value is used as the array index without a range test, so it must be 0 or 1.
const Array<InstanceHandle>& InteractComponentManager::Interactive(InteractiveList list) {
  return interact_registry::g_interactive[static_cast<uint32_t>(list)];
}

// Unregistering first keeps an object in one list at most, even after repeated calls or changed
// flags. Bit 1 wins over bit 2: flags 2 and 6 give the global list, 4 gives none, and 0 the other
// list.
void InteractComponentManager::RegisterInteractive(Instance& object, uint8_t blockFlags) {
  UnregisterInteractive(object);
  if ((blockFlags & InteractBlock::kGlobalList) != 0)
    interact_registry::g_interactive[static_cast<uint32_t>(InteractiveList::kGlobal)].PushBack(object.handle);
  else if ((blockFlags & InteractBlock::kNoOtherList) == 0)
    interact_registry::g_interactive[static_cast<uint32_t>(InteractiveList::kOther)].PushBack(object.handle);
}

// Goes through both lists, so the caller need not know which one holds the object; an unlisted
// object changes nothing.
void InteractComponentManager::UnregisterInteractive(const Instance& object) {
  for (Array<InstanceHandle>& list : interact_registry::g_interactive) interact_registry::Unlist(list, object.handle);
}

}  // namespace zyn
