#pragma once
// The operations that change duplicated objects. An operation is the event its target's
// state machine receives; its signal is its id. ExecuteOperation runs one.
//
//   Corvane::RemoveFromStoreOperation remove(object, 1, 1);   // removal, notify the duplicas
//   bool ok = Corvane::ExecuteOperation(*object, remove);

#include <cstdint>
#include <memory>
#include <vector>

#include "net/objects/DuplicatedObject.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/StateMachine.h"

namespace Corvane {

class ByteStream;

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
  explicit Operation(uint16_t id, DOHandle origin = DOHandle()) : QEvent(id), origin_(origin) {}
  uint16_t GetID() const { return signal; }
  uint16_t GetType() const { return signal; }
  virtual const char* GetName() const = 0;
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

class CallMethodOperation final : public DOOperation {
 public:
  CallMethodOperation(DuplicatedObject* target, uint16_t methodId, DOHandle origin)
      : DOOperation(kOpCallMethod, target, origin), methodId_(methodId) {}
  const char* GetName() const override { return "CallMethod"; }
  uint16_t GetMethodID() const { return methodId_; }
  uint32_t GetResult() const { return result_; }
  void SetResult(uint32_t result) { result_ = result; }

 private:
  uint16_t methodId_;
  uint32_t result_ = 0x80010001u;  // unknown outcome until dispatched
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
  ChangeDupSetOperation(DuplicatedObject* target, DOHandle station, bool add, uint16_t callId, bool cached)
      : DOOperation(kOpChangeDupSet, target), station_(station), add_(add), callId_(callId), cached_(cached) {}
  const char* GetName() const override { return "ChangeDupSet"; }
  DOHandle GetTargetStation() const override { return add_ ? station_.GetHandle() : DOHandle(); }
  DOOperation* Clone() const override { return new ChangeDupSetOperation(GetTarget(), GetStation(), add_, callId_, cached_); }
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
