#pragma once
// Fakes of what NPC population asks of the layers around it: views whose cameras, players and
// sight rays a test sets, births that make NPCs (or plain instances) in an NPC world, a shell
// whose memory, frame length, cull distance and region counters a test sets, and population
// data laid out on the game heap where loaded data keeps it.
//
//   test::ScriptedSpawnViews views;                 // installed for its lifetime
//   views.inView = true;  views.cameras = {{0, 0, 0, 0}};  views.raysReach = true;
//   test::WorldSpawnBirths births(world);           // every spawn becomes an NPC of the world

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/memory/MemorySystem.h"

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/population/PopulationShell.h"
#include "game/npc/population/SpawnBirths.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnViews.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {

class ScriptedSpawnViews final : public SpawnViews {
 public:
  bool IsInCameraView(const zyn::Vector3&) override { return inView; }
  uint32_t PlayerCameraCount() override { return static_cast<uint32_t>(cameras.size()); }
  bool PlayerCameraPosition(uint32_t index, zyn::Vector3* out) override {
    if (index >= cameras.size()) return false;
    *out = cameras[index];
    return true;
  }
  bool RayReaches(const zyn::Vector3&, const zyn::Vector3& to, uint32_t mask) override {
    ++rays;
    lastMask = mask;
    lastAim = to;
    return raysReach;
  }

  bool inView = false;
  std::vector<zyn::Vector3> cameras;
  bool raysReach = false;
  uint32_t rays = 0;
  uint32_t lastMask = 0;
  zyn::Vector3 lastAim = {};

 private:
  zyn::ScopedService<SpawnViews> use_{SpawnViewsSlot(), *this};
};

class WorldSpawnBirths final : public SpawnBirths {
 public:
  explicit WorldSpawnBirths(NpcWorld& world) : world_(world) {}
  zyn::Instance* Birth(const zyn::ObjectData& definition, uint16_t unitId, const zyn::Vector3& position,
                       const zyn::Euler&, const void* placement, bool replicated) override {
    births.push_back({&definition, unitId, position, placement, replicated});
    if (failing) return nullptr;
    const uint32_t id = nextId++;
    if (!withNpc) return &world_.AddInstance(id, position);
    NpcComponent* npc = world_.Spawn(id, position);
    return npc != nullptr ? npc->instance : nullptr;
  }
  void Activate(zyn::Instance& instance, int32_t first, int32_t second) override {
    activated.push_back({instance.handle.uniqueId, first, second});
  }

  struct BirthCall {
    const zyn::ObjectData* definition;
    uint16_t unitId;
    zyn::Vector3 position;
    const void* placement;
    bool replicated;
  };
  struct ActivateCall {
    uint32_t uniqueId;
    int32_t first, second;
  };
  std::vector<BirthCall> births;
  std::vector<ActivateCall> activated;
  bool failing = false;
  bool withNpc = true;
  uint32_t nextId = 500;

 private:
  NpcWorld& world_;
  zyn::ScopedService<SpawnBirths> use_{SpawnBirthsSlot(), *this};
};

class ScriptedPopulationShell final : public PopulationShell {
 public:
  int64_t SecondHeapFreeBytes() override { return freeBytes; }
  uint32_t FrameLengthMicros() override { return frameLength; }
  float CullDistance(const zyn::Instance&) override { return cullDistance; }
  RegionCounter RegionCounterOf(const zyn::Instance&, int32_t kind) override {
    return kind >= 0 && kind < 8 ? counters[kind] : RegionCounter{};
  }
  void HeardSpawned(zyn::Instance&, zyn::Instance& spawned) override { heardSpawned.push_back(spawned.handle.uniqueId); }
  void HeardDropped(zyn::Instance&, zyn::Instance*) override { ++heardDropped; }
  bool RequestObject(uint32_t objectId) override {
    requested.push_back(objectId);
    return true;
  }
  void ReleaseObject(uint32_t objectId) override { released.push_back(objectId); }

  int64_t freeBytes = INT64_MAX;
  uint32_t frameLength = 0;
  float cullDistance = -1.0f;
  RegionCounter counters[8] = {};
  std::vector<uint32_t> heardSpawned;
  uint32_t heardDropped = 0;
  std::vector<uint32_t> requested, released;

 private:
  zyn::ScopedService<PopulationShell> use_{PopulationShellSlot(), *this};
};

// Bytes on the game heap, zeroed, where a test lays out a record and what it points to.
class HeapRecord {
 public:
  explicit HeapRecord(size_t size) : size_(size), bytes_(static_cast<uint8_t*>(zyn::GameHeap().Alloc(size, zyn::kMemMisc))) {
    std::memset(bytes_, 0, size_);
  }
  ~HeapRecord() { zyn::GameHeap().Free(bytes_); }
  HeapRecord(const HeapRecord&) = delete;
  HeapRecord& operator=(const HeapRecord&) = delete;
  template <typename T>
  T* At(size_t offset) const {
    return reinterpret_cast<T*>(bytes_ + offset);
  }
  /// A spawn list of the entries at `offset`.
  SpawnList* ListAt(size_t offset, const std::vector<SpawnListEntry>& entries) const {
    auto* list = At<SpawnList>(offset);
    list->count = static_cast<uint32_t>(entries.size());
    if (!entries.empty()) std::memcpy(list->entries, entries.data(), entries.size() * sizeof(SpawnListEntry));
    return list;
  }
  uint8_t* data() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  uint8_t* bytes_;
};

}  // namespace test
