#pragma once
// Where pad-shock banks are read from: the game's data, as the shell installs it. The
// least default has no files, so a bank load fails cleanly until the shell is up.
//
//   shell start-up:  zyn::PadShockFileSourceSlot().Install(gameDataBanks);
//   a test:          zyn::ScopedService<zyn::PadShockFileSource> use(zyn::PadShockFileSourceSlot(), fake);

#include <cstddef>
#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class PadShockFileSource {
 public:
  virtual ~PadShockFileSource() = default;
  /// The whole bank file `name` of the "padshock" folder into `*bytes` (new[], the caller
  /// deletes it) and `*size`; false when it cannot be read.
  virtual bool ReadBank(const char* name, uint8_t** bytes, size_t* size) = 0;
};

/// The source in force; never null.
ServiceSlot<PadShockFileSource>& PadShockFileSourceSlot();

}  // namespace zyn
