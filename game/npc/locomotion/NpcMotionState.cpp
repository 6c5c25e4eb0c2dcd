#include "game/npc/locomotion/NpcMotionState.h"

namespace {

constexpr int32_t kDefaultCount = 5;
constexpr int32_t kPairSecond = 33;

}  // namespace

void NpcMotionState::Init() {
  for (NpcMotionSlot& slot : slots) slot = {};
  kind = kDefaultKind;
  indices[0] = indices[1] = -1;
  scale = 1.0f;
  count = kDefaultCount;
  for (int32_t(&pair)[2] : pairs) {
    pair[0] = 0;
    pair[1] = kPairSecond;
  }
  mode = 1;
  workCount = 0;
  for (uint32_t& entry : work) entry = 0;
  firstChannelKind = 0;
  flags = 0;
  linkFlags = 0;
}

void NavScratch::Init() {
  for (bfx::AreaHandle& area : areas) area.Reset();
  unitId = -1;
  index = -1;
}

const zyn::Markup* NpcMarkupChain::Neighbour(bool forward) const {
  if (current < 0 || static_cast<uint32_t>(current) >= count || count > kMost) return nullptr;
  const int32_t next = forward ? current + 1 : current - 1;
  return next >= 0 && static_cast<uint32_t>(next) < count ? markups[next] : nullptr;
}
