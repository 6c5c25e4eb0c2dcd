#pragma once
// The AI middleware until navigation is built: it runs the game's type registration,
// notes its start-up stages, steps nothing and finds no navigation area.

#include "engine/navigation/AIMiddleware.h"

namespace zyn {

class LeastAIMiddleware final : public AIMiddleware {
 public:
  void StartEngineSide(AITypeRegistration registerTypes) override {
    if (registerTypes != nullptr) registerTypes();
    started_ = 1;
  }
  void FinishStart() override { finished_ = 1; }
  void Step(float) override {}
  void GetNavAreaAtPosition(bfx::AreaHandle* out, const Vector3&, uint32_t, float) override { out->Reset(); }

 private:
  uint8_t started_ = 0;
  uint8_t finished_ = 0;
};

}  // namespace zyn
