#pragma once
// The object that hands out the object ids of one class across every station of a
// session. Its master holds the class's master range of free ids (dataset 1, "Range");
// every station hands out ids from a local range of 256 it obtained from the master, and
// asks for the next range before the current one runs out.
//
//   IDGenerator* g = IDGenerator::Find(classId);   // object id = the class it serves
//   uint32_t id;  if (g->GenerateID(&id, 0)) ...    // 0: none yet, a range is on its way
//
// Every range changes under the store lock; GenerateID waits outside it.

#include <cstdint>

#include "net/kit/calls/CallContext.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DataSet.h"
#include "net/objects/RMCReturn.h"
#include "net/objects/builtin/RootDOClass.h"

namespace Corvane {

class DOClass;

/// A range of ids: the next free one and the end (exclusive).
struct Range : DataSet {
  uint32_t next = 0;
  uint32_t end = 0;
  void Write(ByteStream& stream) const {
    stream.AppendValue(next);
    stream.AppendValue(end);
  }
  bool Read(ByteStream& stream) { return stream.ExtractValue(next) && stream.ExtractValue(end); }
};

class IDGenerator : public RootDO {
 public:
  static constexpr uint32_t kClassId = 5;
  static constexpr uint32_t StaticClassId() { return kClassId; }
  /// The flag with which a leave asks not to hand generators over.
  static constexpr uint32_t kNoMigrationFlag = 1;
  static constexpr uint8_t kRangeDataSet = 1;
  /// Ids asked for at a time; a new range is asked for below a quarter of it.
  static constexpr uint32_t kRangeSize = 256;
  /// Ids a new master skips, which its predecessor may have handed out unseen.
  static constexpr uint32_t kMasterSkip = 250;
  /// The end (exclusive) of every class's ids.
  static constexpr uint32_t kLastIdEnd = 0x3FFFFE;
  static constexpr const char16_t* kRequestRangeName = u"RequestIDRangeFromMaster";

  IDGenerator() { SetClassId(kClassId); }
  ~IDGenerator() override;
  bool BelongsToSessionSpace() override { return true; }
  bool SurvivesMasterFault() override { return true; }
  bool MigratesOnLocalLeave(uint32_t flag) override { return flag != kNoMigrationFlag; }
  bool IsDuplicatedToJoiningStations() override { return true; }
  /// Asks for the first range once in the store; skips ids on becoming the master.
  void OperationEnd(DOOperation& operation) override;
  /// The object's trace, only when every bit of the flags is traced.
  void Trace(uint32_t flags) override;

  /// The generator of the class in the store, or null.
  static IDGenerator* Find(uint32_t classId);
  /// Makes, publishes and fills the generator of every class that lacks one (a session
  /// was created here); false when one could not be made.
  static bool CreateAll();

  /// The next id (false and 0 when none came within the time).
  bool GenerateID(uint32_t* id, uint32_t timeoutMs);
  /// On the master only: the master range becomes min(a, b) .. max(a, b), sent whole.
  bool SetMasterRange(uint32_t a, uint32_t b);
  /// On the master: `size` ids from the master range, or (0, 0) when fewer are left.
  bool AllocateFromMaster(uint32_t size, uint32_t* begin, uint32_t* end);
  /// Asks for the next range (false while one is asked for or still unused).
  bool RequestRange();

  Range& GetMasterRange() { return masterRange_; }
  uint32_t GetLocalCurrent() const { return localCurrent_; }
  uint32_t GetLocalEnd() const { return localEnd_; }
  uint32_t GetNextBegin() const { return nextBegin_; }
  uint32_t GetNextEnd() const { return nextEnd_; }
  bool IsRequestInProgress() const {
    return request_ != nullptr && request_->GetState() == CallContext::kCallInProgress;
  }
  /// The latest range request (null before the first).
  CallContext* GetRequest() { return request_; }

 private:
  uint32_t TakeID();

  Range masterRange_;
  uint32_t localCurrent_ = 0;
  uint32_t localEnd_ = 0;
  uint32_t nextBegin_ = 0;
  uint32_t nextEnd_ = 0;
  CallContext* request_ = nullptr;  // one reference while set
};

class _DOC_IDGenerator : public DOClassTemplate<IDGenerator, _DOC_RootDO> {
 public:
  explicit _DOC_IDGenerator(uint32_t classId);
  const char16_t* GetClassName() const override { return u"IDGenerator"; }
  const char16_t* GetDataSetName(uint8_t index) const override;
  void RegisterUpdateProtocols(uint32_t phase) override;
  void WriteAllDataSets(DuplicatedObject& object, DOHandle station, ByteStream& stream) override;
  void ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) override;
  bool ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) override;
  bool UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) override;
  /// Serves "RequestIDRangeFromMaster" on the master; other methods go to RootDO's class.
  void DispatchRMCCall(CallMethodOperation& call) override;
  /// Reads the two ids of the answer to "RequestIDRangeFromMaster" into the caller's two
  /// slots, both or neither; other methods go to RootDO's class.
  bool ReadRMCReturn(RMCReturn& call) override;
  uint16_t GetRequestRangeID() const { return requestRange_; }

 private:
  uint16_t requestRange_;
};

}  // namespace Corvane
