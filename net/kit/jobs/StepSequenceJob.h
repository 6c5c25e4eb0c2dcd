#pragma once
// A job made of named steps run one after another. Each step ends the run by changing
// the job's state (Delay: the same step again later; Suspend: wait; Finish: done) or
// names the next step, which then runs at once.
//
//   class JobJoin : public Corvane::StepSequenceJob {
//     void Connect() {
//       if (!context_->Start()) return (void)Finish();
//       ContinueWhenDone(context_, Step(&JobJoin::Connected, u"JobJoin::Connected"));
//       Suspend();
//     }
//     void Connected() { ... Finish(); }
//   };

#include <cstdint>

#include "net/kit/jobs/Job.h"
#include "net/kit/time/Time.h"

namespace Corvane {

class CallContext;
class SystemComponent;

class StepSequenceJob : public Job {
 public:
  using StepFunction = void (StepSequenceJob::*)();

  /// One step: the member to run (of the derived job), its name and a user word.
  struct Step {
    Step() = default;
    template <typename Derived>
    Step(void (Derived::*function)(), const char16_t* name, uintptr_t userWord = 0)
        : function(static_cast<StepFunction>(function)), name(name), userWord(userWord) {}
    StepFunction function = nullptr;
    const char16_t* name = nullptr;
    uintptr_t userWord = 0;
  };

  explicit StepSequenceJob(const char16_t* name = nullptr, uint32_t flags = 0) : Job(name), flags_(flags) {}

  /// Runs steps while the job stays Running.
  void Execute() override;
  const char16_t* GetName() const override { return u""; }
  /// Called before each step.
  virtual void BeforeStep() {}

  /// Makes `step` the current one, from now.
  void SetNextStep(const Step& step);
  /// Asks the component (a group, say) to terminate; once it has, `step` is next, else the job tries again
  /// in 50 ms.
  void TerminateGroupThen(SystemComponent* group, const Step& step);
  /// When the call context completes, the job becomes Ready with `step` as its current
  /// step; the job keeps a reference on itself until then. The caller then suspends.
  void ContinueWhenDone(CallContext* context, const Step& step);

  const Step& GetCurrentStep() const { return step_; }
  Time GetStepStartTime() const { return stepStart_; }
  uint32_t GetStepCount() const { return stepCount_; }
  uint32_t GetFlags() const { return flags_; }

 private:
  /// The completion of a context ContinueWhenDone waits for.
  void ResumeWith(Step* step);

  Time stepStart_;
  uint32_t stepCount_ = 0;
  Step step_;
  uint32_t flags_;
};

}  // namespace Corvane
