#pragma once
// The two global colours the game renderer tints the scene with: each fades to a target
// over a time, and an override colour can stand in for both. The renderer installs its
// own; the least one keeps what it is told and draws nothing.
//
//   zyn::GetGlobalRenderColours().SetTarget(0, {1, 0.5f, 0.5f, 1}, 2.0f);
//   zyn::GetGlobalRenderColours().SetOverride({0, 0, 0, 1});
//   zyn::GetGlobalRenderColours().ReleaseOverride();

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// The colour slots: 0 and 1.
inline constexpr int32_t kGlobalRenderColourSlots = 2;

class GlobalRenderColours {
 public:
  virtual ~GlobalRenderColours() = default;
  /// Fades slot 0 or 1 to the colour over `seconds`.
  virtual void SetTarget(int32_t slot, const Vector4& colour, float seconds) = 0;
  /// Uses the colour for both slots until released.
  virtual void SetOverride(const Vector4& colour) = 0;
  virtual void ReleaseOverride() = 0;
};

class LeastGlobalRenderColours final : public GlobalRenderColours {
 public:
  void SetTarget(int32_t slot, const Vector4& colour, float seconds) override {
    if (slot < 0 || slot >= kGlobalRenderColourSlots) return;
    targets[slot] = colour;
    fadeSeconds[slot] = seconds;
  }
  void SetOverride(const Vector4& colour) override {
    overrideColour = colour;
    overriding = true;
  }
  void ReleaseOverride() override { overriding = false; }

  Vector4 targets[kGlobalRenderColourSlots] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
  float fadeSeconds[kGlobalRenderColourSlots] = {0, 0};
  Vector4 overrideColour = {1, 1, 1, 1};
  bool overriding = false;
};

ServiceSlot<GlobalRenderColours>& GlobalRenderColoursSlot();
inline GlobalRenderColours& GetGlobalRenderColours() { return GlobalRenderColoursSlot().Get(); }

}  // namespace zyn
