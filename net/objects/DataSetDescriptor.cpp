#include "net/objects/DataSetDescriptor.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DuplicatedObject.h"

namespace Corvane {

namespace {
// An update carries a dataset's fields, mostly a few words: its buffer starts small and
// grows when a dataset writes more.
constexpr uint32_t kUpdateFirstCapacity = 64;
}  // namespace

void DataSetDescriptor::UpdateFiltered(DuplicatedObject& object, DataSet& dataset, uint8_t index, Time time) {
  if (protocol_ == nullptr) return;
  for (GlobalUpdateFilter* filter : deciders_) {
    if (!filter->IsUpdateNeeded(object, dataset, time)) return;
  }
  uint32_t sent = 0;
  if (sendsItself_) {
    sent = protocol_->SendUpdate(object, dataset, index, time);
    // A pass that judged no station worth a sample sent nothing: no filter hears of it.
    if (sent == 0) return;
  } else {
    // One message for every station; nothing is built when nobody holds a duplica.
    Selection& targets = object.GetDuplicationSet();
    if (targets.IsEmpty()) return;
    MainLockHold hold;
    if (fields_ == nullptr) fields_.reset(new Buffer(kUpdateFirstCapacity));
    const bool own = fieldsInUse_;
    Buffer* fields = own ? new Buffer(kUpdateFirstCapacity) : fields_.get();
    fieldsInUse_ = true;
    fields->Clear();
    bool written = false;
    {
      ByteStream stream(fields);
      written = protocol_->WriteDataSet(object, dataset, index, time, stream, false);
    }
    // A dataset that cannot be marshalled is not sent (its writer logged why).
    if (written) {
      uint32_t flags = protocol_->IsReliable(object, dataset, index) ? DOOutbox::kSendReliable : 0;
      GetDOOutbox().SendUpdate(object.PeekHandle(), index, *fields, targets, flags);
      sent = targets.Size();
    }
    if (own) {
      fields->Release();
    } else {
      fieldsInUse_ = false;
    }
    if (!written) return;
  }
  TellFilters(object, dataset, time, sent);
}

void DataSetDescriptor::TellFilters(DuplicatedObject& object, DataSet& dataset, Time time, uint32_t sent) {
  for (auto& filter : filters_) filter->OnUpdateSent(object, dataset, time, sent);
}

void DataSetDescriptor::WriteForStation(DuplicatedObject& object, DataSet& dataset, uint8_t index, ByteStream& stream,
                                        Time time) {
  const uint32_t start = stream.GetBuffer() != nullptr ? stream.GetBuffer()->GetLength() : 0;
  stream.AppendBool(true);
  if (protocol_ == nullptr || protocol_->WriteDataSet(object, dataset, index, time, stream, true)) return;
  // A dataset that cannot be marshalled goes out absent rather than cut: the object's
  // other datasets still read.
  stream.SetLength(start);
  stream.AppendBool(false);
}

bool DataSetDescriptor::ReadWhole(DuplicatedObject& object, DataSet& dataset, uint8_t index, ByteStream& stream) {
  bool present = false;
  if (!stream.ExtractBool(present)) return false;
  if (!present) return true;
  return protocol_ != nullptr && protocol_->ReadDataSet(object, dataset, index, stream, true);
}

bool DataSetDescriptor::ReadUpdate(DuplicatedObject& object, DataSet& dataset, uint8_t index, ByteStream& stream) {
  return protocol_ != nullptr && protocol_->ReadDataSet(object, dataset, index, stream, false);
}

}  // namespace Corvane
