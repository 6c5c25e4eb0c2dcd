#pragma once
// The operations that change duplicated objects. An operation is the event its target's
// state machine receives; its signal is its id. ExecuteOperation runs one.
//
//   Corvane::RemoveFromStoreOperation remove(object, 1, 1);   // removal, notify the duplicas
//   bool ok = Corvane::ExecuteOperation(*object, remove);

#include <cstdint>
#include <memory>
#include <vector>

#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/Time.h"

#include "net/objects/DuplicatedObject.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/StateMachine.h"

namespace Corvane {

/// Operation ids (the events' signals).
enum OperationId : uint16_t {
  kOpFaultRecovery = 5,
  kOpAddToStore = 6,
  kOpCallMethod = 7,
  kOpUpdateDataSet = 8,
  kOpRemoveFromStore = 9,
  kOpChangeMasterStation = 13,
  kOpChangeDupSet = 14,
  kOpCreateMaster = 18,
};

/// Reasons an operation is told it was refused.
constexpr uint32_t kRefusedNoState = 1;
constexpr uint32_t kRefusedByCore = 16;
constexpr uint32_t kRefusedMasterChange = 32;

class Operation : public StateMachine::QEvent {
 public:
  /// Phases of Trace: before, after, refused by the core, refused with a reason (flags).
  static constexpr uint32_t kTraceBefore = 0;
  static constexpr uint32_t kTraceAfter = 1;
  static constexpr uint32_t kTraceRefusedByCore = 3;
  static constexpr uint32_t kTraceRefused = 4;

  explicit Operation(uint16_t id, DOHandle origin = DOHandle()) : QEvent(id), origin_(origin) {}
  uint16_t GetID() const { return signal; }
  uint16_t GetType() const { return signal; }
  virtual const char* GetName() const = 0;
  /// A word a delayed job forwards to the operation (nothing for the object operations).
  virtual void Hook(uint32_t /*argument*/) {}
  /// Reports a phase of the operation (nothing for the object operations).
  virtual void Trace(uint32_t /*phase*/, uint32_t /*flags*/) {}
  /// The station on whose behalf it runs (0: the local station).
  DOHandle GetOrigin() const { return origin_; }
  /// Records the refusal's reason (the last one given).
  void Refuse(uint32_t reason) { refusal_ = reason; }
  uint32_t GetRefusal() const { return refusal_; }

 private:
  DOHandle origin_;
  uint32_t refusal_ = 0;
};

class DOOperation : public Operation {
 public:
  DOOperation(uint16_t id, DuplicatedObject* target, DOHandle origin = DOHandle())
      : Operation(id, origin), target_(target) {}
  DuplicatedObject* GetTarget() const { return target_.Get(); }
  /// A station that must be connected before the operation runs (0: none).
  virtual DOHandle GetTargetStation() const { return DOHandle(); }
  /// A heap copy to run later; null when the operation cannot wait.
  virtual DOOperation* Clone() const { return nullptr; }
  virtual bool ConcernsDataSet(uint8_t /*index*/) const { return false; }
  virtual bool ConcernsDataSets() const { return false; }

 private:
  RefTemplate<> target_;
};

class FaultRecoveryOperation final : public DOOperation {
 public:
  FaultRecoveryOperation(DuplicatedObject* target, DOHandle newMaster, uint8_t version)
      : DOOperation(kOpFaultRecovery, target), newMaster_(newMaster), version_(version) {}
  const char* GetName() const override { return "FaultRecovery"; }
  DOHandle GetNewMaster() const { return newMaster_.GetHandle(); }
  uint8_t GetVersion() const { return version_; }

 private:
  RefTemplate<> newMaster_;
  uint8_t version_;
};

class AddToStoreOperation final : public DOOperation {
 public:
  AddToStoreOperation(DuplicatedObject* target, DOHandle origin, bool publishedByMaster, ByteStream* stream = nullptr)
      : DOOperation(kOpAddToStore, target, origin), publishedByMaster_(publishedByMaster), stream_(stream) {}
  const char* GetName() const override { return "AddToStore"; }
  bool ConcernsDataSet(uint8_t) const override { return true; }
  bool ConcernsDataSets() const override { return true; }
  bool IsPublishedByMaster() const { return publishedByMaster_; }
  ByteStream* GetStream() const { return stream_; }

 private:
  bool publishedByMaster_;
  ByteStream* stream_;
};

/// A remote method call received for an object: it runs once, or again after a delay for
/// as long as the method postpones it, and its response carries the outcome first.
class CallMethodOperation final : public DOOperation {
 public:
  /// RMC_CALL flags: no response is sent; only the master may run it; only a master with
  /// authority (no migration in progress) may run it.
  static constexpr uint32_t kFlagNoResponse = 0x4;
  static constexpr uint32_t kFlagMasterOnly = 0x40;
  static constexpr uint32_t kFlagNeedsAuthority = 0x80;

  CallMethodOperation(DuplicatedObject* target, uint16_t methodId, DOHandle origin, uint16_t callId = 0,
                      uint32_t rmcFlags = 0)
      : DOOperation(kOpCallMethod, target, origin), callId_(callId), methodId_(methodId), rmcFlags_(rmcFlags) {}
  const char* GetName() const override { return "CallMethod"; }
  uint16_t GetMethodID() const { return methodId_; }
  uint16_t GetCallID() const { return callId_; }
  uint32_t GetRMCFlags() const { return rmcFlags_; }
  uint32_t GetResult() const { return result_; }
  void SetResult(uint32_t result) { result_ = result; }
  /// When the message of the call was received (kit time; 0 for a call made here).
  Time GetReceived() const { return received_; }
  void SetReceived(Time received) { received_ = received; }

  /// The argument bytes, read by the class's dispatcher.
  Buffer& GetArgumentBuffer() { return arguments_; }
  ByteStream& GetArguments() { return argumentStream_; }
  /// Where the method writes its return values: the outcome goes first (success when
  /// still unknown).
  ByteStream& GetResponseStream();
  /// The response: the outcome, then the return values.
  const Buffer& GetResponse() const { return response_; }
  bool IsOutcomeWritten() const { return outcomeWritten_; }

  /// The method asks to be run again after `delayMs`.
  void Postpone(uint32_t delayMs);
  bool IsPostponed() const { return postponed_; }
  uint32_t GetPostponeDelay() const { return postponeDelay_; }
  uint32_t GetRunCount() const { return runCount_; }

  /// One run (under the store lock): the role checks on the first, the execution and the
  /// outcome written into the response.
  void Run();
  /// Runs the call as received: answered at once, or kept in a delayed-call job until
  /// the method stops postponing. Takes the operation over.
  static void RunReceived(CallMethodOperation* call);

 private:
  void WriteOutcome();

  uint32_t runCount_ = 0;
  bool postponed_ = false;
  uint32_t result_ = 0x80010001u;  // unknown outcome until dispatched
  uint32_t postponeDelay_ = 0;
  Time received_;
  uint16_t callId_;
  uint16_t methodId_;
  Buffer arguments_;
  ByteStream argumentStream_{&arguments_};
  uint32_t rmcFlags_;
  Buffer response_;
  ByteStream responseStream_{&response_};
  bool outcomeWritten_ = false;
};

class UpdateDataSetOperation final : public DOOperation {
 public:
  UpdateDataSetOperation(DuplicatedObject* target, DOHandle origin, bool all, uint8_t index, ByteStream* stream)
      : DOOperation(kOpUpdateDataSet, target, origin), all_(all), index_(index), stream_(stream) {}
  const char* GetName() const override { return "UpdateDataSet"; }
  bool ConcernsDataSet(uint8_t index) const override { return all_ || index == index_; }
  bool ConcernsDataSets() const override { return true; }
  bool IsAllDataSets() const { return all_; }
  uint8_t GetIndex() const { return index_; }
  ByteStream* GetStream() const { return stream_; }

 private:
  bool all_;
  uint8_t index_;
  ByteStream* stream_;
};

class RemoveFromStoreOperation final : public DOOperation {
 public:
  RemoveFromStoreOperation(DuplicatedObject* target, bool removal, bool notifyDuplicas, DOHandle origin = DOHandle())
      : DOOperation(kOpRemoveFromStore, target, origin), removal_(removal), notify_(notifyDuplicas) {}
  const char* GetName() const override { return "RemoveFromStore"; }
  bool ConcernsDataSet(uint8_t) const override { return true; }
  bool ConcernsDataSets() const override { return true; }
  bool IsRemoval() const { return removal_; }
  bool NotifiesDuplicas() const { return notify_; }

 private:
  bool removal_;
  bool notify_;
};

class ChangeMasterStationOperation final : public DOOperation {
 public:
  static constexpr uint32_t kReasonFaultRecovery = 0;
  static constexpr uint32_t kReasonMigration = 4;

  ChangeMasterStationOperation(DuplicatedObject* target, DOHandle origin, DOHandle oldMaster,
                               const MasterStationRef& newMaster, std::vector<DOHandle> duplicaLocations,
                               uint32_t reason)
      : DOOperation(kOpChangeMasterStation, target, origin),
        oldMaster_(oldMaster),
        newMaster_(newMaster),
        locations_(std::move(duplicaLocations)),
        reason_(reason) {}
  const char* GetName() const override { return "ChangeMasterStation"; }
  DOHandle GetTargetStation() const override;
  DOOperation* Clone() const override {
    return new ChangeMasterStationOperation(GetTarget(), GetOrigin(), GetOldMaster(), newMaster_, locations_, reason_);
  }
  bool ConcernsDataSet(uint8_t) const override { return true; }
  bool ConcernsDataSets() const override { return true; }
  DOHandle GetOldMaster() const { return oldMaster_.GetHandle(); }
  const MasterStationRef& GetNewMaster() const { return newMaster_; }
  void SetNewVersion(uint8_t version) { newMaster_.SetVersion(version); }
  const std::vector<DOHandle>& GetDuplicaLocations() const { return locations_; }
  uint32_t GetReason() const { return reason_; }

 private:
  RefTemplate<> oldMaster_;
  MasterStationRef newMaster_;
  std::vector<DOHandle> locations_;
  uint32_t reason_;
};

class ChangeDupSetOperation final : public DOOperation {
 public:
  ChangeDupSetOperation(DuplicatedObject* target, DOHandle station, bool add, uint16_t callId, bool cached,
                        DOHandle origin = DOHandle())
      : DOOperation(kOpChangeDupSet, target, origin), station_(station), add_(add), callId_(callId), cached_(cached) {}
  const char* GetName() const override { return "ChangeDupSet"; }
  DOHandle GetTargetStation() const override { return add_ ? station_.GetHandle() : DOHandle(); }
  DOOperation* Clone() const override {
    return new ChangeDupSetOperation(GetTarget(), GetStation(), add_, callId_, cached_, GetOrigin());
  }
  bool ConcernsDataSet(uint8_t) const override { return true; }
  bool ConcernsDataSets() const override { return true; }
  DOHandle GetStation() const { return station_.GetHandle(); }
  DuplicatedObject* GetStationObject() const { return station_.Get(); }
  bool IsAdd() const { return add_; }
  uint16_t GetCallID() const { return callId_; }
  bool IsCached() const { return cached_; }

 private:
  RefTemplate<> station_;
  bool add_;
  uint16_t callId_;
  bool cached_;
};

class CreateMasterOperation final : public DOOperation {
 public:
  CreateMasterOperation(DuplicatedObject* target, DOHandle master, uint32_t objectId)
      : DOOperation(kOpCreateMaster, target), master_(master, DuplicatedObject::kFirstMasterVersion), objectId_(objectId) {}
  const char* GetName() const override { return "CreateMaster"; }
  const MasterStationRef& GetMaster() const { return master_; }
  uint32_t GetObjectID() const { return objectId_; }

 private:
  MasterStationRef master_;
  uint32_t objectId_;
};

/// Runs the operation on the object: approval, a wait for its target station, the
/// object's hooks around it and its delivery to the state machine. False when refused.
bool ExecuteOperation(DuplicatedObject& object, DOOperation& operation);

}  // namespace Corvane
