#pragma once
// The scene instances a screen (or the menu-state manager) shows behind its panels: each entry
// loads its object, spawns an instance of it once the object is resident and hands the
// instance to the entry's receiver; removing an entry removes its instance and lets its object
// go. Two entries of one object are two instances.
//
//   PanelInstanceList models;                           // the game's objects
//   models.Add(characterObject, modelIndex, this, true, kPanelInstancePriority);
//   ...  OnPanelInstance(instance, characterObject);    // once it is spawned
//   models.RemoveAll();                                 // leaving the screen
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyn {

class Instance;

/// Who is handed an entry's instance.
class PanelInstanceReceiver {
 public:
  virtual ~PanelInstanceReceiver() = default;
  /// The instance of the object (null when the entry asked for the load alone).
  virtual void OnPanelInstance(Instance* instance, uint32_t objectId) = 0;
};

/// What the list asks of the object loader and the instance system.
class PanelObjects {
 public:
  virtual ~PanelObjects() = default;
  /// Asks for the object; true when it is resident already. Otherwise `list` is told
  /// (CompleteRequest with the number) once it has loaded.
  virtual bool RequestLoad(uint32_t objectId, class PanelInstanceList& list, uint32_t requestNumber,
                           int32_t priority) = 0;
  virtual bool IsResident(uint32_t objectId) = 0;
  /// A new instance of the resident object; null when none can be made.
  virtual Instance* Spawn(uint32_t objectId, uint32_t spawnValue) = 0;
  /// Hides or shows the instance's drawing (its drawable's own hidden state).
  virtual void SetHidden(Instance& instance, bool hidden) = 0;
  /// Puts on the hidden look of the instance's object (the first set of its material swaps);
  /// false when the object has none, so there is nothing to restore.
  virtual bool SwapHiddenMaterial(Instance& instance) = 0;
  /// Takes the hidden look off again (its default materials).
  virtual void RestoreMaterial(Instance& instance) = 0;
  virtual void QueueRemoval(Instance& instance) = 0;
  /// Removes the queued instances now.
  virtual void ProcessRemovals() = 0;
  /// Drops the use of the object its request took.
  virtual void Release(uint32_t objectId) = 0;
};

/// The game's object loader and instance system.
PanelObjects& GamePanelObjects();

/// The load priority the screens ask with.
inline constexpr int32_t kPanelInstancePriority = 2;

class PanelInstanceList {
 public:
  struct Entry {
    uint32_t objectId = 0;  ///< above 0: an object this list loaded
    uint32_t spawnValue = 0;
    uint32_t requestNumber = 0;
    Instance* instance = nullptr;
    PanelInstanceReceiver* receiver = nullptr;
    bool spawn = false;
  };

  explicit PanelInstanceList(PanelObjects& objects = GamePanelObjects()) : objects_(objects) {}
  PanelInstanceList(const PanelInstanceList&) = delete;
  PanelInstanceList& operator=(const PanelInstanceList&) = delete;

  /// Empty, the request counter at 0, removals processed at once.
  void Init();
  /// Loads the object for a new entry; with `spawn` an instance of it is made once it is
  /// resident (at once when it is already). The receiver (may be null) is told then.
  void Add(uint32_t objectId, uint32_t spawnValue, PanelInstanceReceiver* receiver, bool spawn, int32_t priority);
  /// The object of a request has loaded: the first entry of that number without an instance
  /// is completed.
  void CompleteRequest(uint32_t requestNumber);
  /// The first entry of the object; null for none.
  const Entry* Find(uint32_t objectId) const;
  /// True when an entry hands its instance to the receiver.
  bool Serves(const PanelInstanceReceiver* receiver) const;
  /// Hides an instance of the list, its material swapped first; true when it was swapped.
  bool Hide(Instance& instance);
  /// Shows an instance of the list, its material restored when Hide swapped it.
  void Show(Instance& instance, bool materialSwapped);
  /// The entry holding the instance goes: its instance removed (queued when asked), its object
  /// let go.
  void RemoveInstance(const Instance* instance, bool queueRemoval);
  /// RemoveInstance for every entry of the object.
  void RemoveObject(uint32_t objectId, bool queueRemoval);
  /// Every entry goes; nothing is processed for an empty list.
  void RemoveAll();

  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  const Entry& At(uint32_t index) const { return entries_[index]; }
  /// False: queued removals wait for the frame's removal step.
  bool processRemovalsAtOnce = true;

 private:
  void RemoveAt(size_t index, bool queueRemoval);

  PanelObjects& objects_;
  std::vector<Entry> entries_;
  uint32_t requestCounter_ = 0;
};

}  // namespace zyn
