#pragma once
// The station tool's own duplicated-object class: a counter of the session's space with
// one dataset (its count) and one remote method, "AddToCounter"(amount) → the new count,
// which only its master runs. It survives its master's fault, unless it is made mortal.
// Every station of a run registers the class under the same id, the first after the
// game's classes.
//
//   station::_DOC_StationCounter counters(Corvane::DDLDeclarations::GetNextClassID());
//   auto* counter = static_cast<station::StationCounter*>(Corvane::DuplicatedObject::Create(id, 0));
//   counter->Publish(0);      // every other station receives it

#include <cstdint>

#include "net/kit/streams/ByteStream.h"
#include "net/objects/DataSet.h"
#include "net/objects/builtin/RootDO.h"
#include "net/objects/builtin/RootDOClass.h"
#include "net/objects/DOClassTemplate.h"

namespace station {

struct CounterValue : Corvane::DataSet {
  uint32_t m_uiCount = 0;
  /// 0 for a counter that goes with its master (a vanishing run's mortal one).
  uint32_t m_uiSurvives = 1;
  void Write(Corvane::ByteStream& stream) const {
    stream.AppendValue(m_uiCount);
    stream.AppendValue(m_uiSurvives);
  }
  bool Read(Corvane::ByteStream& stream) { return stream.ExtractValue(m_uiCount) && stream.ExtractValue(m_uiSurvives); }
};

class StationCounter : public Corvane::RootDO {
 public:
  static constexpr uint8_t kCountDataSet = 1;
  static constexpr const char16_t* kAddName = u"AddToCounter";

  bool BelongsToSessionSpace() override { return true; }
  /// Every station calls it: it outlives its master, which the fault processing replaces,
  /// unless it was made mortal.
  bool SurvivesMasterFault() override { return m_dsCount.m_uiSurvives != 0; }
  bool IsMortal() const { return m_dsCount.m_uiSurvives == 0; }
  /// On the master: the count grows by the amount and is sent to the duplicas.
  uint32_t Add(uint32_t amount);
  uint32_t GetCount() const { return m_dsCount.m_uiCount; }
  /// How many calls of the method this master has run.
  uint32_t GetCallsServed() const { return served_; }

  CounterValue m_dsCount;

 private:
  uint32_t served_ = 0;
};

class _DOC_StationCounter : public Corvane::DOClassTemplate<StationCounter, Corvane::_DOC_RootDO> {
 public:
  explicit _DOC_StationCounter(uint32_t classId);
  const char16_t* GetClassName() const override { return u"StationCounter"; }
  const char16_t* GetDataSetName(uint8_t index) const override;
  void RegisterUpdateProtocols(uint32_t phase) override;
  void WriteAllDataSets(Corvane::DuplicatedObject& object, Corvane::DOHandle station,
                        Corvane::ByteStream& stream) override;
  void ReadAllDataSets(Corvane::DuplicatedObject& object, Corvane::ByteStream& stream) override;
  bool ReadDataSet(Corvane::DuplicatedObject& object, Corvane::ByteStream& stream, uint8_t index) override;
  bool UpdateDataSets(Corvane::DuplicatedObject& object, Corvane::DataSet* dataset, Corvane::Time time) override;
  /// Runs "AddToCounter" and answers the new count; other methods go to RootDO's class.
  void DispatchRMCCall(Corvane::CallMethodOperation& call) override;
  /// Reads the new count of an answered "AddToCounter" into the caller's slot.
  bool ReadRMCReturn(Corvane::RMCReturn& call) override;
  uint16_t GetAddID() const { return add_; }

 private:
  uint16_t add_;
};

}  // namespace station
