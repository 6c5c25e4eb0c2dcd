#pragma once
// Small IMF tree fixtures: a model with a box and a level count, model instances that count
// their releases, a drawer that records every draw, and placements of records.

#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/render/world/ImfLodTree.h"
#include "engine/render/world/ImfRecord.h"
#include "engine/render/world/ImfRecordDraw.h"
#include "tests/support/RenderModelInstanceFixtures.h"

namespace zyn::test {

/// A model whose box is the given corners (none when `hasBox` is false).
class BoxModel final : public FixtureModel {
 public:
  BoxModel(float half, uint32_t levels = 1, bool hasBox = true)
      : FixtureModel({}), half_(half), levels_(levels), hasBox_(hasBox) {}
  BoxModel(const float minimum[3], const float maximum[3])
      : FixtureModel({}), half_(0.0f), levels_(1), hasBox_(true), explicit_(true) {
    for (int a = 0; a < 3; ++a) {
      minimum_[a] = minimum[a];
      maximum_[a] = maximum[a];
    }
  }
  bool GetBoundingBox(float minimum[3], float maximum[3]) const override {
    for (int a = 0; a < 3; ++a) {
      minimum[a] = explicit_ ? minimum_[a] : -half_;
      maximum[a] = explicit_ ? maximum_[a] : half_;
    }
    return hasBox_;
  }
  uint32_t GetLevelCount() const override { return levels_; }

 private:
  float half_;
  uint32_t levels_;
  bool hasBox_;
  bool explicit_ = false;
  float minimum_[3] = {};
  float maximum_[3] = {};
};

/// A model instance that counts the times it is given back.
class CountingInstance final : public zyn::CommonRenderModelInstance {
 public:
  CountingInstance(zyn::CommonRenderModel* model, zyn::CommonRenderDevice* device, int* releases)
      : CommonRenderModelInstance(model, device), releases_(releases) {}
  uint32_t MatrixCount() const override { return 1; }
  uint32_t MeshFlags() const override { return 0; }
  void MeshRange(float& nearRange, float& farRange) const override { nearRange = farRange = 0.0f; }
  void Draw(zyn::IMatrixState&, float) override {}
  void DrawWithMatrices(const zyn::Matrix&, float) override {}
  void Release() override { ++*releases_; }

 private:
  int* releases_;
};

/// Every record and run drawn, in order.
class RecordingDrawer final : public zyn::ImfRecordDrawer {
 public:
  struct Run {
    std::vector<zyn::IMFRecordDraw> entries;
    std::vector<zyn::IRenderLight*> lights;
    bool fullyVisible;
    bool bit13;
    uint8_t fourBitValue;
  };
  void DrawRecord(const zyn::IMFRecordDraw& draw) override {
    records.push_back(draw);
    lights.emplace_back(draw.lights, draw.lights + draw.lightCount);
  }
  void DrawRun(const zyn::IMFRunDraw& run) override {
    runs.push_back({{run.entries, run.entries + run.entryCount},
                    {run.lights, run.lights + run.lightCount},
                    run.fullyVisible,
                    run.bit13,
                    run.fourBitValue});
  }
  std::vector<zyn::IMFRecordDraw> records;
  std::vector<std::vector<zyn::IRenderLight*>> lights;
  std::vector<Run> runs;

 private:
  zyn::ScopedService<zyn::ImfRecordDrawer> use_{zyn::ImfRecordDrawerSlot(), *this};
};

/// Objects placed by translation, each with its own record, model instance and owner.
class PlacedObjects {
 public:
  PlacedObjects(zyn::CommonRenderDevice* device, zyn::CommonRenderModel* model) : device_(device), model_(model) {}
  /// Each object keeps an owner reference of its own, given back here.
  ~PlacedObjects() {
    for (zyn::IMFPlacement& placement : placements) placement.record->ReleaseOwner();
  }

  /// One more object at (x, y, z), with the creator's two flags.
  uint32_t Add(float x, float y, float z, bool flagA = true, bool flagB = true,
               zyn::CommonRenderModel* model = nullptr) {
    zyn::IMFPlacement& placement = placements.emplace_back();
    placement.world.SetIdentity();
    placement.world.SetTranslation({x, y, z, 1.0f});
    instances_.push_back(std::make_unique<CountingInstance>(model != nullptr ? model : model_, device_, &releases));
    owners_.push_back(std::make_unique<zyn::IMFRecordOwner>());
    auto* record = new zyn::IMFRecord;
    record->Init(owners_.back().get(), nullptr, instances_.back().get(), placement.world, flagA, flagB);
    ++record->ownerRefs;
    placement.record = record;
    return static_cast<uint32_t>(placements.size() - 1);
  }
  std::vector<uint32_t> All() const {
    std::vector<uint32_t> indices(placements.size());
    for (uint32_t i = 0; i < indices.size(); ++i) indices[i] = i;
    return indices;
  }
  zyn::IMFRecordOwner& Owner(uint32_t i) { return *owners_[i]; }

  std::vector<zyn::IMFPlacement> placements;
  int releases = 0;

 private:
  zyn::CommonRenderDevice* device_;
  zyn::CommonRenderModel* model_;
  std::vector<std::unique_ptr<CountingInstance>> instances_;
  std::vector<std::unique_ptr<zyn::IMFRecordOwner>> owners_;
};

}  // namespace zyn::test
