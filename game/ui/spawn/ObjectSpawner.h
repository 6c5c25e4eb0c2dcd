#pragma once
// The object spawner: loads an object and births an instance of it for a caller that waits
// on a callback, as the outfit manager does for the outfits it swaps in. Each request holds
// one use of its object's section until it is released; its callback is called once, with
// the instance born (null when the object could not be loaded or born, or when no unit was
// asked for: a load alone) and the request's ticket.
//
//   zyn::ObjectSpawner& spawner = zyn::GetObjectSpawner();
//   const uint32_t ticket = spawner.Request(outfitObjectId, unitId, &record.onLoaded);
//   spawner.Update();                        // each frame: requests whose object is resident
//   spawner.ReleaseInstance(outfit);         // the instance goes, with the object's use
//   spawner.Withdraw(ticket);                // a pending request never calls back
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class Instance;

class ObjectSpawner {
 public:
  /// (the instance born or null, the request's ticket).
  using SpawnCallback = CallbackBase2P<void, Instance*, int>;
  static constexpr int32_t kNoUnit = -1;
  static constexpr uint32_t kNoTicket = 0;
  /// The load mode of an ordinary request.
  static constexpr int kDefaultLoadMode = 3;

  virtual ~ObjectSpawner() = default;
  /// Asks for the object and, once it is resident, births an instance of it in the unit
  /// (kNoUnit: none) and calls back; a resident object is served before this returns. The
  /// ticket; kNoTicket, and no call, without a callback or for object id 0.
  virtual uint32_t Request(uint32_t objectId, int32_t unitId, SpawnCallback* callback,
                           int mode = kDefaultLoadMode) = 0;
  /// Drops the uses that released instances no longer need, then serves the pending requests
  /// whose object became resident, and with null those whose object the loader does not know.
  virtual void Update() = 0;
  /// A pending request is dropped with its use and never calls back; false when the ticket is
  /// not pending.
  virtual bool Withdraw(uint32_t ticket) = 0;
  /// The request goes; its instance is queued for removal when destroySpawned. The object's
  /// use is kept while the instance lives (it reads the object's data) and dropped by the
  /// first Update after it went. False for an unknown ticket.
  virtual bool Release(uint32_t ticket, bool destroySpawned) = 0;
  /// Release (destroying) of the request that bore the instance; false when none did.
  virtual bool ReleaseInstance(const Instance* instance) = 0;
  /// Release of the oldest request of the object; false when none holds it.
  virtual bool ReleaseObject(uint32_t objectId, bool destroySpawned) = 0;
};

/// The spawner over the world's object loading and instance birth.
class WorldObjectSpawner final : public ObjectSpawner {
 public:
  WorldObjectSpawner() = default;
  WorldObjectSpawner(const WorldObjectSpawner&) = delete;
  WorldObjectSpawner& operator=(const WorldObjectSpawner&) = delete;
  /// Removes the instances it bore that still live and drops every use it holds.
  ~WorldObjectSpawner() override;

  uint32_t Request(uint32_t objectId, int32_t unitId, SpawnCallback* callback, int mode = kDefaultLoadMode) override;
  void Update() override;
  bool Withdraw(uint32_t ticket) override;
  bool Release(uint32_t ticket, bool destroySpawned) override;
  bool ReleaseInstance(const Instance* instance) override;
  bool ReleaseObject(uint32_t objectId, bool destroySpawned) override;

  uint32_t RequestCount() const { return static_cast<uint32_t>(requests_.size()); }
  uint32_t PendingCount() const;
  /// Released requests whose instance still lives, holding their object's use.
  uint32_t LingeringCount() const { return static_cast<uint32_t>(lingering_.size()); }

 private:
  struct Entry {
    uint32_t ticket = kNoTicket;
    uint32_t objectId = 0;
    int32_t unitId = kNoUnit;
    SpawnCallback* callback = nullptr;
    InstanceHandle spawned = {0, 0};
    bool pending = true;
  };
  // Births the entry's instance and calls back; the entry may be released by the callback.
  void Serve(uint32_t ticket);
  Entry* Find(uint32_t ticket);
  void Drop(size_t index, bool destroySpawned);

  struct Lingering {
    InstanceHandle instance = {0, 0};
    uint32_t objectId = 0;
  };
  std::vector<Entry> requests_;
  std::vector<Lingering> lingering_;
  uint32_t lastTicket_ = kNoTicket;
};

/// The spawner the game's outfits use (a WorldObjectSpawner, made on first use).
ObjectSpawner& GetObjectSpawner();

}  // namespace zyn
