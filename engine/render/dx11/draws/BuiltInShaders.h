#pragma once
// The device's own draws (screen quads, surface copies) take their shaders from the built-in
// libraries the device was made with; without them (a device made without its built-in
// section) those draws bind no shader.
//
//   states->SetVertexShader(zyn::BuiltInD3DShader(zyn::kScreenQuadVertexLibrary, 0));

#include <cstdint>

namespace platform::d3d {
class Shader;
}

namespace zyn {

class PCDX11BuiltInShaderLibs;
class PCDX11Shader;

/// The built-in library slots of the device's screen draws: the screen-quad vertex shaders,
/// the default textured pixel shaders, and the surface-copy pixel shaders.
constexpr int32_t kScreenQuadVertexLibrary = 3;
constexpr int32_t kTexturedPixelLibrary = 0;
constexpr int32_t kSurfaceCopyLibrary = 5;

/// The libraries the device was made with, or null.
const PCDX11BuiltInShaderLibs* CurrentBuiltInShaderLibs();
/// Entry `entry` of the built-in library in `slot`, or null.
PCDX11Shader* BuiltInShader(int32_t slot, uint32_t entry);
/// The device object of entry `entry` of the built-in library in `slot`, or null.
platform::d3d::Shader* BuiltInD3DShader(int32_t slot, uint32_t entry);
/// The vertex shader of a mesh drawn without a material pipeline: of the error material's
/// vertex library, entry 0 for rigid meshes and entry 1 for skinned ones (position only, or
/// position with blend indices and weights). Null without the built-in libraries.
PCDX11Shader* DefaultMeshVertexShader(bool skinned);
/// The pixel shader such meshes draw with: entry 0 of the error material's pixel library.
PCDX11Shader* DefaultMeshPixelShader();

}  // namespace zyn
