#pragma once
// The objects a queued player waits for: the player object itself and the objects it depends
// on. The spawner asks each frame whether all are resident and requests the missing ones.
//
//   zyn::PendingPlayer objects;
//   objects.Add(playerObjectId);
//   objects.Add(bowObjectId);
//   if (!objects.AreObjectsLoaded()) objects.RequestObjects();

#include <cstdint>

namespace zyn {

class PendingPlayer {
 public:
  static constexpr uint32_t kMaxObjects = 8;
  /// The loader's mode for the objects a player needs.
  static constexpr int kLoadMode = 3;

  /// Lists an object id (0 and ids already listed are skipped); false when the list is full.
  bool Add(uint32_t objectId);
  /// True when every listed object is resident (an empty list is loaded).
  bool AreObjectsLoaded() const;
  /// Asks the loader for every listed object that is neither resident nor loading.
  void RequestObjects() const;

  uint32_t Count() const { return count_; }
  uint32_t At(uint32_t index) const { return objectIds_[index]; }

 private:
  uint32_t objectIds_[kMaxObjects] = {};
  uint32_t count_ = 0;
};

}  // namespace zyn
