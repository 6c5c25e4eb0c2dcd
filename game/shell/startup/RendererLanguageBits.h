#pragma once
// The back end in use travels in the section loader's language masks: resource variants are
// chosen per renderer through bits 30 (Direct3D 9) and 31 (Direct3D 11).
//
//   zyn::ReportRenderApi();
//   zyn::GiveSectionLoaderRendererMasks();   // start-up, before the main loop

#include <cstdint>

#include "engine/render/DeviceManager.h"

namespace zyn {

inline constexpr uint32_t kD3D9LanguageBit = 1u << 30;
inline constexpr uint32_t kD3D11LanguageBit = 1u << 31;

/// The mask with both renderer bits cleared and the bit of the choice (kRenderApiChoice...) set.
uint32_t WithRendererBit(uint32_t mask, int32_t choice);
/// Hands the section loader the top file system's language mask and its own voice mask, each
/// with the bit of the back end in use.
void GiveSectionLoaderRendererMasks();

}  // namespace zyn
