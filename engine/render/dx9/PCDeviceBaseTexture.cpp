#include "engine/render/dx9/PCDeviceBaseTexture.h"

#include "engine/render/dx9/PCTextureFormats.h"

namespace zyn {

void PCDeviceBaseTexture::PickFormats() {
  if (formatsPicked_) return;
  PickTextureFormats();
  formatsPicked_ = true;
}

void PCDeviceBaseTexture::DropFormats() {
  if (!formatsPicked_) return;
  ReleaseTextureFormats();
  formatsPicked_ = false;
}

}  // namespace zyn
