// The overlay stack of an instance drawable: a circular list behind a sentinel, addressed by
// 1-based positions (1 = the base entry), whose top entry is drawn over the model.
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"

namespace zyn {

namespace {

// The scene entity flag that links it into the scene's list of entities with overlays.
constexpr uint32_t kEntityHasOverlays = 0x10;
// The position that means the base entry.
constexpr int32_t kBaseOverlay = -1;

}  // namespace

// Guarantees a sentinel and at least one real entry, so callers may use NodeAt(1) and
// sentinel->prev->payload without a null check.
InstanceDrawable::OverlayNode* InstanceDrawable::EnsureOverlays() {
  if (overlaySentinel_ == nullptr) {
    overlaySentinel_ = new OverlayNode{nullptr, nullptr, {}};
    overlaySentinel_->next = overlaySentinel_->prev = overlaySentinel_;
  }
  if (overlaySentinel_->next == overlaySentinel_) {
    auto* base = new OverlayNode{overlaySentinel_, overlaySentinel_, {}};
    overlaySentinel_->next = overlaySentinel_->prev = base;
  }
  return overlaySentinel_;
}

// Walks from the base entry and stops on reaching the sentinel: position 3 in a list of two gives
// null, as does any position below 1.
InstanceDrawable::OverlayNode* InstanceDrawable::NodeAt(int32_t position) const {
  if (overlaySentinel_ == nullptr || position < 1) return nullptr;
  OverlayNode* node = overlaySentinel_->next;
  for (int32_t i = 1; i < position && node != overlaySentinel_; ++i) node = node->next;
  return node != overlaySentinel_ ? node : nullptr;
}

uint32_t InstanceDrawable::OverlayCount() const {
  if (overlaySentinel_ == nullptr) return 0;
  uint32_t count = 0;
  for (const OverlayNode* node = overlaySentinel_->next; node != overlaySentinel_; node = node->next) ++count;
  return count;
}

const DrawableOverlay* InstanceDrawable::OverlayAt(int32_t position) const {
  const OverlayNode* node = NodeAt(position);
  return node != nullptr ? &node->payload : nullptr;
}

void InstanceDrawable::NotifyOverlays(uint32_t set, uint32_t clear) {
  if (owner == nullptr) return;
  DrawableSceneSlot().Get().SetEntityFlags(owner->spatialEntry, set, clear);
}

// With push false this only rewrites the base entry, and keepMasks is ignored. A pushed entry goes
// before the sentinel, which makes it the top, and inherits the tint of the entry it covers. The
// result is its position.
int32_t InstanceDrawable::PushOverlay(float value, uint32_t passMask, uint32_t low, uint32_t high, bool keepMasks,
                                      bool push) {
  OverlayNode* sentinel = EnsureOverlays();
  if (!push) return SetBaseOverlay(value, passMask, low, high);
  auto* node = new OverlayNode{sentinel, sentinel->prev, {true, sentinel->prev->payload.tint, value, passMask, low, high, keepMasks}};
  sentinel->prev->next = node;
  sentinel->prev = node;
  if (overlayNotify != 0) NotifyOverlays(kEntityHasOverlays, 0);
  return static_cast<int32_t>(OverlayCount());
}

// A position outside the stack falls back to the base entry: 5 in a stack of three writes entry 1
// and returns -1. Tint and keepMasks keep their values.
int32_t InstanceDrawable::SetOverlay(float value, uint32_t passMask, uint32_t low, uint32_t high, int32_t position) {
  EnsureOverlays();
  const bool base = position <= 0 || static_cast<uint32_t>(position) > OverlayCount();
  DrawableOverlay& entry = NodeAt(base ? 1 : position)->payload;
  entry.active = true;
  entry.value = value;
  entry.passMask = passMask;
  entry.hiddenLow = low;
  entry.hiddenHigh = high;
  if (overlayNotify != 0) NotifyOverlays(kEntityHasOverlays, 0);
  return base ? kBaseOverlay : position;
}

int32_t InstanceDrawable::SetBaseOverlay(float value, uint32_t passMask, uint32_t low, uint32_t high) {
  return SetOverlay(value, passMask, low, high, kBaseOverlay);
}

// The base entry is only switched off, never unlinked by this path; other positions go to
// RemoveOverlay.
void InstanceDrawable::PopOverlay(int32_t position) {
  EnsureOverlays();
  if (position == kBaseOverlay) {
    NodeAt(1)->payload.active = false;
  } else {
    RemoveOverlay(position);
  }
  NotifyOverlays(0, kEntityHasOverlays);
}

// The last remaining entry stays, which keeps the list non-empty. Entries above a removed one move
// down: after removing 2 of 3, the old 3 answers to position 2, so positions held by callers can
// go stale.
void InstanceDrawable::RemoveOverlay(int32_t position) {
  EnsureOverlays();
  if (OverlayCount() <= 1) return;
  OverlayNode* node = NodeAt(position);
  if (node == nullptr) return;
  node->prev->next = node->next;
  node->next->prev = node->prev;
  delete node;
}

}  // namespace zyn
