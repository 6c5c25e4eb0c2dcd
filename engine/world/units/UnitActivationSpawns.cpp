// The part spawns and the IMF model list of the unit activation manager.
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/units/UnitImfRecord.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitPartServices.h"

namespace zyn {

namespace {
// The loaded-model record: +0 its kind, +4 the byte marking it listed for a refresh.
constexpr uint32_t kModelQueuedByte = 4;
constexpr uint32_t kModelKindDrawable = 2;
constexpr uint32_t kModelKindTreeNode = 3;
constexpr uint16_t kImfInactive = 0x1;

// The mark sits in the loaded model's own bytes, not in the UnitImfRecord, so loadedModel must be
// non-null here.
uint8_t& QueuedByte(UnitImfRecord& record) {
  return reinterpret_cast<uint8_t*>(record.loadedModel.Get())[kModelQueuedByte];
}
}  // namespace

// A null instance still takes an entry, with a null handle. The unit id is cut to 16 bits, which
// is why the lookups below cast theirs before comparing.
void UnitActivationManager::AddPartSpawn(Instance* instance, int32_t unitId, int32_t part) {
  if (spawnCount_ == kMaxSpawns) return;
  spawns_[spawnCount_++] = PartSpawn{instance != nullptr ? HandleOf(instance) : InstanceHandle{},
                                     static_cast<uint16_t>(unitId), part};
}

// Fills the gap with the last entry, so order is not kept: removing index 1 of 4 moves entry 3 to
// index 1 and leaves three. Callers looping over the table must test the same index again.
void UnitActivationManager::RemoveSpawn(uint32_t index) {
  --spawnCount_;
  if (index == spawnCount_) return;
  spawns_[index] = spawns_[spawnCount_];
  // The moved entry is tested again: an instance gone meanwhile leaves a null handle.
  if (GetInstance(spawns_[index].handle) == nullptr) spawns_[index].handle = InstanceHandle{};
}

void UnitActivationManager::ForgetUnitSpawns(int32_t unitId) {
  for (uint32_t i = 0; i < spawnCount_;) {
    if (spawns_[i].unitId == static_cast<uint16_t>(unitId))
      RemoveSpawn(i);
    else
      ++i;
  }
}

void UnitActivationManager::RemovePartSpawns(int32_t unitId, int32_t part) {
  for (uint32_t i = 0; i < spawnCount_;) {
    const PartSpawn& spawn = spawns_[i];
    if (spawn.unitId != static_cast<uint16_t>(unitId) || spawn.part != part) {
      ++i;
      continue;
    }
    if (Instance* instance = GetInstance(spawn.handle)) {
      // An instance already gone skips this step and only loses its entry.
      QueueInstanceRemoval(*instance);
      UnitPartServicesSlot().Get().OnSpawnRemoved(*instance);
    }
    RemoveSpawn(i);
  }
}

void UnitActivationManager::BeginImfBatch() {
  if (imfBatchDepth_++ == 0) {
    imfLoads_ = std::make_unique<ImfLoad[]>(kMaxImfLoads);
    imfLoadCount_ = 0;
  }
}

void UnitActivationManager::QueueImfModelLoad(UnitImfRecord& record, StreamUnit& unit) {
  // A full list drops the model unmarked, so a later batch can still list it.
  if (imfLoads_ == nullptr || record.loadedModel == nullptr || imfLoadCount_ == kMaxImfLoads) return;
  uint8_t& queued = QueuedByte(record);
  if (queued != 0) return;
  imfLoads_[imfLoadCount_++] = ImfLoad{&record, &unit};
  queued = 1;
}

void UnitActivationManager::FlushImfModelLoads() {
  // With two nested batches the depth goes 2, 1, 0, and only the step to 0 goes on to the refresh.
  if (imfBatchDepth_ == 0 || --imfBatchDepth_ != 0) return;
  UnitPartServices& services = UnitPartServicesSlot().Get();
  for (uint32_t i = 0; i < imfLoadCount_; ++i) {
    UnitImfRecord& record = *imfLoads_[i].record;
    // Tested at the flush rather than when listed, so the flag's state after the whole batch
    // decides.
    if ((record.flags & kImfInactive) == 0) {
      const uint32_t kind = *record.loadedModel.Get();
      if (kind == kModelKindDrawable) services.RefreshImfModel(record, *imfLoads_[i].unit);
      if (kind == kModelKindTreeNode) services.SetUpImfRenderModel(record, *imfLoads_[i].unit);
    }
    // Cleared for inactive records too; a mark left set would make QueueImfModelLoad turn the
    // model away in later batches.
    QueuedByte(record) = 0;
  }
  imfLoads_.reset();
  imfLoadCount_ = 0;
}

}  // namespace zyn
