#include "game/shell/startup/RendererLanguageBits.h"

#include "engine/file/FileSystem.h"
#include "engine/resource/ResolveLoader.h"

namespace zyn {

uint32_t WithRendererBit(uint32_t mask, RendererKind kind) {
  return (mask & ~(kD3D9LanguageBit | kD3D11LanguageBit)) |
         (kind == RendererKind::D3D11 ? kD3D11LanguageBit : kD3D9LanguageBit);
}

void GiveSectionLoaderRendererMasks() {
  const RendererKind kind = GetRendererKind();
  SetResolveLanguage(WithRendererBit(GetFileSystem()->GetLanguageMask(), kind),
                     WithRendererBit(GetResolveVoiceMask(), kind));
}

}  // namespace zyn
