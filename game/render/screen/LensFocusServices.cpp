/*
 * Keeps one process-wide service slot that starts on a fallback answering false to both questions
 * and leaving the caller's vector alone.
 */
#include "game/render/screen/LensFocusServices.h"

namespace zyn {
namespace {

class LeastLensFocusServices final : public LensFocusServices {
 public:
  bool FocusEntityPosition(Vector3*) override { return false; }
  bool IsFocusZoomed() override { return false; }
};

}  // namespace

ServiceSlot<LensFocusServices>& LensFocusServicesSlot() {
  static LeastLensFocusServices least;
  // Built after the fallback it is given, and so destroyed before it.
  static ServiceSlot<LensFocusServices> slot(least);
  return slot;
}

LensFocusServices& GetLensFocusServices() { return LensFocusServicesSlot().Get(); }

}  // namespace zyn
