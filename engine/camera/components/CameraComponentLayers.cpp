// The pops of a camera component's layers and the hand-over to the camera left below.
#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/controllers/ICameraController.h"

namespace zyn {

bool CameraComponent::PopLayer(int32_t n, int32_t group, const HandOverOptions* options, bool freeze) {
  CameraStack& layer = Layer(n);
  if ((group > 0 && group != layer.groupId) || layer.IsEmpty()) return false;
  const HandOverOptions given = options != nullptr ? *options : HandOverOptions();
  ICameraController* active = GetActiveController();
  CameraState outgoing = active != nullptr ? *active->state : baseState;
  // The overlay layers keep the outgoing state in baseState, the hand-over buffer.
  if (n >= kFirstOverlayLayer) baseState = outgoing;
  layer.groupId = 0;
  HandOverResult result;
  HandOverBelow(n, outgoing, &given, &result);
  layer.FadeOut(ComputeHandOverTime(given, result), given.curve);
  if (n == 2) {
    if (freeze) {
      for (CameraStackEntry& entry : layer) entry.updateEnabled = 0;
    }
    defaultEntry.updateEnabled = 1;
  }
  ++CameraComponentArray::Get().statistics.pops;
  return true;
}

void CameraComponent::HandOverBelow(int32_t popped, const CameraState& outgoing, const HandOverOptions* options,
                                    HandOverResult* result) {
  *result = {};
  for (int32_t n = kLayerCount; n > popped; --n) {
    if (Layer(n).Top() != nullptr) return;
  }
  // Candidates from the layer below the popped one (layer 1 hands to itself: only its
  // entries of group 0 can still be its top), then the default entry.
  const int32_t firstCandidate = popped > 1 ? popped - 1 : 1;
  for (int32_t n = firstCandidate; n >= 0; --n) {
    CameraStackEntry* entry = n > 0 ? Layer(n).TopEntry() : &defaultEntry;
    if (entry == nullptr || entry->controller == nullptr) continue;
    if (entry->contributed == 0 || overlayWeight >= 1.0f) {
      *entry->controller->state = outgoing;
      entry->controller->AdoptState(options, result);
    }
    if (entry->weight.GetValue() == 1.0f) return;
  }
}

}  // namespace zyn
