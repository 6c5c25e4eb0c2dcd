#pragma once
// Render objects that keep what they are given in section memory, so loaded resources can
// be read back and relocated until a back end makes real ones. The objects sit in section
// memory too: loaded data holds their addresses in 32-bit words.

#include <cstdint>

#include "engine/render/resources/RenderResources.h"

namespace zyn {

/// A resource keeping `size` loaded bytes; GetData gives them.
RenderResource* NewResidentRenderResource(uint32_t size);
/// A render model keeping `size` loaded bytes: a common render model without groups, so
/// instances of it can be made, placed and counted before a back end builds its meshes.
RenderResource* NewResidentRenderModel(uint32_t size);
/// A shader library keeping `size` bytes.
ShaderLibrary* NewResidentShaderLibrary(uint32_t size);
/// A material that builds nothing.
Material* NewStandInMaterial();
/// A block of section memory (at least one byte), and its release.
void* NewStandInBytes(uint32_t size);
void FreeStandInBytes(void* bytes);

}  // namespace zyn
