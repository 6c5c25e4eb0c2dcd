#pragma once
// What level logic changes of the game renderer's look: graphics override sets (DTP data of
// override entries) applied to a view's override blocks with a fade or at a weight and
// released again, view 0's shadow split override, and the current skydome. The render
// front's views keep the blocks (GraphicsOverrideBlock.h); a set is placed in the layer its
// header names, owned by its id. Views outside 0-8 change nothing.
//
//   zyn::RenderOverrides& looks = zyn::GetRenderOverrides();
//   looks.ApplyOverrideSet(0, set, nullptr, 0, 1.5f, 3);     // fade in over 1.5 s, curve 3
//   looks.OverrideShadowSplits(mode, false, 1.0f, splits);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// An override set as found by its DTP id: its id and its record's bytes.
struct OverrideSetData {
  uint32_t id = 0;
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

class RenderOverrides {
 public:
  virtual ~RenderOverrides() = default;
  /// Each entry of the set writes the view's block of its kind in the set's layer, whose weight
  /// fades from 0 to 1 over the time with the blend curve (at once for 0 or less); `instance`
  /// (may be null) and `value` go to blocks of the kind that takes them.
  virtual void ApplyOverrideSet(int32_t view, const OverrideSetData& set, Instance* instance, uint32_t value,
                                float fadeTime, int32_t curve) = 0;
  /// As ApplyOverrideSet with the blocks' weight set at once.
  virtual void ApplyOverrideSetAt(int32_t view, const OverrideSetData& set, Instance* instance, uint32_t value,
                                  float weight) = 0;
  /// Fades out the view's blocks the set's entries name (with `onlyOwn`, only those the set
  /// wrote) over the time with the curve.
  virtual void ReleaseOverrideSet(int32_t view, const OverrideSetData& set, float fadeTime, int32_t curve,
                                  bool onlyOwn) = 0;
  /// View 0's shadow split override: on with the mode, flag and four distances, its weight
  /// fading in over the time; faded out over a time; off at once.
  virtual void OverrideShadowSplits(int32_t mode, bool flag, float fadeTime, const float (&splits)[4]) = 0;
  virtual void FadeOutShadowSplits(float fadeTime) = 0;
  virtual void SwitchOffShadowSplits() = 0;
  /// The intro id of the current skydome's instance; 0 when there is none.
  virtual uint32_t CurrentSkydomeId() = 0;
};


/// The override set of a DTP id while its data is loaded; no bytes otherwise.
OverrideSetData FindOverrideSet(uint32_t id);

ServiceSlot<RenderOverrides>& RenderOverridesSlot();
inline RenderOverrides& GetRenderOverrides() { return RenderOverridesSlot().Get(); }

}  // namespace zyn
