#pragma once
// The Direct3D 9 device's built-in materials: fourteen default materials for draws that bring
// none (two sets of seven blend set-ups that differ in their vertex libraries) and the
// "ErrorMaterial" whose data every rejected material falls back to. Their data is filled in
// code; the libraries and the texture are the device's.
//
//   zyn::PCBuiltInMaterials materials;
//   materials.Build(libraries);
//   zyn::PCMaterial* material = materials.GetDefault(zyn::DefaultMaterialIndex(drawFlags));

#include <cstdint>
#include <memory>
#include <span>

#include "engine/render/dx9/materials/PCMaterial.h"

namespace zyn {

class StreamRequestDecl;

/// What the built-in materials draw with: the built-in libraries by their role, and the
/// texture the default materials' instance texture falls back to.
struct PCBuiltInMaterialLibraries {
  const ShaderLibrary* pixel1 = nullptr;
  const ShaderLibrary* vertex1 = nullptr;
  const ShaderLibrary* vertex2 = nullptr;
  const ShaderLibrary* pixel2 = nullptr;
  const ShaderLibrary* vertex3 = nullptr;
  const ShaderLibrary* vertex4 = nullptr;
  const ShaderLibrary* errorPixel = nullptr;
  const ShaderLibrary* errorVertex = nullptr;
  RenderResource* texture = nullptr;
  /// Every texture of the device, which materials may name (the instance texture among them).
  std::span<RenderResource* const> deviceTextures;
};

/// Draw flags: bits 0-2 the blend kind, bit 28 the first set.
constexpr uint32_t kDefaultMaterialKindMask = 7;
constexpr uint32_t kDefaultMaterialFirstSet = 1u << 28;
/// The default material a draw without a material uses: kind x 2, plus 1 without bit 28.
constexpr uint32_t DefaultMaterialIndex(uint32_t drawFlags) {
  return (drawFlags & kDefaultMaterialKindMask) * 2 + ((drawFlags & kDefaultMaterialFirstSet) == 0 ? 1u : 0u);
}

class PCBuiltInMaterials {
 public:
  static constexpr uint32_t kDefaultCount = 14;

  PCBuiltInMaterials() = default;
  PCBuiltInMaterials(const PCBuiltInMaterials&) = delete;
  PCBuiltInMaterials& operator=(const PCBuiltInMaterials&) = delete;
  ~PCBuiltInMaterials() { Release(); }

  /// Makes the fourteen default materials and the error material; built again, the old go first.
  void Build(const PCBuiltInMaterialLibraries& libraries);
  void Release();

  /// What the device's materials fall back to and which libraries count as loaded.
  const PCMaterialHost& GetHost() const { return host_; }
  /// Default material `index`, or null.
  PCMaterial* GetDefault(uint32_t index) const { return index < kDefaultCount ? defaults_[index].get() : nullptr; }
  PCMaterial* GetErrorMaterial() const { return error_.get(); }

 private:
  static constexpr uint32_t kLibraryCount = 8;
  static constexpr uint32_t kInputCount = 3;

  PCMaterialHost host_;
  const ShaderLibrary* libraries_[kLibraryCount] = {};
  void* errorBlock_ = nullptr;
  char* errorName_ = nullptr;
  StreamRequestDecl* defaultInputs_ = nullptr;
  StreamRequestDecl* rigidInputs_ = nullptr;
  StreamRequestDecl* skinnedInputs_ = nullptr;
  const StreamRequestDecl* inputs_[kInputCount] = {};
  std::unique_ptr<PCMaterial> error_;
  std::unique_ptr<PCMaterial> defaults_[kDefaultCount];
};

}  // namespace zyn
