// The node that turns a world point into map coordinates: the ratio of the point between the
// two corners of the map that covers the unit of an instance.
//
//   505 GetMarkerRatio

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/ui/map/WorldMap.h"

namespace zyn::nodes {

class GetMarkerRatio final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  enum Input : uint32_t { kPoint = 0, kInstance = 1 };
  enum Output : uint32_t { kRatioX = 0, kRatioY = 1 };

  GetMarkerRatio(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 2, 2) {
    BindVectorInput(kPoint, point_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
    BindUnsignedInput(kInstance, &instance_.introId, Read<uint32_t>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kInstance)) instance_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, kPoint)) return;
    const Instance* instance = Resolve(*this, instance_);
    if (instance == nullptr) return;
    // The map is the one of the instance's unit; an instance outside the streaming has none
    // and so no place on a map.
    const StreamComponent* stream = GetStreamComponent(instance);
    if (stream == nullptr) return;
    // Without the map or its corners the point lies at the map's origin.
    float x = 0.0f;
    float y = 0.0f;
    GetWorldMap().GetMarkerRatio(stream->currentUnitId, point_[0], point_[1], &x, &y);
    SendFloat(*this, kRatioX, x);
    SendFloat(*this, kRatioY, y);
  }

 private:
  float point_[3] = {};
  AGInstanceRef instance_;
};

namespace {

const int32_t kMarkerRatioRegistered[] = {Register<GetMarkerRatio>(505, GetMarkerRatio::kDataBytes)};

}  // namespace

}  // namespace zyn::nodes
