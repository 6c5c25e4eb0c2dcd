#pragma once
// Render-core fixtures for model and terrain instances: a material with settable data words
// and back-end answers, a render model of a few groups over one batch, and a model instance
// whose back-end operations do nothing.
//
//   zyn::test::FixtureMaterial material(0x100, 0x3);   // id 0x100, passes 0 and 1
//   zyn::test::FixtureModel model({&material, &other});
//   zyn::test::FixtureModelInstance instance(&model, &device);

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/render/models/CommonMaterial.h"
#include "engine/render/models/CommonRenderModel.h"
#include "engine/render/models/CommonRenderModelInstance.h"

namespace zyn::test {

class FixtureMaterial final : public CommonMaterial {
 public:
  /// An opaque blend state word (write mask bits set, no blending).
  static constexpr uint32_t kOpaqueBlend = 0x07000000;

  FixtureMaterial(uint32_t id, uint32_t passWord) : passWord_(passWord) {
    words_[kIdWord] = id;
    words_[kBlendStateWord] = kOpaqueBlend;
    SetData(words_);
  }
  ~FixtureMaterial() override = default;

  bool Build(void*, uint32_t) override { return false; }
  void Release() override {}
  uint32_t GetFlagsA() const override { return flagsA; }
  uint32_t GetPassWord() const override { return passWord_; }
  uint16_t GetPassMask(uint32_t) const override { return passFlags; }
  bool IsTessellated() const override { return tessellated; }

  uint32_t& Word(uint32_t index) { return words_[index]; }

  uint32_t flagsA = 0;
  uint16_t passFlags = 0;
  bool tessellated = false;

 private:
  uint32_t words_[16] = {};
  uint32_t passWord_;
};

/// A model of one group per material (keys 0, so the materials' ids select them), over one
/// batch of `kVertices` vertices.
class FixtureModel : public CommonRenderModel {
 public:
  static constexpr uint32_t kVertices = 4;

  explicit FixtureModel(std::initializer_list<CommonMaterial*> materials) {
    for (CommonMaterial* material : materials) {
      MeshGroupDesc desc = {};
      desc.material = material;
      desc.firstIndex = 0;
      desc.triangleCount = 2;
      desc.vertexCount = kVertices;
      groups_.push_back(desc);
      GroupRecord record = {};
      record.material = material;
      record.Init();
      records_.push_back(record);
      states_.push_back({0, 1.0f, 0, 0});
    }
    batch_ = {uint32_t(groups_.size()), reinterpret_cast<const uint8_t*>(vertices_), sizeof(float) * 4};
    mesh_.key = 0;
    mesh_.groups = groups_.data();
    mesh_.batches = &batch_;
    mesh_.indices = indices_;
    mesh_.groupCount = uint32_t(groups_.size());
    mesh_.batchCount = 1;
  }

  RenderMesh& GetMesh() override { return mesh_; }
  GroupState* GetDefaultGroupStates() override { return states_.data(); }
  GroupRecord* GetDefaultGroupRecords() override { return records_.data(); }
  void GetDistancePair(float out[2]) override {
    out[0] = 10.0f;
    out[1] = 500.0f;
  }
  MeshGroupDesc& Group(uint32_t i) { return groups_[i]; }

 private:
  std::vector<MeshGroupDesc> groups_;
  std::vector<GroupRecord> records_;
  std::vector<GroupState> states_;
  MeshBatch batch_ = {};
  RenderMesh mesh_;
  // A unit square in the capture cube's corner, two triangles.
  const float vertices_[kVertices * 4] = {0.1f, 0.1f, 0.5f, 0, 0.9f, 0.1f, 0.5f, 0, 0.9f, 0.9f, 0.5f, 0, 0.1f, 0.9f, 0.5f, 0};
  const uint16_t indices_[6] = {0, 1, 2, 0, 2, 3};
};

/// A model instance whose back-end operations do nothing.
class FixtureModelInstance final : public CommonRenderModelInstance {
 public:
  using CommonRenderModelInstance::CommonRenderModelInstance;
  uint32_t MatrixCount() const override { return 1; }
  uint32_t MeshFlags() const override { return 0; }
  void MeshRange(float& nearRange, float& farRange) const override { nearRange = farRange = 0.0f; }
  void Draw(IMatrixState&, float) override {}
  void DrawWithMatrices(const Matrix&, float) override {}
  void Release() override {}
};

}  // namespace zyn::test
