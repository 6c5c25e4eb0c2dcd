#include "engine/instance/InstanceArray.h"

#include <new>

namespace zyn {

namespace {

constexpr char kInstanceArrayName[] = "InstanceArray";
// Buckets the unique-id map reserves: the first tabled prime not below this is allocated.
constexpr uint32_t kUniqueIdBuckets = kInstanceSlotCount;

uint32_t g_birthSerial = 0;

HashMap<uint32_t, Instance*>& UniqueIds() {
  static HashMap<uint32_t, Instance*> map(kUniqueIdBuckets);
  return map;
}

}  // namespace

InstancePool& GetInstancePool() {
  static InstancePool pool;
  return pool;
}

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
  void* storage = pool.Allocate();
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

Instance* GetInstance(InstanceHandle handle) { return FindInstance(handle.slotIndex, handle.uniqueId); }

Instance* FindInstance(uint32_t slotIndex, uint32_t uniqueId) {
  return GetInstancePool().Get(MakeHandle(slotIndex, uniqueId));
}

InstanceHandle HandleOf(const Instance* instance) { return instance != nullptr ? instance->handle : InstanceHandle{0, 0}; }

Instance* FirstUsedInstance() {
  InstancePool& pool = GetInstancePool();
  return pool.UsedHead() != kNoLink ? pool.ItemAt(pool.UsedHead()) : nullptr;
}

Instance* NextUsedInstance(const Instance& instance) {
  InstancePool& pool = GetInstancePool();
  const uint16_t next = pool.NextUsed(pool.IndexOf(&instance));
  return next != kNoLink ? pool.ItemAt(next) : nullptr;
}

uint32_t GetInstanceCount() { return GetInstancePool().Count(); }

bool InsertUniqueId(Instance& instance) { return UniqueIds().Insert(instance.uniqueId, &instance).inserted; }

void EraseUniqueId(const Instance& instance) {
  Instance** filed = UniqueIds().FindValue(instance.uniqueId);
  if (filed == nullptr || *filed != &instance) return;
  // A forced birth may have made a twin with the same id: the entry moves over to it.
  for (Instance* other = FirstUsedInstance(); other != nullptr; other = NextUsedInstance(*other)) {
    if (other != &instance && other->uniqueId == instance.uniqueId) {
      *filed = other;
      return;
    }
  }
  UniqueIds().Remove(instance.uniqueId);
}

Instance* FindInstanceByIntroID(uint32_t uniqueId) {
  if (uniqueId == 0) return nullptr;
  Instance** filed = UniqueIds().FindValue(uniqueId);
  if (filed == nullptr || (*filed)->IsDying()) return nullptr;
  return *filed;
}

uint32_t GetBirthSerialCounter() { return g_birthSerial; }

}  // namespace zyn
