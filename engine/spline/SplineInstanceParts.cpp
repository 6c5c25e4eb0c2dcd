/*
 * Connects the instance system to paths through two objects without state of their own. One
 * creates, updates and deletes the component an instance points to; the other reads and moves the
 * SplineMotion that this component holds. The instance therefore carries the link between them,
 * and the track looks it up afresh on every call. Without a motion the track answers false, zero
 * or identity and ignores commands.
 */
#include "engine/spline/SplineInstanceParts.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/components/SplinePlayback.h"
#include "engine/instance/components/uberjoints/UberTrackParts.h"
#include "engine/spline/SplineComponent.h"
#include "engine/spline/SplineComponentPlayback.h"
#include "engine/spline/SplineCursor.h"
#include "engine/spline/SplineMotion.h"

namespace zyn {

namespace {

// Object data flags byte: the object's instances never ride their placement's path.
constexpr uint8_t kObjectRidesNoPath = 0x40;

class SplineBirths final : public InstanceSplineParts {
 public:
  void CreateAtBirth(Instance& instance, const IntroRecord& placement) override {
    SplineSavedPlay saved = {};
    const bool hasSaved = SplineComponentPartsSlot().Get().FindSavedPlay(instance, saved);
    SplineComponent::BirthOptions options;
    // An instance without object data counts as free to ride its path.
    options.pathDisabled = instance.objectData != nullptr && (instance.objectData->flags & kObjectRidesNoPath) != 0;
    SplineComponent* spline = SplineComponent::CreateAtBirth(instance, &placement, options, hasSaved ? &saved : nullptr);
    if (spline == nullptr) return;
    // The old component goes only after a new one exists, so a birth that yields none leaves the
    // instance as it was. Channels are applied last, when the instance already points to the new
    // component.
    Destroy(instance);
    instance.spline = spline;
    spline->ApplyChannels();
  }
  void Update(Instance& instance) override {
    if (SplineComponent* spline = GetSplineComponent(&instance)) spline->Update();
  }
  void Destroy(Instance& instance) override {
    // Deleting null does nothing, so an instance without a component may come here, as it does on
    // a first birth.
    delete GetSplineComponent(&instance);
    instance.spline = nullptr;
  }
};

// The composite's path as the motorised joint's track.
class SplineTrack final : public UberTrackParts {
 public:
  void Evaluate(Instance&) override {}  // the path is evaluated where it is read
  bool AtStart(const Instance& instance) override { return Motion(instance) != nullptr && Motion(instance)->IsAtStart(); }
  bool AtEnd(const Instance& instance) override { return Motion(instance) != nullptr && Motion(instance)->IsAtEnd(); }
  bool HasPositionChannel(const Instance& instance) override {
    return Motion(instance) != nullptr && Motion(instance)->position.Get() != nullptr;
  }
  bool HasRotationChannel(const Instance& instance) override {
    return Motion(instance) != nullptr && Motion(instance)->rotation.Get() != nullptr;
  }
  Vector3 Position(const Instance& instance) override {
    return Motion(instance) != nullptr ? Motion(instance)->GetPosition() : Vector3{};
  }
  Vector3 Tangent(const Instance& instance) override {
    return Motion(instance) != nullptr ? Motion(instance)->GetPositionTangent() : Vector3{};
  }
  Quaternion Rotation(const Instance& instance) override {
    return Motion(instance) != nullptr ? Motion(instance)->GetRotation() : Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
  }
  void Advance(Instance& instance, float step) override {
    if (SplineMotion* motion = Motion(instance)) motion->Advance(step);
  }
  // The search looks at the position curve alone. Only the time it finds is used: SetTime then
  // places every present channel there and works out each one's own key, since the curves may be
  // divided differently.
  void MoveToProjection(Instance& instance, const Vector3& point) override {
    SplineMotion* motion = Motion(instance);
    if (motion == nullptr || motion->position.Get() == nullptr) return;
    Vector3 nearest = {};
    SplineCursor cursor = {};
    ClosestPointOnCurve(&nearest, &cursor, *motion->position.Get(), point);
    motion->SetTime(cursor.time);
  }
  void SetLoopMode(Instance& instance, uint8_t mode) override {
    if (SplineMotion* motion = Motion(instance)) {
      motion->SetLoopMode(0);
      motion->SetLoopMode(mode);
    }
  }

 private:
  static SplineMotion* Motion(const Instance& instance) {
    const SplineComponent* spline = GetSplineComponent(&instance);
    return spline != nullptr ? spline->motion : nullptr;
  }
};

}  // namespace

// The function-local static is built on the first call and lives until program exit, so the
// reference handed to a slot stays valid and every call answers the same object.
InstanceSplineParts& SplineLayerInstanceParts() {
  static SplineBirths births;
  return births;
}

UberTrackParts& SplineLayerTrack() {
  static SplineTrack track;
  return track;
}

void LogSplineRiders() {
  uint32_t riders = 0;
  int32_t firstFrame = -1;
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
    const SplineComponent* spline = GetSplineComponent(instance);
    if (spline == nullptr) continue;
    // The old value of the counter is tested, so the frame is taken from the first rider only;
    // without riders it stays -1.
    if (riders++ == 0) firstFrame = spline->GetFrame();
  }
  Log("[Spline] %u instances ride paths; the first at frame %d", riders, firstFrame);
}

void InstallSplineInstanceParts() {
  InstanceSplinePartsSlot().Install(SplineLayerInstanceParts());
  UberTrackPartsSlot().Install(SplineLayerTrack());
  SplinePlaybackSlot().Install(SplineComponentPlayback());
}

}  // namespace zyn
