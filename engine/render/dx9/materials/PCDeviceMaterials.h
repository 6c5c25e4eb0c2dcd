#pragma once
// The material side of the Direct3D 9 render device: the nine built-in shader libraries of
// the back end's group of the built-in shader section, the default and error materials made
// over them, the material state cache, the stream-request bridge, the stage binder over the
// state manager and the pass context the apply operations draw with.
//
//   zyn::PCDeviceMaterials materials(stateManager, declarations, shaderManager, textures);
//   materials.Build(sectionView, deviceTables);       // once the built-in section is read
//   zyn::PCMaterial* material = materials.CreateMaterial();
//   material->ApplyPass1(materials.GetContext(), instance, block, variant, format, flags, 1.0f);

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/dx9/materials/MaterialShaderInputs.h"
#include "engine/render/dx9/materials/MaterialStateCache.h"
#include "engine/render/dx9/materials/PCBuiltInMaterials.h"
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"
#include "engine/render/dx9/materials/PCMaterialPassContext.h"

namespace zyn {

class PCShaderLib;
class PCShaderManager;
class PCShaderTable;
class PCStateManager;
class PCStreamDeclCache;
class PCTexture;
struct BuiltInShaderSectionView;

/// The roles of the back end's built-in libraries, in the order of their tables in the
/// section: the error material's vertex and pixel libraries, the clip-space quad's vertex
/// library, the first set's and the second set's vertex library of the default materials'
/// common record, their first pixel library, the two sets' vertex library of their slot-5
/// record and its pixel library.
enum class PCBuiltInLibraryRole : uint8_t {
  ErrorVertex, ErrorPixel, ClipQuadVertex, Vertex1, Vertex2, Pixel1, Vertex3, Vertex4, Pixel2, Count
};
/// The roles of the device's own tables, in section order, that materials draw with.
enum class PCDeviceTableRole : uint8_t {
  DepthCopy, SolidColour, Fog, DepthPixel, OpaquePixel, FallbackVertex, Immediate, ClipQuad, Downsample, Count
};

class PCDeviceMaterials {
 public:
  /// `textures` are the device's own, which materials may name; `defaultTexture` stands in
  /// for unbound textures, `instanceTexture` is the default materials' instance texture.
  PCDeviceMaterials(PCStateManager* states, PCStreamDeclCache* declarations, PCShaderManager* shaders,
                    std::span<PCTexture* const> textures, PCTexture* defaultTexture, PCTexture* instanceTexture);
  ~PCDeviceMaterials();
  PCDeviceMaterials(const PCDeviceMaterials&) = delete;
  PCDeviceMaterials& operator=(const PCDeviceMaterials&) = delete;

  /// Makes the built-in libraries from the section's back-end group (false, with nothing made,
  /// unless it holds exactly nine tables of the roles' kinds), takes the device's own shaders
  /// from `deviceTables` (in their roles' order) and builds the default and error materials.
  bool Build(const BuiltInShaderSectionView& section, const std::vector<std::unique_ptr<PCShaderTable>>& deviceTables);

  /// An empty material owned by the caller (Release deletes it).
  PCMaterial* CreateMaterial() const { return new PCMaterial(&builtIns_.GetHost()); }
  const PCBuiltInMaterials& GetBuiltIns() const { return builtIns_; }
  const PCShaderLib* GetLibrary(PCBuiltInLibraryRole role) const;
  PCMaterialPassContext& GetContext() { return context_; }
  PCMaterialDeviceStates& GetStageStates() { return stageStates_; }
  MaterialStateCache& GetCache() { return cache_; }
  /// Back to kind 21 with nothing cached.
  void ResetCache() { cache_.Reset(); }

 private:
  PCShaderManager* shaders_;
  PCTexture* instanceTexture_;
  std::vector<RenderResource*> deviceTextures_;
  std::vector<std::vector<uint32_t>> blobs_;  // words, so each blob is aligned
  std::vector<std::unique_ptr<PCShaderLib>> libraries_;
  PCBuiltInMaterials builtIns_;
  MaterialStateCache cache_;
  MaterialShaderInputs inputs_;
  PCMaterialDeviceStates stageStates_;
  PCMaterialPassContext context_;
};

}  // namespace zyn
