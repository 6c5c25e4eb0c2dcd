#pragma once
// What a class knows of one of its datasets: its update protocol and its global filters,
// and the three ways the dataset travels: in an UPDATE message to the duplication set,
// inside a whole object for one station, and read back from either.
//
//   DataSetDescriptor& d = classObject.MakeDataSetDescriptor(1);
//   d.SetUpdateProtocol(new BasicUpdateProtocol<PosData>());
//   d.Update(object, object.m_dsPos, 1, time);     // filters, then one message for every station

#include <cstdint>
#include <memory>
#include <vector>

#include "net/kit/streams/Buffer.h"
#include "net/objects/UpdateProtocol.h"

namespace Corvane {

class DataSetDescriptor {
 public:
  /// Takes the protocol (the old one is deleted).
  void SetUpdateProtocol(UpdateProtocol* protocol) {
    protocol_.reset(protocol);
    sendsItself_ = protocol != nullptr && protocol->SendsItself();
    direct_ = sendsItself_ && deciders_.empty();
  }
  UpdateProtocol* GetUpdateProtocol() const { return protocol_.get(); }
  /// Takes the filter, after those there are.
  void AddGlobalUpdateFilter(GlobalUpdateFilter* filter) {
    filters_.emplace_back(filter);
    if (!filter->PassesEveryUpdate()) deciders_.push_back(filter);
    direct_ = sendsItself_ && deciders_.empty();
  }

  /// Sends the dataset to the object's duplication set when every filter lets it. A
  /// protocol that sends by itself with no filter to ask is called straight away: classes
  /// update such datasets every frame, and most passes send nothing.
  [[gnu::always_inline]] void Update(DuplicatedObject& object, DataSet& dataset, uint8_t index, Time time) {
    if (direct_) {
      const uint32_t sent = protocol_->SendUpdate(object, dataset, index, time);
      if (sent != 0) TellFilters(object, dataset, time, sent);
      return;
    }
    UpdateFiltered(object, dataset, index, time);
  }
  /// The presence byte and the whole dataset, as the station receives it in a whole object.
  void WriteForStation(DuplicatedObject& object, DataSet& dataset, uint8_t index, ByteStream& stream, Time time);
  /// Reads what WriteForStation wrote (nothing beyond a presence byte of 0).
  bool ReadWhole(DuplicatedObject& object, DataSet& dataset, uint8_t index, ByteStream& stream);
  /// Reads the dataset of an UPDATE message.
  bool ReadUpdate(DuplicatedObject& object, DataSet& dataset, uint8_t index, ByteStream& stream);

 private:
  struct BufferRelease {
    void operator()(Buffer* buffer) const { buffer->Release(); }
  };

  void UpdateFiltered(DuplicatedObject& object, DataSet& dataset, uint8_t index, Time time);
  void TellFilters(DuplicatedObject& object, DataSet& dataset, Time time, uint32_t sent);

  std::unique_ptr<UpdateProtocol> protocol_;
  bool sendsItself_ = false;
  // The protocol sends by itself and no filter may refuse: Update calls it straight away.
  bool direct_ = false;
  std::vector<std::unique_ptr<GlobalUpdateFilter>> filters_;
  // The filters that may refuse an update, in the order they were added: only they are
  // asked before each update (every filter hears of the updates sent).
  std::vector<GlobalUpdateFilter*> deciders_;
  // The buffer updates are written into, kept from one update to the next (under the
  // store lock); an update written while another is takes one of its own.
  std::unique_ptr<Buffer, BufferRelease> fields_;
  bool fieldsInUse_ = false;
};

}  // namespace Corvane
