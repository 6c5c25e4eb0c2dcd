#pragma once
// Direct3D 9 render models loaded from the packer's mesh data as the section loader leaves
// them, over two loaded materials and a texture, on the recording device with an open
// frame; the models are released, and the frames that destroy them run, at tear-down.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/dx9/models/PCRenderModel.h"
#include "engine/render/resources/RenderResources.h"
#include "tests/engine/render/dx9/LoadedMaterials.h"
#include "tests/engine/render/dx9/PCFrameFixture.h"
#include "tests/support/RenderMeshCrate.h"
#include "tests/support/RenderMeshLoading.h"
#include "tools/packer/models/RenderMeshWriter.h"

namespace zyn::test {

class PCModelFixture : public PCFrameFixture {
 protected:
  void SetUp() override {
    PCFrameFixture::SetUp();
    materials_ = std::make_unique<LoadedMaterials>(device_);
    stone_ = materials_->Make(LoadedMaterials::Source());
    bark_ = materials_->Make(LoadedMaterials::Source());
    texture_ = static_cast<RenderResource*>(device_->CreateTexture());
  }
  void TearDown() override {
    for (PCRenderModel* model : models_) model->Release();
    device_->EndFrame();
    for (int frame = 0; frame < 3; ++frame) {
      device_->BeginFrame(0.0f);
      device_->EndFrame();
    }
    texture_->Release();
    materials_.reset();
    PCFrameFixture::TearDown();
  }

  static packer::RenderMeshSource Crate() { return CrateMesh(); }
  PCRenderModel* Load(const packer::RenderMeshData& data, std::map<uint32_t, void*> objects = {}) {
    if (objects.empty()) objects = {{kStoneId, stone_}, {kBarkId, bark_}, {kTextureId, texture_}};
    auto* model = static_cast<PCRenderModel*>(
        device_->CreateRenderResource(kRenderResourceModel, static_cast<uint32_t>(data.bytes.size())));
    models_.push_back(model);
    model->Fill(data.bytes.data(), static_cast<uint32_t>(data.bytes.size()), 0);
    RelocateRenderMesh(static_cast<uint8_t*>(model->GetData()), data, objects);
    return model;
  }
  PCRenderModel* Build(const packer::RenderMeshSource& mesh) {
    PCRenderModel* model = Load(packer::WriteRenderMesh(mesh));
    model->Construct();
    return model;
  }
  /// The header's word at `offset` set to `word` before the model is built.
  PCRenderModel* BuildWithHeaderWord(uint32_t offset, uint32_t word) {
    packer::RenderMeshData data = packer::WriteRenderMesh(Crate());
    std::memcpy(data.bytes.data() + data.headerOffset + offset, &word, sizeof(word));
    PCRenderModel* model = Load(data);
    model->Construct();
    return model;
  }

  std::unique_ptr<LoadedMaterials> materials_;
  PCMaterial* stone_ = nullptr;
  PCMaterial* bark_ = nullptr;
  RenderResource* texture_ = nullptr;
  std::vector<PCRenderModel*> models_;
};

}  // namespace zyn::test
