#include "engine/padshock/PadShockFileSource.h"

namespace zyn {
namespace {

// No files until the game's data is there.
class LeastPadShockFileSource final : public PadShockFileSource {
 public:
  bool ReadBank(const char*, uint8_t**, size_t*) override { return false; }
};

}  // namespace

ServiceSlot<PadShockFileSource>& PadShockFileSourceSlot() {
  static LeastPadShockFileSource least;
  static ServiceSlot<PadShockFileSource> slot(least);
  return slot;
}

}  // namespace zyn
