#pragma once
// The two global tables over every usable object: the interact profile registry (one entry
// per interact profile of every live interact component, in a list whose nodes never move)
// and the advertise table (one entry per advertise profile). The registry also keeps the
// entries the player stood in last frame and the prompts shown, picks the interaction a
// player may start (SelectInteract) and applies profile enabling; the advertise table answers
// the advertise query. InteractComponentManager creates both at start-up and empties them when
// a level is left.
//
//   zyn::InteractComponentManager::Init();                     // instance-system start-up
//   zyn::InteractCandidatePick pick;
//   if (zyn::InteractComponentManager::Registry()->SelectInteract(player, key, pick)) Start(pick);
//   zyn::InteractComponentManager::Reset();                    // level unload

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;
struct AdvertiseProfile;
struct InteractProfile;

/// A registry entry: one interact profile of one object.
struct InteractProfileEntry {
  static constexpr uint8_t kEnabled = 1u << 0;
  static constexpr uint8_t kCandidate = 1u << 1;  ///< a candidate of the last selection pass
  static constexpr uint8_t kPrompt = 1u << 2;     ///< toggled while prompts are compared
  InstanceHandle owner{0, 0};
  const InteractProfile* profile = nullptr;
  uint8_t flags = 0;
  int8_t kind = 0;    ///< orders candidates, lower first (the profile kind's low byte)
  int16_t index = 0;  ///< the profile's position in the object's profile array
  Array<InstanceHandle> excluded;   ///< players the entry is not offered to
  Array<InstanceHandle> instances;  ///< the profile's instance list
};

/// A selection's pick: a copy of the chosen entry's handle, profile, flags, kind and index.
struct InteractCandidatePick {
  InstanceHandle owner{0, 0};
  const InteractProfile* profile = nullptr;
  uint8_t flags = 0;
  int8_t kind = 0;
  int16_t index = 0;
};

class InteractProfileRegistry {
 public:
  /// Candidates a selection starts with room for; in-volume entries reserved.
  static constexpr uint32_t kCandidateReserve = 10;
  static constexpr uint32_t kInVolumeReserve = 60;

  InteractProfileRegistry();
  ~InteractProfileRegistry();
  InteractProfileRegistry(const InteractProfileRegistry&) = delete;
  InteractProfileRegistry& operator=(const InteractProfileRegistry&) = delete;

  /// Appends the entry of the object's profile and lists it on the object's component.
  void AddInteractProfile(Instance* instance, const InteractProfile* profile, int16_t index);
  /// Removes the object's entry for the profile (a stale entry met first goes instead).
  void RemoveInteractProfile(Instance& instance, const InteractProfile* profile);
  /// Frees every entry; the three arrays keep their storage.
  void Reset();

  /// Entries in list order (tests and walks).
  uint32_t EntryCount() const { return count_; }
  /// True while the list has a sentinel (at least one entry).
  bool HasListHead() const { return sentinel_ != nullptr; }
  template <class Visit>
  void ForEachEntry(Visit visit) {
    if (sentinel_ == nullptr) return;
    for (Node* node = sentinel_->next; node != sentinel_; node = node->next) visit(node->entry);
  }

  /// The interaction the player may start now for the key; false when none (too soon,
  /// suspended, nothing usable).
  bool SelectInteract(Instance* player, uint32_t key, InteractCandidatePick& pick);
  /// Appends the entries the player may use now.
  void GatherCandidates(Array<InteractProfileEntry*>& out, Instance& player, uint32_t key);
  /// Raises volume exit and entry events against the last pass's entries and keeps the
  /// candidates as the new in-volume entries.
  void UpdateVolumeEvents(const Array<InteractProfileEntry*>& candidates, Instance& player);
  /// The first candidate whose slot is 0 or pressed and whose object's script does not deny.
  InteractProfileEntry* ChooseCandidate(const Array<InteractProfileEntry*>& candidates, Instance& player);
  /// Shows the prompts of new candidates and hides those of candidates gone.
  void UpdatePrompts(const Array<InteractProfileEntry*>& candidates, Instance& player);

  /// The enable rule for one entry: a client asks the host, the host relays, then the bit is set.
  void SetEntryEnabled(InteractProfileEntry& entry, bool enable, bool fromNetwork);
  /// The object's entry for the profile; false when it has none.
  bool SetProfileEnabled(bool enable, Instance& instance, const InteractProfile* profile);
  /// The same by the profile's name and by its network index.
  bool SetProfileEnabledByName(bool enable, Instance& instance, const char* name);
  bool SetProfileEnabledByIndex(bool enable, Instance& instance, int16_t index, bool fromNetwork);
  /// Every entry the object owns.
  void SetAllProfilesEnabled(bool enable, Instance& instance);
  /// Sets the ordering byte of the named profile.
  void SetProfilePriority(int8_t priority, Instance& instance, const char* name);
  /// Adds or removes an instance from the named profile's instance list (offline or host).
  void SetInstanceInProfileList(bool add, const char* name, Instance& owner, Instance& member);
  /// Empties the named profile's instance list (offline or host).
  void ClearProfileList(const char* name, Instance& owner);
  /// A client takes the host's instance list of the profile with the network index: the
  /// instances of the references that are live replicated instances, in order (the others
  /// signal their error and are left out).
  void ApplyProfileList(Instance& owner, int16_t index, const uint32_t* references, uint32_t count);

  /// Called by scripts while a check runs: the interaction is refused.
  void Deny() { denied_ = 1; }

  const Array<InteractProfileEntry*>& InVolume() const { return inVolume_; }
  /// A shown prompt: the key it is ordered by and its entry.
  struct ShownPrompt {
    int32_t key;
    InteractProfileEntry* entry;
  };
  const Array<ShownPrompt>& ShownPrompts(uint32_t list) const { return shown_[list]; }

 private:
  struct Node {
    Node* next;
    Node* previous;
    InteractProfileEntry entry;
  };
  void Unlink(Node* node);
  InteractProfileEntry* FindEntry(Instance& instance, bool (*match)(const InteractProfileEntry&, const void*),
                                  const void* what);
  void RaisePromptOrVolume(InteractProfileEntry& entry, Instance& player, bool prompt, bool shown);

  Node* sentinel_ = nullptr;
  uint32_t count_ = 0;
  Array<InteractProfileEntry*> inVolume_;
  Array<ShownPrompt> shown_[2];
  /// Scratch kept between frames (their storage reused): a selection's candidates and the
  /// prompts a step shows.
  Array<InteractProfileEntry*> candidates_;
  Array<ShownPrompt> fresh_[2];
  uint8_t denied_ = 0;
  EventId volumeEntry_, volumeExit_, promptShow_, promptHide_;
};

/// An advertisement of one object.
struct AdvertiseProfileEntry {
  Instance* advertiser;
  const AdvertiseProfile* profile;
  uint8_t enabled;
};

class AdvertiseProfileTable {
 public:
  static constexpr uint32_t kReserve = 200;
  AdvertiseProfileTable() { entries_.Reserve(kReserve); }

  void Add(Instance& advertiser, const AdvertiseProfile* profile);
  /// Erases the first entry naming the instance and profile.
  void Remove(const Instance& advertiser, const AdvertiseProfile* profile);
  /// Erases every entry naming the instance, whatever its profile.
  void RemoveAdvertiser(const Instance& advertiser);
  /// The advertisements for the key that the querier is in range of and whose scripts do not
  /// deny it; false when none.
  bool Query(Instance& querier, uint32_t key, Array<const AdvertiseProfileEntry*>& out);
  void SetEnabled(bool enable, const Instance& advertiser, const char* name);
  const AdvertiseProfile* Find(const Instance& advertiser, const char* name) const;
  void Deny() { denied_ = 1; }
  /// Count 0, flag cleared, storage kept.
  void Reset() {
    entries_.SetCount(0);
    denied_ = 0;
  }
  const Array<AdvertiseProfileEntry>& Entries() const { return entries_; }

 private:
  Array<AdvertiseProfileEntry> entries_;
  uint8_t denied_ = 0;
};

class InteractComponentManager {
 public:
  /// Creates the registry and the advertise table (once; later calls keep them).
  static void Init();
  /// Empties both tables (level unload, end of play).
  static void Reset();
  /// The tables; null before Init.
  static InteractProfileRegistry* Registry();
  static AdvertiseProfileTable* AdvertiseTable();
  /// Entries the advertise table has room for (0 before Init).
  static uint32_t ProfileEntries();

  /// The interactive lists an object joins at initialisation by its block's flags: the global
  /// list (bit 1), or the other one (bits 1 and 2 clear); in birth order.
  enum class InteractiveList : uint32_t { kGlobal, kOther };
  static const Array<InstanceHandle>& Interactive(InteractiveList list);
  /// Lists the object by its block's flags (once).
  static void RegisterInteractive(Instance& object, uint8_t blockFlags);
  /// Takes the object off both lists.
  static void UnregisterInteractive(const Instance& object);
};

}  // namespace zyn
