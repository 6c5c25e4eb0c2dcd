#include "platform/d3d/RecordingSurface9.h"

#include "platform/d3d/Formats9.h"

namespace platform::d3d {

Surface9::Surface9(const SurfaceDescription9& description) : description_(description) {
  const FormatBlock9 block = GetFormatBlock9(description.format);
  const size_t across = (description.width + block.blockWidth - 1) / block.blockWidth;
  const size_t down = (description.height + block.blockWidth - 1) / block.blockWidth;
  bytes_.assign(across * down * block.bytesPerBlock, 0);
}

void Surface9::CountIn(const DefaultPoolTally9& tally) {
  if (tally_) tally_->Remove();
  tally_ = tally;
  tally_->Add();
}

void Surface9::OnLastRelease() {
  if (tally_) tally_->Remove();
  tally_.reset();
}

}  // namespace platform::d3d
