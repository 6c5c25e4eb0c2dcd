#pragma once
// The device's built-in shader libraries: 46 libraries built over the blobs of the program's
// built-in shader section, in a fixed order, 44 of them into numbered slots and the last two
// as the error material's pixel and vertex libraries. Libraries meant for feature level 11_0
// are left out on lesser devices; compute, geometry and hair libraries are lazy.
//
//   PCDX11BuiltInShaderLibs libraries;
//   if (!CreateBuiltInResources(&libraries, BuiltInShaderSectionBytes(), shaderManager,
//                               adapter->featureLevel, hairQuality)) ...   // damaged section: logged
//   PCDX11Shader* gamma = libraries.GetLibrary(15)->GetTable()->GetShader(0);

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"

namespace zyn {

constexpr uint32_t kBuiltInLibraryCount = 46;
constexpr uint32_t kBuiltInLibrarySlotCount = 44;
/// The slot word of the two error-material libraries, which sit outside the slots.
constexpr int32_t kErrorMaterialSlot = -1;
/// The "HairQuality" value whose hair libraries are created at start-up.
constexpr int32_t kHairQualityEager = 1;
/// The built-in library (numbered from 1 in build order) whose six downsampling pixel programs
/// the screen-effect shader library is made over.
constexpr uint32_t kScreenEffectLibraryNumber = 38;

enum class BuiltInLaziness : uint8_t { Eager, Lazy, LazyUnlessHairQualityEager };

/// One built-in library as the device builds it.
struct BuiltInLibraryRow {
  uint32_t kindWord;
  int32_t slot;  // kErrorMaterialSlot for the error material's two
  BuiltInLaziness laziness;
  bool level11Only;
};

/// The 46 rows, in build order.
extern const std::array<BuiltInLibraryRow, kBuiltInLibraryCount> kBuiltInLibraryRows;

class PCDX11BuiltInShaderLibs {
 public:
  /// Builds the libraries over the section, which must outlive them (nothing is copied).
  /// False, with a log line and nothing built, when the section is damaged or its libraries
  /// are not the 46 of the rows. Built again, the old libraries go first.
  bool Build(std::span<const uint8_t> section, PCDX11ShaderManager* manager, uint32_t featureLevel,
             int32_t hairQuality);
  /// Destroys the materials, then every library (their shaders' references dropped).
  void Release();

  /// The library of a slot, or null (out of range, or left out on this device).
  const PCDX11ShaderLib* GetLibrary(int32_t slot) const;
  const PCDX11ShaderLib* GetErrorPixelLibrary() const { return errorPixel_.get(); }
  const PCDX11ShaderLib* GetErrorVertexLibrary() const { return errorVertex_.get(); }
  /// The built-in library at this address, or null when it is none of them.
  const PCDX11ShaderLib* Find(const ShaderLibrary* library) const;
  /// Makes the built-in and error materials over the libraries (again: the old ones go first).
  void BuildMaterials();
  /// The built-in and error materials, or null before BuildMaterials.
  const PCDX11BuiltInMaterials* GetMaterials() const { return materials_.get(); }
  /// Number of libraries built.
  uint32_t GetBuiltCount() const;
  /// The blob of the downsampling library, kept on every device (empty before Build).
  std::span<const uint8_t> GetScreenEffectBlob() const { return screenEffectBlob_; }

 private:
  std::array<std::unique_ptr<PCDX11ShaderLib>, kBuiltInLibrarySlotCount> slots_;
  std::unique_ptr<PCDX11ShaderLib> errorPixel_;
  std::unique_ptr<PCDX11ShaderLib> errorVertex_;
  std::unique_ptr<PCDX11BuiltInMaterials> materials_;
  std::span<const uint8_t> screenEffectBlob_;
};

/// The device's built-in resources, made once while the device is made: the libraries, then
/// the built-in and error materials. False when the section is damaged.
bool CreateBuiltInResources(PCDX11BuiltInShaderLibs* libraries, std::span<const uint8_t> section,
                            PCDX11ShaderManager* manager, uint32_t featureLevel, int32_t hairQuality);

}  // namespace zyn
