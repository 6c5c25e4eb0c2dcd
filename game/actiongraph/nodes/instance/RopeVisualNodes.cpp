// A rope that only looks physical: drawn between two instances' markers or given points,
// simulated for its sag and swing when its record asks, with no effect on what it joins.
//
//   388 AGRopeVisualOnly

#include <cmath>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/physics/components/RopeRenderable.h"

namespace zyn::nodes {

class AGRopeVisualOnly final : public ActionGraphNode {
 public:
  static constexpr uint32_t kLookAt = 44;
  static constexpr uint32_t kSimulateAt = 72;
  static constexpr uint32_t kSettingsAt = 76;
  static constexpr uint32_t kDataBytes = kSettingsAt + sizeof(RopeVisualSettings);
  /// Modes: two instances; an instance and a point; two points; an instance and a free end.
  enum Mode : uint32_t { kInstances, kInstanceAndPoint, kPoints, kHanging };

  AGRopeVisualOnly(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, Read<uint32_t>(data, 0) == kHanging ? 4 : 5, 2),
        mode_(Read<uint32_t>(data, 0)),
        markerA_(Read<MarkerRef>(data, 36)),
        markerB_(Read<MarkerRef>(data, 40)),
        look_(data + kLookAt),
        simulate_(Flag(data, kSimulateAt)),
        settings_(Read<RopeVisualSettings>(data, kSettingsAt)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindFloatInput(2, &slack_, Read<float>(data, 8));
    switch (mode_) {
      case kInstances:
        BindUnsignedInput(3, &a_.introId, Read<uint32_t>(data, 12));
        BindUnsignedInput(4, &b_.introId, Read<uint32_t>(data, 16));
        break;
      case kInstanceAndPoint:
        BindUnsignedInput(3, &a_.introId, Read<uint32_t>(data, 12));
        BindVectorInput(4, pointB_, Read<float>(data, 16), Read<float>(data, 20), Read<float>(data, 24));
        break;
      case kPoints:
        BindVectorInput(3, pointA_, Read<float>(data, 12), Read<float>(data, 16), Read<float>(data, 20));
        BindVectorInput(4, pointB_, Read<float>(data, 24), Read<float>(data, 28), Read<float>(data, 32));
        break;
      default:
        BindUnsignedInput(3, &a_.introId, Read<uint32_t>(data, 12));
        break;
    }
  }
  ~AGRopeVisualOnly() override { Release(); }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool written = reason == kActivateInputWritten;
    if (written && Written(*this, 3) && mode_ != kPoints) a_.cached = {0, 0};
    if (written && Written(*this, 4) && mode_ == kInstances) b_.cached = {0, 0};
    const bool starting = written && Written(*this, 0);
    if (starting) {
      StartUpdates();
      active_ = true;
      if (renderable_ == nullptr) renderable_ = CreateRopeRenderable(nullptr);
      Signal(*this, 0);
    }
    if (written && Written(*this, 1)) {
      StopUpdates();
      active_ = false;
      Release();
      Signal(*this, 1);
    }
    if (active_) Draw(starting);
  }

 private:
  // One frame of the rope from its two ends.
  void Draw(bool starting) {
    End a{VectorOf(pointA_), {}};
    End b{VectorOf(pointB_), {}};
    if (mode_ != kPoints && !MarkerEnd(Resolve(*this, a_), markerA_, &a)) return;
    if (mode_ == kInstances && !MarkerEnd(Resolve(*this, b_), markerB_, &b)) return;
    if (mode_ == kHanging) {
      // The free end is found once, at the start, and kept for the drawing after it.
      if (starting) hangingEnd_ = Minus(a.position, Vector3{0.0f, 0.0f, slack_, 0.0f});
      b.position = hangingEnd_;
    }
    Vector3 first = a.position;
    Vector3 last = b.position;
    if (simulate_) Simulate(a, b, &first, &last);
    if (renderable_ == nullptr) return;
    // The look block is the segment's to read.
    renderable_->SetRopeData(reinterpret_cast<const RopeData*>(look_));
    renderable_->SetEndPoints(first, last);
    renderable_->SetVisible(1);
    renderable_->Commit();
  }

  struct End {
    Vector3 position;
    Vector3 velocity;
  };

  // A marker's place on the instance and its velocity over the frame: what a frame of no
  // length cannot give (or what is not finite) is no velocity.
  static bool MarkerEnd(Instance* instance, const MarkerRef& marker, End* end) {
    if (instance == nullptr) return false;
    Matrix now;
    Matrix before;
    if (GetMarkerMatrix(instance, marker, &now, false) == 0) return false;
    end->position = Row(now, 3);
    end->velocity = {};
    const float step = FrameMultiplier(false);
    if (step > 0.0f && GetMarkerMatrix(instance, marker, &before, true) != 0) {
      const Vector3 velocity = Times(Minus(end->position, Row(before, 3)), 1.0f / step);
      if (velocity.IsFinite()) end->velocity = velocity;
    }
    return true;
  }

  // The simulation is made on the first simulated frame; one that cannot be made leaves the
  // straight piece between the ends.
  void Simulate(const End& a, const End& b, Vector3* first, Vector3* last) {
    const bool pinsBoth = mode_ == kInstances || mode_ == kInstanceAndPoint;
    if (rope_ == nullptr) {
      rope_ = RopeSim::CreateFromVisualDesc(settings_, a.position, a.velocity, 1, b.position, b.velocity, pinsBoth ? 1 : 0);
      if (rope_ == nullptr) return;
      rope_->SetLength(Minus(a.position, b.position).Length() + slack_);
    }
    const int32_t lastParticle = rope_->ParticleCount() - 1;
    rope_->DriveParticle(0, a.position, a.velocity);
    if (pinsBoth) rope_->DriveParticle(lastParticle, b.position, b.velocity);
    rope_->Step(FrameMultiplier(false));
    *first = rope_->Particle(0).position;
    *last = rope_->Particle(lastParticle).position;
  }

  void Release() {
    if (renderable_ != nullptr) {
      renderable_->SetVisible(0);
      renderable_->Destroy();
      renderable_ = nullptr;
    }
    if (rope_ != nullptr) {
      rope_->Unlink();
      delete rope_;
      rope_ = nullptr;
    }
  }

  uint32_t mode_;
  MarkerRef markerA_;
  MarkerRef markerB_;
  const uint8_t* look_;
  bool simulate_;
  RopeVisualSettings settings_;
  float slack_ = 0.0f;
  AGInstanceRef a_;
  AGInstanceRef b_;
  float pointA_[3] = {};
  float pointB_[3] = {};
  Vector3 hangingEnd_ = {};
  bool active_ = false;
  RopeRenderable* renderable_ = nullptr;
  RopeSim* rope_ = nullptr;
};

namespace {
const int32_t kRopeVisualRegistered[] = {
    Add<AGRopeVisualOnly>(388),
};
}  // namespace

}  // namespace zyn::nodes
