#pragma once
// The owner of the duplicated-object machinery of a kit instance, in slot 4 of its
// context: the operation approval, the store, the operation registry, the state components
// ("Join processing", "Fault processing", "DOCore state"), the "UserDOs" subset that empties
// the game's objects when the station leaves, the join data and the session discovery.
//
//   Corvane::DOCore core;                          // DOCore::GetInstance() == &core, ready
//   core.GetOperationApproval().SetApprovalFunction(&Approve);
//   core.StartUserDOsTermination();                // a job deletes or hands over the game's objects
//
// The core is closing once its state is Terminating, Terminated or Faulty: objects then
// refuse to enter the store or to become masters here.

#include <atomic>
#include <cstdint>
#include <vector>

#include "net/kit/components/ComponentState.h"
#include "net/kit/instances/InstanceControl.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/text/String.h"
#include "net/objects/DOStore.h"
#include "net/objects/OperationApproval.h"
#include "net/objects/OperationRegistry.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"

namespace Corvane {

class DOSubset;
class DuplicatedObject;
class FetchContext;
class Job;
class Operation;

/// What a joining station keeps of its join: two texts and two words.
struct JoinData {
  String first;
  String second;
  uint32_t firstWord = 0;
  uint32_t secondWord = 0;
};

class DOCore {
 public:
  /// The instance slot the DOCore stands in.
  static constexpr uint32_t kSlot = 4;

  DOCore();
  ~DOCore();
  DOCore(const DOCore&) = delete;
  DOCore& operator=(const DOCore&) = delete;

  /// The DOCore of the current instance, or null.
  static DOCore* GetInstance() { return registered_.load(std::memory_order_relaxed); }
  /// DOCores alive now.
  static uint32_t GetLiveCount();
  /// The core's approval of an operation; every operation passes without a DOCore.
  static bool ApproveByCore(Operation& operation);
  /// True while the current DOCore is closing; false without one.
  static bool IsCoreClosing();
  /// The local station's handle in the current DOCore; 0 while it is not known or without
  /// a DOCore. Asked at nearly every operation, so it is kept here rather than looked up.
  static DOHandle GetLocalStation() {
    DOCore* core = GetInstance();
    return core != nullptr ? core->localStation_ : DOHandle();
  }
  /// The object of the handle in the current DOCore's store; null without one.
  static DuplicatedObject* FindObject(DOHandle handle);
  /// Set once the local station is known (its session was created or joined); the kit
  /// log's station context ("S:") names it from then on.
  void SetLocalStation(DOHandle station);

  OperationApproval& GetOperationApproval() { return approval_; }
  DOStore& GetStore() { return store_; }
  OperationRegistry& GetOperationRegistry() { return operations_; }
  ComponentState& GetJoinProcessing() { return *joinProcessing_; }
  ComponentState& GetFaultProcessing() { return *faultProcessing_; }
  ComponentState& GetCoreState() { return *coreState_; }
  DOSubset& GetUserDOs() { return *userDOs_; }
  JoinData& GetJoinData() { return joinData_; }
  SessionDiscoveryTable& GetSessionDiscoveryTable() { return discovery_; }

  /// Terminating, Terminated or Faulty.
  bool IsClosing();
  /// Logs the error, makes the core Faulty and traces every object of the store and every
  /// call still pending.
  void ReportError();
  /// Fetches in progress, by the object they fetch.
  void AddPendingFetch(FetchContext& fetch);
  void RemovePendingFetch(FetchContext& fetch);
  /// Every pending fetch of the object ends with the outcome.
  void CompletePendingFetches(DOHandle object, uint32_t outcome);
  /// Pending fetches of the object in the current DOCore (none without one).
  static void CompleteFetchesOf(DOHandle object, uint32_t outcome);
  size_t GetPendingFetchCount() const { return pendingFetches_.size(); }

  /// Queues on the core's scheduler the job that terminates the "UserDOs" subset step by
  /// step; the job (with a reference for the caller) completes once no user object is
  /// left. Null without a core to run it.
  Job* StartUserDOsTermination();

 private:
  // The DOCore registered in slot 4, kept beside the slot because every operation asks it.
  // Set before the kit's threads use it and cleared after they stop: relaxed is enough.
  static inline std::atomic<DOCore*> registered_{nullptr};

  PseudoSingleton registration_{kSlot};
  OperationApproval approval_;
  DOHandle localStation_;
  DOStore store_;
  OperationRegistry operations_;
  ComponentState* joinProcessing_;
  ComponentState* faultProcessing_;
  ComponentState* coreState_;
  DOSubset* userDOs_;
  JoinData joinData_;
  SessionDiscoveryTable discovery_;
  std::vector<FetchContext*> pendingFetches_;
};

}  // namespace Corvane
