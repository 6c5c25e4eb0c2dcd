#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"

namespace zyn {

// The materials come with the material records and their draw blocks; until then the
// device has no built-in materials and nothing falls back to an error material.
void CreateBuiltInMaterials(const PCDX11BuiltInShaderLibs&) {}

}  // namespace zyn
