/*
 * Walks from the current built-in materials to their host's libraries, then to one library, its
 * shader table and an entry, and answers null as soon as a link is missing. The slot lookups and
 * the error-material lookups differ only in how they pick the library; EntryOf does the rest.
 * Nothing is cached here, so a call sees the materials that are current at that moment.
 */
#include "engine/render/dx11/draws/BuiltInShaders.h"

#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11ShaderTable.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"

namespace zyn {

namespace {

constexpr uint32_t kRigidMeshEntry = 0;
constexpr uint32_t kSkinnedMeshEntry = 1;

PCDX11Shader* EntryOf(const PCDX11ShaderLib* library, uint32_t entry) {
  const PCDX11ShaderTable* table = library != nullptr ? library->GetTable() : nullptr;
  return table != nullptr ? table->GetShader(entry) : nullptr;
}

}  // namespace

const PCDX11BuiltInShaderLibs* CurrentBuiltInShaderLibs() {
  const PCDX11BuiltInMaterials* materials = CurrentPCDX11BuiltInMaterials();
  return materials != nullptr ? materials->GetHost().libraries : nullptr;
}

PCDX11Shader* BuiltInShader(int32_t slot, uint32_t entry) {
  const PCDX11BuiltInShaderLibs* libraries = CurrentBuiltInShaderLibs();
  return EntryOf(libraries != nullptr ? libraries->GetLibrary(slot) : nullptr, entry);
}

platform::d3d::Shader* BuiltInD3DShader(int32_t slot, uint32_t entry) {
  PCDX11Shader* shader = BuiltInShader(slot, entry);
  return shader != nullptr ? shader->GetD3DShader() : nullptr;
}

PCDX11Shader* DefaultMeshVertexShader(bool skinned) {
  const PCDX11BuiltInShaderLibs* libraries = CurrentBuiltInShaderLibs();
  return EntryOf(libraries != nullptr ? libraries->GetErrorVertexLibrary() : nullptr,
                 skinned ? kSkinnedMeshEntry : kRigidMeshEntry);
}

PCDX11Shader* DefaultMeshPixelShader() {
  const PCDX11BuiltInShaderLibs* libraries = CurrentBuiltInShaderLibs();
  // Rigid and skinned meshes share this entry: index 0 is asked for whichever vertex entry was
  // chosen.
  return EntryOf(libraries != nullptr ? libraries->GetErrorPixelLibrary() : nullptr, kRigidMeshEntry);
}

}  // namespace zyn
