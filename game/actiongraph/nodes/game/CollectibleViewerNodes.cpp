// Nodes of the collectible viewer: which instance it shows, and where its camera looks from.
//
//   481 AGCollectibleRenderNode   482 AGCollectibleCameraInfo

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/render/CollectibleViewer.h"

namespace zyn::nodes {

/// Shows an instance in the collectible viewer, or stops showing it. Its one output is
/// declared for the graphs that wire it and is never sent.
class AGCollectibleRenderNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGCollectibleRenderNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &subject_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 2)) subject_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    Instance* subject = Resolve(*this, subject_);
    if (subject == nullptr) return;
    if (Written(*this, 0)) GetCollectibleViewer().Show(*subject);
    if (Written(*this, 1)) GetCollectibleViewer().Hide(*subject);
  }

 private:
  AGInstanceRef subject_;
};

/// Sends the collectible viewer camera's two vectors.
class AGCollectibleCameraInfo final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  AGCollectibleCameraInfo(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 1, 2) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Vector3 first;
    Vector3 second;
    GetCollectibleViewer().GetCameraVectors(&first, &second);
    SendVector(*this, 0, first);
    SendVector(*this, 1, second);
  }
};

namespace {

const int32_t kCollectibleViewerRegistered[] = {
    Add<AGCollectibleRenderNode>(481),
    Add<AGCollectibleCameraInfo>(482),
};

}  // namespace

}  // namespace zyn::nodes
