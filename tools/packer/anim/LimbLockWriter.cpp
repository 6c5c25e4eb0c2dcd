/*
 * Appends a limb lock's settings to a layout, followed by its two optional lists, and links them
 * through noted pointer words.
 */
#include "tools/packer/anim/LimbLockWriter.h"

#include <cstddef>
#include <cstring>

namespace packer {

uint32_t WriteLimbLockSettings(ByteLayout& out, const LimbLockSource& source) {
  const uint32_t at = out.Append(sizeof(zyn::LimbLockSettings));
  memcpy(out.bytes.data() + at, &source.settings, sizeof source.settings);
  out.Put(at + offsetof(zyn::LimbLockSettings, furtherChainCount), static_cast<uint16_t>(source.furtherChains.size()));
  out.Put(at + offsetof(zyn::LimbLockSettings, overrideCount), static_cast<uint16_t>(source.overrides.size()));
  // The copied settings may carry list pointers of their own, so both words are cleared first; an
  // empty list then leaves 0 and notes no pointer.
  out.Put<uint32_t>(at + offsetof(zyn::LimbLockSettings, furtherChains), 0);
  out.Put<uint32_t>(at + offsetof(zyn::LimbLockSettings, overrides), 0);
  if (!source.furtherChains.empty()) {
    out.Point(at + offsetof(zyn::LimbLockSettings, furtherChains), out.AppendArray(source.furtherChains));
  }
  if (!source.overrides.empty()) {
    out.Point(at + offsetof(zyn::LimbLockSettings, overrides), out.AppendArray(source.overrides));
  }
  return at;
}

}  // namespace packer
