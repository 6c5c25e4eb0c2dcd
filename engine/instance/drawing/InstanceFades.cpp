#include "engine/instance/drawing/InstanceFades.h"

#include "engine/instance/drawing/InstanceDrawable.h"

namespace zyn {

namespace {

// Without an effects layer there is nothing to blend: each fade takes its end state at once.
class LeastInstanceFades final : public InstanceFades {
 public:
  void FadeOut(Instance& instance, float) override {
    if (InstanceDrawable* drawable = InstanceDrawable::Of(&instance)) drawable->Hide();
  }
  void FadeIn(Instance& instance, float) override {
    if (InstanceDrawable* drawable = InstanceDrawable::Of(&instance)) drawable->Show();
  }
};

}  // namespace

ServiceSlot<InstanceFades>& InstanceFadesSlot() {
  static LeastInstanceFades least;
  static ServiceSlot<InstanceFades> slot(least);
  return slot;
}

}  // namespace zyn
