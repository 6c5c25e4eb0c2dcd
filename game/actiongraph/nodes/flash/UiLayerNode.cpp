// The node that shows and hides the Flash UI's layers: its own layer, or every other one.
//
//   501 Scaleform_UILayer
//
// A layer's suspension word stops its movies' updates and draws while it is non-zero; the node
// works its first bit, as the game's other layer switches do.

#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/ui/flash/ScaleformManager.h"

namespace zyn::nodes {

class Scaleform_UILayer final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  /// Showing a layer clears its suspension word; hiding sets its first bit.
  enum Input : uint32_t { kShow = 0, kHide = 1, kShowOthers = 2, kHideOthers = 3 };
  static constexpr uint32_t kLayerBit = 1;
  /// The layer that hiding every other layer leaves shown, the node's own layer included.
  static constexpr uint32_t kKeptLayer = 1;

  Scaleform_UILayer(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 4), layer_(Read<uint32_t>(data, 0)) {
    for (uint32_t input = kShow; input <= kHideOthers; ++input) BindSignalInput(input);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    ScaleformManager& flash = GetScaleformManager();
    for (uint32_t input = kShow; input <= kHideOthers; ++input) {
      if (!Written(*this, input)) continue;
      switch (input) {
        case kShow: flash.SetLayerSuspended(layer_, false, kLayerBit); break;
        case kHide: flash.SetLayerSuspended(layer_, true, kLayerBit); break;
        case kShowOthers: flash.SetOtherLayersSuspended(layer_, false, kLayerBit); break;
        default:
          flash.SetOtherLayersSuspended(layer_, true, kLayerBit);
          flash.SetLayerSuspended(kKeptLayer, false, kLayerBit);
          break;
      }
      Signal(*this, input);
    }
  }

 private:
  uint32_t layer_;
};

namespace {

const int32_t kUiLayerRegistered[] = {Add<Scaleform_UILayer>(501)};

}  // namespace

}  // namespace zyn::nodes
