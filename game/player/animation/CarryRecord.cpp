#include "game/player/animation/CarryRecord.h"

namespace zyn {

void CarryRecord::Init(Instance* newOwner, int32_t newValue, uint8_t flag) {
  *this = CarryRecord{};
  owner = newOwner;
  value = newValue;
  flags[0] = flag;
}

void CarryRecord::SetSide(bool first, bool second) {
  constexpr uint8_t kFirstSide = 1, kSecondSide = 2, kNoSide = 0;
  side = first != second ? (first ? kFirstSide : kSecondSide) : kNoSide;
}

}  // namespace zyn
