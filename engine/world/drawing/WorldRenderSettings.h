#pragma once
// Global settings of the world renderer that gameplay, effects and the drawables share: a
// colour, the highlight switch, a byte the instance drawables read at draw, and per-index
// effect values.
//
//   zyn::GetWorldRenderSettings().SetColour(255, 128, 0);
//   if (zyn::GetWorldRenderSettings().IsHighlightActive()) ...

#include <cstdint>

namespace zyn {

class WorldRenderSettings {
 public:
  /// Effect values kept; writes past them are ignored.
  static constexpr uint32_t kEffectValueCount = 16;

  /// Stores the byte values as fractions of 255.
  void SetColour(uint8_t red, uint8_t green, uint8_t blue);
  const float* GetColour() const { return colour_; }

  void SetHighlightEnabled(bool enabled) { highlightEnabled_ = enabled; }
  bool IsHighlightEnabled() const { return highlightEnabled_; }
  void SetHighlightSuppression(uint32_t word) { highlightSuppression_ = word; }
  uint32_t GetHighlightSuppression() const { return highlightSuppression_; }
  /// Highlights draw while enabled and not suppressed.
  bool IsHighlightActive() const { return highlightEnabled_ && highlightSuppression_ == 0; }

  void SetDrawableByte(uint8_t value) { drawableByte_ = value; }
  uint8_t GetDrawableByte() const { return drawableByte_; }

  void SetEffectValue(uint32_t index, float value) {
    if (index < kEffectValueCount) effectValues_[index] = value;
  }
  float GetEffectValue(uint32_t index) const { return index < kEffectValueCount ? effectValues_[index] : 0.0f; }

 private:
  float colour_[3] = {};
  bool highlightEnabled_ = false;
  uint32_t highlightSuppression_ = 0;
  uint8_t drawableByte_ = 0;
  float effectValues_[kEffectValueCount] = {};
};

/// The world's settings.
WorldRenderSettings& GetWorldRenderSettings();

}  // namespace zyn
