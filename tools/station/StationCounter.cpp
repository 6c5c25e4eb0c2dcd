/*
 * Keeps a replicated count that changes on its master and is passed on through one dataset. A
 * remote call enters at DispatchRMCCall, which runs Add on the target and appends the new count to
 * the response; on the calling side ReadRMCReturn puts that count into the caller's slot. Reading,
 * writing and updating the dataset go through the descriptor made for kCountDataSet, so
 * RegisterUpdateProtocols has to run before them.
 */
#include "tools/station/StationCounter.h"

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DataSetDescriptor.h"
#include "net/objects/RMCReturn.h"
#include "net/objects/UpdateProtocol.h"

namespace station {

// The count must change before UpdateDataSet is handed the dataset, or the old value would be
// passed on. With a count of 5, Add(3) returns 8; past the uint32_t maximum the sum wraps around.
// served_ is not a field of CounterValue, so Write does not stream it.
uint32_t StationCounter::Add(uint32_t amount) {
  m_dsCount.m_uiCount += amount;
  ++served_;
  UpdateDataSet(&m_dsCount, Corvane::GetKitTimeNow());
  return m_dsCount.m_uiCount;
}

_DOC_StationCounter::_DOC_StationCounter(uint32_t classId)
    : DOClassTemplate(classId), add_(Corvane::MethodIDGenerator::Register(StationCounter::kAddName)) {
  // During construction this virtual call runs this class's own version, even if a further class
  // derives from it.
  RegisterUpdateProtocols(0);
}

const char16_t* _DOC_StationCounter::GetDataSetName(uint8_t index) const {
  return index == StationCounter::kCountDataSet ? u"CounterValue" : DOClass::GetDataSetName(index);
}

void _DOC_StationCounter::RegisterUpdateProtocols(uint32_t phase) {
  // The descriptor test makes a repeated phase 0 call do nothing, so no second protocol is
  // allocated.
  if (phase != 0 || GetDataSetDescriptor(StationCounter::kCountDataSet) != nullptr) return;
  MakeDataSetDescriptor(StationCounter::kCountDataSet)
      .SetUpdateProtocol(new Corvane::BasicUpdateProtocol<CounterValue>());
}

void _DOC_StationCounter::WriteAllDataSets(Corvane::DuplicatedObject& object, Corvane::DOHandle,
                                           Corvane::ByteStream& stream) {
  auto& counter = static_cast<StationCounter&>(object);
  GetDataSetDescriptor(StationCounter::kCountDataSet)
      ->WriteForStation(counter, counter.m_dsCount, StationCounter::kCountDataSet, stream, Corvane::Time{0});
}

// Uses the same descriptor and dataset index as WriteAllDataSets. CounterValue's Read and Write
// must keep the same field order, count before survival flag.
void _DOC_StationCounter::ReadAllDataSets(Corvane::DuplicatedObject& object, Corvane::ByteStream& stream) {
  auto& counter = static_cast<StationCounter&>(object);
  GetDataSetDescriptor(StationCounter::kCountDataSet)
      ->ReadWhole(counter, counter.m_dsCount, StationCounter::kCountDataSet, stream);
}

bool _DOC_StationCounter::ReadDataSet(Corvane::DuplicatedObject& object, Corvane::ByteStream& stream, uint8_t index) {
  // Another index is refused before the stream is touched, so none of its bytes are consumed.
  if (index != StationCounter::kCountDataSet) return false;
  auto& counter = static_cast<StationCounter&>(object);
  return GetDataSetDescriptor(index)->ReadUpdate(counter, counter.m_dsCount, index, stream);
}

bool _DOC_StationCounter::UpdateDataSets(Corvane::DuplicatedObject& object, Corvane::DataSet* dataset,
                                         Corvane::Time time) {
  auto& counter = static_cast<StationCounter&>(object);
  // The dataset is recognised by its address. Null also selects the count; a pointer to something
  // else goes to DOClass.
  if (dataset != nullptr && dataset != &counter.m_dsCount) return DOClass::UpdateDataSets(object, dataset, time);
  GetDataSetDescriptor(StationCounter::kCountDataSet)
      ->Update(counter, counter.m_dsCount, StationCounter::kCountDataSet, time);
  return true;
}

void _DOC_StationCounter::DispatchRMCCall(Corvane::CallMethodOperation& call) {
  if (call.GetMethodID() != add_) return DOClassTemplate::DispatchRMCCall(call);
  uint32_t amount = 0;
  // The argument is read before Add runs, so a call with too few bytes leaves the count and
  // served_ unchanged and gets no count in its response.
  if (!call.GetArguments().ExtractValue(amount)) return call.SetResult(Corvane::kOutcomeErrorInvalidParameters);
  const uint32_t count = static_cast<StationCounter*>(call.GetTarget())->Add(amount);
  call.GetResponseStream().AppendValue(count);
}

bool _DOC_StationCounter::ReadRMCReturn(Corvane::RMCReturn& call) {
  if (call.GetMethodID() != add_) return DOClassTemplate::ReadRMCReturn(call);
  Corvane::ByteStream* response = call.GetResponseStream();
  uint32_t count = 0;
  // On a missing or short response the caller's slot keeps its earlier value, which is 0 for a new
  // CounterCall.
  if (response == nullptr || !response->ExtractValue(count)) return false;
  *static_cast<uint32_t*>(call.GetReturnSlot(0)) = count;
  return true;
}

}  // namespace station
