// Fuzzed placed-object records: the input is read as the record of fragment command 1033 (a
// monitor), as a tether's placement record and as a fader's object record. Each reader either
// refuses the bytes or gives values read wholly inside them; a fader's variant table is walked
// entry by entry.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/components/MonitorDrawable.h"
#include "game/components/families/FaderFamily.h"
#include "game/components/families/TetherFamily.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // A copy of exactly the input's size, so a read past it is caught.
  const std::vector<std::byte> copy(reinterpret_cast<const std::byte*>(data),
                                    reinterpret_cast<const std::byte*>(data) + size);
  const std::span<const std::byte> bytes(copy);
  const char* why = nullptr;
  zyn::MonitorCommand command;
  if (zyn::ReadMonitorCommand(bytes, &command, &why) && size < zyn::MonitorCommand::kSize) std::abort();
  zyn::TetherRecord tether;
  if (zyn::ReadTetherRecord(bytes, &tether, &why) && size < zyn::TetherRecord::kSize) std::abort();
  zyn::FaderRecord fader;
  if (zyn::ReadFaderRecord(bytes, &fader, &why)) {
    if (fader.variants.size() % zyn::FaderRecord::kVariantSize != 0) std::abort();
    if (fader.variants.data() < bytes.data() || fader.variants.data() + fader.variants.size() > bytes.data() + size)
      std::abort();
    uint32_t sum = 0;
    for (size_t at = 0; at < fader.variants.size(); at += zyn::FaderRecord::kVariantSize)
      sum += static_cast<uint8_t>(fader.variants[at]);
    if (sum == 0xFFFFFFFFu) std::abort();  // keeps the walk
  }
  return 0;
}
