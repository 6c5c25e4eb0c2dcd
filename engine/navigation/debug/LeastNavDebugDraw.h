#pragma once
// The navigation's debug drawing until the game fills it in: nothing is drawn, every point
// projects to the screen's corner at depth 0 and the text state keeps what it is given.

#include "engine/navigation/debug/NavDebugDraw.h"

namespace zyn {

class LeastNavDebugDraw final : public NavDebugDraw {
 public:
  void DrawLines(const NavLineVertex*, uint32_t) override {}
  void DrawTriangles(uint32_t, const void*, const NavTriangleVertex*, uint32_t) override {}
  NavScreenPoint ProjectToDebugScreen(const Matrix&, const Vector3&) override { return {}; }
  bool ViewDepthLimit(float*) override { return false; }
  void GetTextScale(float* x, float* y) override {
    *x = scaleX_;
    *y = scaleY_;
  }
  void SetTextScale(float x, float y) override {
    scaleX_ = x;
    scaleY_ = y;
  }
  float GetTextFixedAdvance() override { return advance_; }
  void SetTextFixedAdvance(float advance) override { advance_ = advance; }
  void SetTextColour(uint8_t, uint8_t, uint8_t) override {}
  void SetTextCursor(float, float) override {}
  float TextLineHeight() override { return 0.0f; }

 private:
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float advance_ = 0.0f;
};

}  // namespace zyn
