#pragma once
// A stream unit with an origin and a runtime for IMF records, and recording IMF render
// services (model resources by key, scene entities that log, a scriptable view, vision mode
// and conditions, a physics world that keeps its collision instances), for one test's
// lifetime (the stream slots are freed after).
//
//   ::test::ImfUnit unit(0, 40, {100, 0, 0});            // slot 0, unit 40, origin
//   ::test::RecordingImfServices services;               // in force
//   zyn::UnitImfRecord* record = unit.AddRecord();       // low, zeroed, bit index set
//   services.resources[7] = entry;

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/PartMask.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/imf/ImfJobs.h"
#include "engine/world/imf/ImfModelResources.h"
#include "engine/world/imf/ImfSceneEntities.h"

namespace test {

class ImfUnit {
 public:
  static constexpr uint32_t kRecordCapacity = 64;

  ImfUnit(int slot, int32_t unitId, zyn::StoredVector origin) : unit_(zyn::GetStreamUnits()[slot]) {
    data_ = new zyn::UnitData{};
    header_ = new zyn::UnitHeader{};
    origin_ = new zyn::StoredVector(origin);
    header_->origin = origin_;
    data_->header = header_;
    unit_.unitId = unitId;
    unit_.state = zyn::StreamUnit::kLoaded;
    unit_.unitData = data_;
    unit_.runtime = MakeRuntime().release();  // the slots' reset frees it
  }
  ~ImfUnit() {
    zyn::ResetStreamUnits();
    for (zyn::UnitImfRecord* record : records_) delete record;
    delete origin_;
    delete header_;
    delete data_;
  }
  ImfUnit(const ImfUnit&) = delete;
  ImfUnit& operator=(const ImfUnit&) = delete;

  zyn::StreamUnit& Unit() { return unit_; }
  zyn::UnitRuntime& Runtime() { return *unit_.runtime; }
  /// A zeroed record with the identity matrix, scale 1 and its bit index.
  zyn::UnitImfRecord* AddRecord() {
    auto* record = new zyn::UnitImfRecord{};
    for (int i = 0; i < 4; ++i) record->matrix[i * 5] = 1.0f;
    record->scale = 1.0f;
    record->lodOwn = 0;
    record->lodFar = zyn::UnitImfRecord::kOwnLod;
    record->collisionMaterial = -1;
    record->bitIndex = static_cast<uint32_t>(records_.size());
    records_.push_back(record);
    return record;
  }

 private:
  static std::unique_ptr<zyn::UnitRuntime> MakeRuntime() {
    char error[160];
    std::unique_ptr<zyn::UnitRuntime> runtime = zyn::UnitRuntime::Create({}, false, error, sizeof error);
    for (zyn::Array<uint32_t>* bits : {&runtime->imfKind2, &runtime->imfHasCollision})
      bits->Resize(kRecordCapacity / 32, 0u);
    return runtime;
  }

  zyn::StreamUnit& unit_;
  zyn::UnitData* data_;
  zyn::UnitHeader* header_;
  zyn::StoredVector* origin_;
  std::vector<zyn::UnitImfRecord*> records_;
};

/// An IMF record of an ImfListUnit.
struct ImfRecordSpec {
  int32_t part = -1;
  const char* modelFile = nullptr;  // null: no model file of its own
  uint32_t modelKey = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float streamingRadius = 0.0f;
};

/// A loaded unit whose contents list IMF records laid out in one section, with its runtime
/// built over them (bit indexes, named and part sets, part ranges). Its records link through
/// 32-bit data words, so they live on the low game heap in every build.
class ImfListUnit {
 public:
  ImfListUnit(int slot, int32_t unitId, const std::vector<ImfRecordSpec>& specs, bool distanceActivated)
      : unit_(zyn::GetStreamUnits()[slot]) {
    const uint32_t count = static_cast<uint32_t>(specs.size());
    size_t names = 0;
    for (const ImfRecordSpec& spec : specs) names += spec.modelFile != nullptr ? std::strlen(spec.modelFile) + 1 : 0;
    size_ = count * sizeof(zyn::UnitImfRecord) + count * sizeof(zyn::Ptr32<zyn::UnitImfRecord>) + names;
    section_ = static_cast<uint8_t*>(zyn::GameHeap().Alloc(static_cast<uint32_t>(size_), zyn::kMemMisc));
    std::memset(section_, 0, size_);
    auto* records = reinterpret_cast<zyn::UnitImfRecord*>(section_);
    auto* list = reinterpret_cast<zyn::Ptr32<zyn::UnitImfRecord>*>(section_ + count * sizeof(zyn::UnitImfRecord));
    char* text = reinterpret_cast<char*>(list + count);
    for (uint32_t i = 0; i < count; ++i) {
      zyn::UnitImfRecord& record = records[i];
      for (int k = 0; k < 4; ++k) record.matrix[k * 5] = 1.0f;
      record.matrix[12] = specs[i].x;
      record.matrix[13] = specs[i].y;
      record.matrix[14] = specs[i].z;
      record.scale = 1.0f;
      record.lodFar = zyn::UnitImfRecord::kOwnLod;
      record.collisionMaterial = -1;
      record.part = specs[i].part;
      record.modelKey = specs[i].modelKey;
      record.streamingRadius = specs[i].streamingRadius;
      if (specs[i].modelFile != nullptr) {
        std::strcpy(text, specs[i].modelFile);
        record.modelFileName = text;
        text += std::strlen(text) + 1;
      }
      list[i] = &record;
    }
    contents_ = LowNew<zyn::UnitContents>();
    contents_->imfCount = count;
    contents_->imfs = list;
    settings_ = LowNew<zyn::UnitSettings>();
    settings_->flags = distanceActivated ? 0x8u : 0u;
    data_ = LowNew<zyn::UnitData>();
    data_->contents = contents_;
    data_->settings = settings_;
    unit_.unitId = unitId;
    unit_.state = zyn::StreamUnit::kLoaded;
    unit_.unitData = data_;
    char error[160];
    const zyn::UnitRecordLists lists{nullptr, 0, list, count, section_, static_cast<uint32_t>(size_)};
    unit_.runtime = zyn::UnitRuntime::Create(lists, false, error, sizeof error).release();  // the reset frees it
  }
  ~ImfListUnit() {
    zyn::GetImfJobs().AbortUnitJobs(unit_);  // as an unload would: no job keeps the slot
    zyn::ResetStreamUnits();
    LowDelete(data_);
    LowDelete(settings_);
    LowDelete(contents_);
    zyn::GameHeap().Free(section_);
  }
  ImfListUnit(const ImfListUnit&) = delete;
  ImfListUnit& operator=(const ImfListUnit&) = delete;

  zyn::StreamUnit& Unit() { return unit_; }
  zyn::UnitImfRecord& Record(uint32_t index) { return *contents_->imfs.Get()[index].Get(); }
  /// Parts 0 .. count - 1 (and the default part) of the unit's settings; masks of its own.
  void SetParts(uint32_t count, std::vector<int32_t> active, std::vector<int32_t> loaded) {
    settings_->partCount = count;
    for (int32_t part : active) active_.Set(part);
    for (int32_t part : loaded) loaded_.Set(part);
    unit_.activeParts = &active_;
    unit_.loadedParts = &loaded_;
  }

 private:
  template <typename T>
  static T* LowNew() {
    return new (zyn::GameHeap().Alloc(sizeof(T), zyn::kMemMisc)) T{};
  }
  template <typename T>
  static void LowDelete(T* record) {
    record->~T();
    zyn::GameHeap().Free(record);
  }

  zyn::StreamUnit& unit_;
  zyn::PartMask active_{};
  zyn::PartMask loaded_{};
  uint8_t* section_ = nullptr;
  size_t size_ = 0;
  zyn::UnitContents* contents_ = nullptr;
  zyn::UnitSettings* settings_ = nullptr;
  zyn::UnitData* data_ = nullptr;
};

class RecordingImfServices final : public zyn::ImfRenderServices, public zyn::ImfSceneEntities {
 public:
  const zyn::ImfModelResourceEntry* FindModelResource(uint32_t key) override {
    auto found = resources.find(key);
    return found != resources.end() ? found->second : nullptr;
  }
  // Entities are handles into a table of this fake's own, never followed.
  zyn::SceneEntity* CreateEntity() override { return reinterpret_cast<zyn::SceneEntity*>(&entities[made++ % 64]); }
  void ReleaseEntity(zyn::SceneEntity*) override { log.push_back("entity released"); }
  void SetName(zyn::SceneEntity*, uint32_t word) override { log.push_back("name " + std::to_string(word)); }
  void SetEnabled(zyn::SceneEntity*, bool enabled) override { log.push_back(enabled ? "enabled" : "disabled"); }
  void SetDrawable(zyn::SceneEntity*, zyn::IDrawable*) override { log.push_back("drawable"); }
  void SetModeWord(zyn::SceneEntity*, uint32_t word) override { log.push_back("mode " + std::to_string(word)); }
  void SetMatrix(zyn::SceneEntity*, const zyn::Matrix& m) override { log.push_back("matrix x " + std::to_string(m.m[3][0])); }
  void SetCellGroup(zyn::SceneEntity*, void* group) override {
    log.push_back(group != nullptr ? "cell group" : "no cell group");
  }
  void SetUpdateMode(zyn::SceneEntity*, uint32_t a, uint32_t b) override {
    log.push_back("update " + std::to_string(a) + " " + std::to_string(b));
  }
  void* GlobalCellGroup() override { return &globalCellGroup; }
  zyn::Vector3 ViewCameraPosition() override { return camera; }
  float ViewLodFactor() override { return 1.0f; }
  float ScaleLodDistance(float distance, float, uint8_t) override { return distance; }
  bool IsVisionModeActive() override { return visionMode; }
  float VisionModeBlend() override { return 0.25f; }
  uint32_t HighlightPassMask() override { return 0x40; }
  bool PassesCondition(const zyn::StreamUnit&, int32_t condition) override { return condition == passingCondition; }
  int32_t UnitCollisionMaterial(const zyn::StreamUnit&, uint32_t index) override {
    return index < 4 ? static_cast<int32_t>(1000 + index * 96) : -1;
  }
  void AddCollision(zyn::ImfCollisionInstance& instance) override {
    collisions.push_back(&instance);
    addedAt.push_back({instance.matrix.m[3][0], instance.matrix.m[3][1], instance.matrix.m[3][2], 0.0f});
  }
  void RemoveCollision(zyn::ImfCollisionInstance& instance) override {
    std::erase(collisions, &instance);
    log.push_back("collision removed");
  }

  std::map<uint32_t, const zyn::ImfModelResourceEntry*> resources;
  zyn::Vector3 camera = {};
  bool visionMode = false;
  int32_t passingCondition = -2;
  int globalCellGroup = 0;
  std::vector<std::string> log;
  std::vector<zyn::ImfCollisionInstance*> collisions;
  std::vector<zyn::Vector3> addedAt;  // where each instance stood when the world took it
  int entities[64] = {};
  uint32_t made = 0;

 private:
  zyn::ScopedService<zyn::ImfRenderServices> use_{zyn::ImfRenderServicesSlot(), *this};
  zyn::ScopedService<zyn::ImfSceneEntities> useEntities_{zyn::ImfSceneEntitiesSlot(), *this};
};

}  // namespace test
