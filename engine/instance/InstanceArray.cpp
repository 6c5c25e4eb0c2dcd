#include "engine/instance/InstanceArray.h"

#include <new>

namespace zyn {

namespace {

constexpr char kInstanceArrayName[] = "InstanceArray";
// Buckets the unique-id map reserves: the first tabled prime not below this is allocated.
constexpr uint32_t kUniqueIdBuckets = kInstanceSlotCount;

uint32_t g_birthSerial = 0;

// The instance filed under an id, and how many other live instances carry the same id (a
// forced birth makes such twins; the entry moves to one of them when its instance goes).
struct FiledId {
  Instance* instance;
  uint32_t twins;
};

// One entry per live instance at most (twins share theirs), so its nodes are its own. Built on
// first use; the lookups then reach it through a plain pointer, without a guarded static.
HashMap<uint32_t, FiledId>* g_uniqueIds = nullptr;

[[gnu::noinline, gnu::cold]] HashMap<uint32_t, FiledId>& BuildUniqueIds() {
  static HashMap<uint32_t, FiledId> table(kUniqueIdBuckets);
  table.ReserveNodes(kInstanceSlotCount);
  g_uniqueIds = &table;
  return table;
}

HashMap<uint32_t, FiledId>& UniqueIds() { return g_uniqueIds != nullptr ? *g_uniqueIds : BuildUniqueIds(); }

}  // namespace

constinit InstancePool g_instancePool;

void InitInstanceArray() {
  FreeAllInstances();
  GetInstancePool().Construct(kInstanceArrayName);
  g_birthSerial = 1;
}

void FreeAllInstances() {
  GetInstancePool().Clear();
  UniqueIds().Clear();
}

void ResetInstanceArray() {
  GetInstancePool().Reset();
  UniqueIds().Clear();
}

Instance* AllocateInstance() {
  InstancePool& pool = GetInstancePool();
  // Instance's default constructor is defaulted, so `Instance()` zeroes every member before
  // its initialisers run: the pool's own fill would be a second pass over the record.
  void* storage = pool.AllocateUnfilled();
  if (storage == nullptr) return nullptr;
  Instance* instance = new (storage) Instance();
  const uint64_t handle = pool.HandleOf(instance);
  instance->handle = {HandleLow(handle), HandleHigh(handle)};
  instance->birthSerial = g_birthSerial++;
  return instance;
}

void FreeInstanceSlot(uint32_t slotIndex) {
  InstancePool& pool = GetInstancePool();
  if (slotIndex >= kInstanceSlotCount) return;
  Instance* instance = pool.ItemAt(slotIndex);
  if (HandleLow(pool.HandleOf(instance)) != slotIndex || HandleHigh(pool.HandleOf(instance)) == 0) return;  // free
  instance->birthSerial = 0;
  instance->handle = {0, 0};
  pool.Free(instance);
}

InstanceHandle HandleOf(const Instance* instance) { return instance != nullptr ? instance->handle : InstanceHandle{0, 0}; }

uint32_t GetInstanceCount() { return GetInstancePool().Count(); }

bool InsertUniqueId(Instance& instance) {
  FiledId* filed = UniqueIds().FindValue(instance.uniqueId);
  if (filed == nullptr) {
    UniqueIds().Add(instance.uniqueId, {&instance, 0});
    return true;
  }
  ++filed->twins;
  return false;
}

void EraseUniqueId(const Instance& instance) {
  FiledId* filed = UniqueIds().FindValue(instance.uniqueId);
  if (filed == nullptr) return;
  if (filed->instance != &instance) {  // a twin leaves; the entry stays with the one it names
    if (filed->twins > 0) --filed->twins;
    return;
  }
  if (filed->twins == 0) {
    UniqueIds().Remove(instance.uniqueId);
    return;
  }
  for (Instance* other = FirstUsedInstance(); other != nullptr; other = NextUsedInstance(*other)) {
    if (other != &instance && other->uniqueId == instance.uniqueId) {
      filed->instance = other;
      --filed->twins;
      return;
    }
  }
  UniqueIds().Remove(instance.uniqueId);  // its twins have gone without being erased
}

Instance* FindInstanceByIntroID(uint32_t uniqueId) {
  if (uniqueId == 0) return nullptr;
  const FiledId* filed = UniqueIds().FindValue(uniqueId);
  if (filed == nullptr || filed->instance->IsDying()) return nullptr;
  return filed->instance;
}

uint32_t GetBirthSerialCounter() { return g_birthSerial; }

}  // namespace zyn
