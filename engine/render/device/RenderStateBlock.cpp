/*
 * Resets a render state block by zeroing its bytes.
 */
#include "engine/render/device/RenderStateBlock.h"

#include <cstring>
#include <type_traits>

namespace zyn {

void RenderStateBlock::Clear() {
  // Overwriting the object with memset is only valid while it stays trivially copyable.
  static_assert(std::is_trivially_copyable_v<RenderStateBlock>);
  memset(this, 0, sizeof(*this));
}

}  // namespace zyn
