#include "engine/render/dx11/draws/BuiltInShaders.h"

#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11ShaderTable.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"

namespace zyn {

platform::d3d::Shader* BuiltInD3DShader(int32_t slot, uint32_t entry) {
  const PCDX11BuiltInMaterials* materials = CurrentPCDX11BuiltInMaterials();
  const PCDX11BuiltInShaderLibs* libraries = materials != nullptr ? materials->GetHost().libraries : nullptr;
  const PCDX11ShaderLib* library = libraries != nullptr ? libraries->GetLibrary(slot) : nullptr;
  const PCDX11ShaderTable* table = library != nullptr ? library->GetTable() : nullptr;
  PCDX11Shader* shader = table != nullptr ? table->GetShader(entry) : nullptr;
  return shader != nullptr ? shader->GetD3DShader() : nullptr;
}

}  // namespace zyn
