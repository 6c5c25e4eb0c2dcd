#pragma once
// Materials for the Direct3D 9 tests, written by the packer's material writer and placed as
// the loader leaves them: they draw with the device's built-in libraries (mapped to the ids
// below) and every present pass record asks for "Position" and "Color1", so rigid and
// skinned variants find a declaration over the built-in format 0.
//
//   zyn::test::LoadedMaterials materials(device);
//   packer::MaterialSource source = zyn::test::LoadedMaterials::Source();
//   source.flagsA = 0x800;
//   zyn::PCMaterial* material = materials.Make(source);   // released with `materials`

#include <iterator>
#include <vector>

#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/params/VertexDecl.h"
#include "tests/support/PlacedMaterialSection.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace zyn::test {

class LoadedMaterials {
 public:
  static constexpr uint32_t kVertexLibrary = 1;  // two entries: rigid, skinned
  static constexpr uint32_t kPixelLibrary = 2;   // one entry
  static constexpr uint32_t kPixelLibrary2 = 3;  // two entries
  static constexpr float kOwnConstants[4] = {1.0f, 2.0f, 3.0f, 4.0f};

  explicit LoadedMaterials(PCRenderDevice* device) : device_(device) {
    const PCDeviceMaterials& materials = device->GetMaterials();
    resources_[{packer::kShaderLibSectionType, kVertexLibrary}] = materials.GetLibrary(PCBuiltInLibraryRole::ErrorVertex);
    resources_[{packer::kShaderLibSectionType, kPixelLibrary}] = materials.GetLibrary(PCBuiltInLibraryRole::Pixel1);
    resources_[{packer::kShaderLibSectionType, kPixelLibrary2}] = materials.GetLibrary(PCBuiltInLibraryRole::Pixel2);
  }
  ~LoadedMaterials() {
    for (PCMaterial* material : made_) material->Release();
    for (StreamRequestDecl* request : requests_) StreamRequestDecl::Free(request);
  }
  LoadedMaterials(const LoadedMaterials&) = delete;
  LoadedMaterials& operator=(const LoadedMaterials&) = delete;

  static packer::MaterialPassSource Pass(uint32_t kind, uint32_t pixel = kPixelLibrary) {
    packer::MaterialPassSource pass;
    pass.kind = kind;
    pass.vertex = kVertexLibrary;
    pass.pixel = pixel;
    pass.pixelStage.constants.assign(std::begin(kOwnConstants), std::end(kOwnConstants));
    return pass;
  }
  /// Slots 0-5, 7 and 8 present; slot 1 and 8 draw with the two-entry pixel library.
  static packer::MaterialSource Source() {
    packer::MaterialSource source;
    source.id = 77;
    source.name = "crate";
    for (const uint32_t kind : {0u, 2u, 3u, 4u, 5u, 7u}) source.passes.push_back(Pass(kind));
    source.passes.push_back(Pass(1, kPixelLibrary2));
    source.passes.push_back(Pass(8, kPixelLibrary2));
    return source;
  }
  /// The pass source of `kind` in `source` (it must be there).
  static packer::MaterialPassSource& PassOf(packer::MaterialSource& source, uint32_t kind) {
    for (packer::MaterialPassSource& pass : source.passes) {
      if (pass.kind == kind) return pass;
    }
    return source.passes.front();
  }

  PCMaterial* Make(const packer::MaterialSource& source, uint16_t version = kMaterialDataVersion) {
    const packer::SectionFileSection section = packer::WriteMaterialSection(source);
    void* block = PlaceMaterialSection(section, resources_);
    static_cast<MaterialDataHeader*>(block)->version = version;
    auto* material = static_cast<PCMaterial*>(device_->CreateMaterial());
    material->SetData(block, static_cast<uint32_t>(section.data.size()));
    made_.push_back(material);
    if (!material->UsesErrorData()) GiveInputs(material);
    return material;
  }
  /// Gives every present record of the material a "Position"/"Color1" request for variants 0
  /// and 1; variant 2 finds no declaration.
  void GiveInputs(PCMaterial* material) {
    const StreamRequestEntry entries[] = {
        {VertexDecl::SemanticId("Position"), StreamRequestEntry::kAutoOffset, 2, 0, {0, 0, 0, 0}},
        {VertexDecl::SemanticId("Color1"), StreamRequestEntry::kAutoOffset, 4, 0, {1, 1, 1, 1}}};
    StreamRequestDecl* request = requests_.emplace_back(StreamRequestDecl::Create(entries, 2, 0));
    for (uint32_t slot = 0; slot < kMaterialPassCount; ++slot) {
      if (auto* record = const_cast<MaterialPassRecord*>(material->GetPassRecord(slot))) {
        record->inputs[0] = request;
        record->inputs[1] = request;
      }
    }
  }
  const PlacedResources& GetResources() const { return resources_; }

 private:
  PCRenderDevice* device_;
  PlacedResources resources_;
  std::vector<PCMaterial*> made_;
  std::vector<StreamRequestDecl*> requests_;
};

}  // namespace zyn::test
