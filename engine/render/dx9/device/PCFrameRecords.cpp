/*
 * Keeps one frame's output records as a singly linked list in frame memory. Begin makes the record
 * being filled, Link appends it, and Swap hands the finished list over as the shown one. The chain
 * holds bare pointers and frees nothing, so the records are readable only until their arena is
 * rewound.
 */
#include "engine/render/dx9/device/PCFrameRecords.h"

#include <algorithm>
#include <cstring>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/device/RenderDevice.h"

namespace zyn {

namespace {
constexpr float kRoundHalf = 0.5f;
}  // namespace

// With 1281 pixels and fractions x 0.5 and width 0.6, x is 640 and the rounded width 769, which is
// cut to the 641 pixels left.
PCFrameViewport FrameViewportOf(const NormalizedRect& fractions, int32_t width, int32_t height) {
  PCFrameViewport viewport;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  viewport.x = static_cast<int32_t>(w * fractions.x);
  viewport.y = static_cast<int32_t>(h * fractions.y);
  viewport.width = std::min(width - viewport.x, static_cast<int32_t>(w * fractions.width + kRoundHalf));
  viewport.height = std::min(height - viewport.y, static_cast<int32_t>(h * fractions.height + kRoundHalf));
  return viewport;
}

PCFrameRecord* PCFrameRecordChain::Begin(LinearArena& arena, const NormalizedRect* fractions, int32_t width,
                                         int32_t height, IRenderSurface* target, IRenderSurface* depthBuffer) {
  Link();
  auto* record = MakeInArena<PCFrameRecord>(arena);
  auto* lightBlock = static_cast<uint8_t*>(TakeArenaBytes(arena, PCFrameRecord::kLightBlockBytes));
  // The pending record was linked above, so a full arena loses only the new one.
  if (record == nullptr || lightBlock == nullptr) return nullptr;
  std::memset(lightBlock + PCFrameRecord::kLightBlockClearedWord, 0, sizeof(uint32_t));
  record->lightBlock = lightBlock;
  if (fractions != nullptr) {
    record->viewport = FrameViewportOf(*fractions, width, height);
    record->hasViewport = true;
  }
  record->target = target;
  record->depthBuffer = depthBuffer;
  filling_ = record;
  return record;
}

void PCFrameRecordChain::Link() {
  if (filling_ == nullptr) return;
  if (last_ != nullptr) {
    last_->next = filling_;
  } else {
    first_ = filling_;
  }
  last_ = filling_;
  filling_ = nullptr;
}

void PCFrameRecordChain::Swap() {
  // A record still being filled joins the chain here; otherwise it would be missing from the shown
  // frame.
  Link();
  shown_ = first_;
  first_ = nullptr;
  last_ = nullptr;
}

// The shown chain is left alone, since its records are still read while the next frame fills.
void PCFrameRecordChain::Clear() {
  filling_ = nullptr;
  first_ = nullptr;
  last_ = nullptr;
}

const PCFrameRecord* PCFrameRecordChain::GetCurrent(bool shown) const {
  if (shown) return shown_;
  return filling_ != nullptr ? filling_ : last_;
}

// The record being filled counts only once it is linked.
uint32_t PCFrameRecordChain::CountLinked() const {
  uint32_t count = 0;
  for (const PCFrameRecord* record = first_; record != nullptr; record = record->next) ++count;
  return count;
}

}  // namespace zyn
