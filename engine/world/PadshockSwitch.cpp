/*
 * Tracks one selected effect, the on-flags and the effect object last started. Both Select and
 * SetFlag start effects through StartSelected, which releases the held object first.
 */
#include "engine/world/PadshockSwitch.h"

namespace zyn {

namespace {

class NoPadshockEffects final : public PadshockEffectStarter {
 public:
  PadshockEffect* Start(int32_t) override { return nullptr; }
};

}  // namespace

ServiceSlot<PadshockEffectStarter>& PadshockEffectStarterSlot() {
  static NoPadshockEffects least;
  static ServiceSlot<PadshockEffectStarter> slot(least);
  return slot;
}

void PadshockSwitch::Select(int32_t index, bool start) {
  if (index == selected_) return;
  if (selected_ != kNone) flags_[kEffectPosition] = 0;
  selected_ = index;
  // Going from a running 3 to 5 with `start`, the flag was just cleared, so it is set again and 5
  // starts. With -1 nothing starts, and the held object stays until Release.
  if (!start || selected_ == kNone || flags_[kEffectPosition] != 0) return;
  flags_[kEffectPosition] = 1;
  StartSelected();
}

void PadshockSwitch::SetFlag(uint32_t position) {
  if (position >= kPositions || flags_[position] != 0) return;
  flags_[position] = 1;
  if (position == kEffectPosition && selected_ != kNone) StartSelected();
}

void PadshockSwitch::ClearFlag(uint32_t position) {
  if (position < kPositions) flags_[position] = 0;
}

void PadshockSwitch::Release() {
  PadshockEffect* effect = held_;
  // Forgotten before Delete, so the switch never points at a deleted object.
  held_ = nullptr;
  if (effect != nullptr) effect->Delete();
}

void PadshockSwitch::StartSelected() {
  Release();
  held_ = PadshockEffectStarterSlot().Get().Start(selected_);
}

}  // namespace zyn
