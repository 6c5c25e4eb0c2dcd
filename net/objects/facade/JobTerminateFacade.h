#pragma once
// The kit's teardown, queued by the facade's Terminate: the "Session", "DOCore" and root
// component groups terminate, a JobTerminateDOCore empties the store, the protocols stop
// listening, every job left finishes (the component tree is traced every 10 s while any
// remains), the DOCore goes and, at the end of the last start, every class object. The
// termination's call context then succeeds.
//
//   scheduler->Queue(new Corvane::JobTerminateFacade(facade, context->GetRegisterKey()));

#include <cstdint>

#include "net/kit/jobs/StepSequenceJob.h"
#include "net/kit/jobs/TimedSignal.h"

namespace Corvane {

class JobTerminateDOCore;
class ProductFacade;

class JobTerminateFacade final : public StepSequenceJob {
 public:
  static constexpr uint32_t kFlags = 0x1000;
  /// Milliseconds between two looks at what the teardown waits for.
  static constexpr uint32_t kRetryMs = 50;
  /// Milliseconds between two looks at the store's job.
  static constexpr uint32_t kStoreRetryMs = 10;
  /// Milliseconds between two traces of the components while jobs remain.
  static constexpr uint32_t kRemainingJobsTraceMs = 10000;

  JobTerminateFacade(ProductFacade& facade, uint32_t contextKey);
  ~JobTerminateFacade() override;
  const char16_t* GetName() const override { return u"JobTerminateFacade"; }

 private:
  void InitiateTeardown();
  void TerminateSessionGroup();
  void TerminateDOCoreGroup();
  void TerminateSystemComponents();
  void ClearTheStore();
  void StopToListen();
  void CompleteAllJobs();
  void WaitForJobsTermination();
  void TerminateStationConnectionManager();
  void DeleteDOCore();
  void CompleteTeardown();

  JobTerminateDOCore* storeJob_ = nullptr;
  ProductFacade& facade_;
  TimedSignal remainingJobs_;
  uint32_t contextKey_;
};

}  // namespace Corvane
