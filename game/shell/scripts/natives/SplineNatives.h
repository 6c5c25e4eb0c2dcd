#pragma once
// Script spline values: a value names an instance (by handle) whose spline component the
// natives drive: frames, play modes and clips, direction, repeat count, frame zones, and
// two waits (for the end of playback or for a frame). A value held by an instance object
// takes that object's instance, and the first such value of a component becomes the one its
// events carry.
//
//   zyn::InstallNativeDescriptor("NtSpline", &zyn::NewHeapDescriptor<zyn::SplineNativeType>);

#include <cstdint>
#include <span>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/script/values/ScriptSequence.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class Instance;

/// The wait on a spline: for a frame, or (target -1) for the end of playback. It keeps its
/// own copy of the value's instance handle: the value it was made from may be gone first.
class NtSplineSequence final : public ScriptSequence {
 public:
  NtSplineSequence(InstanceHandle instance, int32_t target) : instance_(instance), target_(target) {}
  const char* GetTypeName() const override { return "NtSplineSequence"; }
  bool IsPending() const override { return pending_; }
  void Stop() override { pending_ = false; }
  /// Ends when the frame is reached (or, for -1, when playback stops).
  void Update(float timeStep) override;

 private:
  InstanceHandle instance_;
  int32_t target_;
  bool pending_ = true;
};

class SplineNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// The instance a spline value names, or null.
Instance* SplineInstanceOf(const uint8_t* value);
std::span<const BuiltNative> SplineNatives();

}  // namespace zyn
