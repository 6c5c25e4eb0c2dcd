#pragma once
// The device's built-in materials: two groups of seven made from two templates with the
// blend words the default draws use, and the error material whose data every unusable
// material falls back to. They live as long as the device's built-in libraries.
//
//   zyn::PCDX11BuiltInMaterials materials;
//   materials.Build(libraries);
//   zyn::PCDX11Material* fallback = materials.GetDefault(2 * (flags & 7) + 1);

#include <cstdint>
#include <memory>

#include "engine/render/dx11/materials/PCDX11Material.h"

namespace zyn {

class PCDX11BuiltInShaderLibs;
class StreamRequestDecl;

class PCDX11BuiltInMaterials {
 public:
  static constexpr uint32_t kGroupCount = 2;
  static constexpr uint32_t kGroupSize = 7;
  static constexpr uint32_t kDefaultCount = kGroupCount * kGroupSize;
  /// The error record: the header and its one draw block (pass records 0, 1, 3 and 8).
  static constexpr uint32_t kRecordBytes = sizeof(MaterialDataHeader) + sizeof(MaterialPassRecord);

  PCDX11BuiltInMaterials() = default;
  PCDX11BuiltInMaterials(const PCDX11BuiltInMaterials&) = delete;
  PCDX11BuiltInMaterials& operator=(const PCDX11BuiltInMaterials&) = delete;
  ~PCDX11BuiltInMaterials() { Release(); }

  /// Makes the error record over the error libraries, the error material and the fourteen
  /// built-in materials over the libraries' first pixel and vertex libraries; built again,
  /// the old ones go first. It becomes the process's current set.
  void Build(const PCDX11BuiltInShaderLibs& libraries);
  /// Destroys the materials and the error record.
  void Release();

  /// What materials of this device fall back to: the error record and the libraries.
  const PCDX11MaterialHost& GetHost() const { return host_; }
  /// Default material `index` (2 x kind + 1 for the second template's group), or null.
  PCDX11Material* GetDefault(uint32_t index) const;
  PCDX11Material* GetErrorMaterial() const { return error_.get(); }

 private:
  PCDX11MaterialHost host_;
  void* errorRecord_ = nullptr;
  char* errorName_ = nullptr;
  char* builtInName_ = nullptr;
  StreamRequestDecl* rigidInputs_ = nullptr;
  StreamRequestDecl* skinnedInputs_ = nullptr;
  std::unique_ptr<PCDX11Material> error_;
  std::unique_ptr<PCDX11Material> defaults_[kDefaultCount];
};

/// The set built last and not yet released, or null.
const PCDX11BuiltInMaterials* CurrentPCDX11BuiltInMaterials();

}  // namespace zyn
