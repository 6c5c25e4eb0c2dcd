#pragma once
// Writes a limb lock's settings record (engine/anim/ik/LimbLockSettings.h) with its further
// chain indices and override entries after it, the pointer words noted in the layout.
//
//   packer::LimbLockSource foot;
//   foot.settings.rayUp = 2.0f;
//   foot.overrides.push_back(ledge);
//   uint32_t settings = packer::WriteLimbLockSettings(layout, foot);

#include <cstdint>
#include <vector>

#include "engine/anim/ik/LimbLockSettings.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct LimbLockSource {
  zyn::LimbLockSettings settings = {};   // its list pointers and counts are written from below
  std::vector<int32_t> furtherChains;
  std::vector<zyn::LimbLockOverride> overrides;
};

/// Appends the settings, then the further chains and the overrides; returns the settings' offset.
uint32_t WriteLimbLockSettings(ByteLayout& out, const LimbLockSource& source);

}  // namespace packer
