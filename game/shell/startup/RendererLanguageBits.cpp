/*
 * Rewrites the section loader's two language masks together for the back end in use.
 */
#include "game/shell/startup/RendererLanguageBits.h"

#include "engine/file/FileSystem.h"
#include "engine/resource/ResolveLoader.h"

namespace zyn {

uint32_t WithRendererBit(uint32_t mask, int32_t choice) {
  // Clearing both bits first makes repeated calls harmless; a choice other than Direct3D 11 gets
  // bit 30.
  return (mask & ~(kD3D9LanguageBit | kD3D11LanguageBit)) |
         (choice == kRenderApiChoiceD3D11 ? kD3D11LanguageBit : kD3D9LanguageBit);
}

void GiveSectionLoaderRendererMasks() {
  const int32_t choice = GetRenderApiChoice();
  SetResolveLanguage(WithRendererBit(GetFileSystem()->GetLanguageMask(), choice),
                     WithRendererBit(GetResolveVoiceMask(), choice));
}

}  // namespace zyn
