#pragma once
// The general script sequences that natives return to make a script wait: for the end of an
// instance's animation, for a cinematic to reach a time, for an uber object's sections to
// be born and for an instance reference to become bindable. Instances are kept as handles
// and found again at each poll, so a removed instance reads as none.
//
//   return new zyn::NtAnimatedSequence(instance->handle);       // from a latent native
//   return new zyn::NtCineSequence(cinematicValue, 0.0f);       // wait for the start

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/script/values/ScriptSequence.h"

namespace zyn {

/// Waits until layer 0 of the instance's animation flags its end.
class NtAnimatedSequence final : public ScriptSequence {
 public:
  explicit NtAnimatedSequence(InstanceHandle instance) : instance_(instance) {}
  const char* GetTypeName() const override { return "NtAnimatedSequence"; }
  bool IsPending() const override;
  void Stop() override { active_ = false; }
  void Update(float) override {}

 private:
  InstanceHandle instance_;
  bool active_ = true;
};

/// Waits for a cinematic: for its start (target 0), a playback time (above 0), a time before
/// its end (below 0, counted back from its length) or its end (the largest float).
class NtCineSequence : public ScriptSequence {
 public:
  NtCineSequence(const void* owner, float targetTime) : owner_(owner), target_(targetTime) {}
  const char* GetTypeName() const override { return "NtCineSequence"; }
  bool IsPending() const override { return pending_; }
  void Stop() override { pending_ = false; }
  void Update(float timeStep) override;

 private:
  const void* owner_;  // the cinematic native value that made the wait
  float target_;
  bool pending_ = true;
  bool started_ = false;
};

/// Waits until every section of the uber object with the intro id is born.
class WaitForAllSectionsBirthSequence final : public ScriptSequence {
 public:
  explicit WaitForAllSectionsBirthSequence(uint32_t introId) : introId_(introId) {}
  const char* GetTypeName() const override { return "WaitForAllSectionsBirthSequence"; }
  bool IsPending() const override;
  void Stop() override { active_ = false; }
  void Update(float) override {}

 private:
  bool active_ = true;
  uint32_t introId_;
};

/// Waits until an instance reference can be bound: a live instance has its intro id.
class ScriptInstanceRefIsUnBindableSequence final : public ScriptSequence {
 public:
  /// `introId`: the first word of the instance reference value.
  explicit ScriptInstanceRefIsUnBindableSequence(uint32_t introId) : introId_(introId) {}
  const char* GetTypeName() const override { return "ScriptInstanceRefIsUnBindableSequence"; }
  bool IsPending() const override;
  void Stop() override { active_ = false; }
  void Update(float) override {}

 private:
  bool active_ = true;
  uint32_t introId_;
};

}  // namespace zyn
