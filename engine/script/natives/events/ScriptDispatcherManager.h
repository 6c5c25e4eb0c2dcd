#pragma once
// The live dispatcher objects (script objects that hear world-wide happenings: an animation
// that ended, a markup touched or released) and the broadcasts to them, in list order. The
// game makes one manager at start-up and makes it current; dispatchers join it at Init and
// leave at Reset or when they are destroyed.
//
//   zyn::SetCurrentDispatcherManager(&manager);
//   zyn::CurrentDispatcherManager()->BroadcastAnimationDone(objectWord, recordAddress);

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zyn {

class ScriptObject;

class ScriptDispatcherManager {
 public:
  ScriptDispatcherManager() = default;
  /// Forgets the list; the dispatchers are not touched.
  virtual ~ScriptDispatcherManager();
  ScriptDispatcherManager(const ScriptDispatcherManager&) = delete;
  ScriptDispatcherManager& operator=(const ScriptDispatcherManager&) = delete;

  /// Appends a dispatcher at the end of the list.
  void Append(ScriptObject* dispatcher);
  /// Removes the first entry holding the dispatcher; nothing when absent.
  void Remove(ScriptObject* dispatcher);
  bool Contains(const ScriptObject* dispatcher) const;
  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  /// The dispatcher at a place of the list, or null.
  ScriptObject* At(uint32_t index) const { return index < entries_.size() ? entries_[index].dispatcher : nullptr; }

  /// Each dispatcher's animation event with (the instance's script object, the animation
  /// record's script address).
  void BroadcastAnimationDone(uint32_t instanceObject, uint32_t animationRecord);
  /// Each dispatcher's markup events with (first word, the markup value's script address).
  void BroadcastMarkupTouched(uint32_t firstWord, uint32_t markupValue);
  void BroadcastMarkupReleased(uint32_t firstWord, uint32_t markupValue);

 private:
  struct Entry {
    ScriptObject* dispatcher;
    uint64_t serial;  ///< tells an entry from a later one of the same object
  };
  // Walks a snapshot of the list: dispatchers may join and leave while events run; one that
  // left before its turn is skipped, one that joined waits for the next broadcast.
  void Broadcast(uint32_t method, uint32_t first, uint32_t second);
  bool IsListed(const Entry& entry) const;

  std::vector<Entry> entries_;
  uint64_t nextSerial_ = 1;
};

/// The current manager, or null before the game makes one.
ScriptDispatcherManager* CurrentDispatcherManager();
void SetCurrentDispatcherManager(ScriptDispatcherManager* manager);

}  // namespace zyn
