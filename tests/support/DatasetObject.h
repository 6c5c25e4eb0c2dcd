/*
 * Ties three datasets to the replication machinery: the structs put their fields into a stream and
 * take them out, the object finds them by index, and the class object gives each index a
 * descriptor with a protocol and a filter. The class object then sends every whole write, whole
 * read and update through those descriptors. Dataset indices run from 1 to kDataSetCount in both
 * classes, so a new dataset has to be added to the index functions, the names and the registration
 * together.
 */
#pragma once
// A hand-written replicated class for tests, benchmarks and fuzz targets: an object with a
// plain dataset (1), a constant one (2) that travels only with the whole object, and one
// sent upon request (3), and its class object that registers their protocols and filters.
//
//   Corvane::DatasetObjectClass classObject(21);
//   auto* o = static_cast<DatasetObject*>(DuplicatedObject::CreateWithID(local, 21, 1));
//   o->plain.a = 5;  o->UpdateDataSet(&o->plain, time);

#include <cstdint>

#include "net/kit/streams/ByteStream.h"
#include "net/objects/DOClassTemplate.h"
#include "net/objects/DataSet.h"
#include "net/objects/builtin/RootDOClass.h"
#include "net/objects/UpdateProtocol.h"

namespace objects_support {

// The fields go out as a, then b, and Read must take them in that order, since the stream carries
// nothing here to tell them apart. updatesSent is a local tally and is not sent.
struct PlainData : Corvane::DataSet {
  int32_t a = 0;
  float b = 0.0f;
  uint32_t updatesSent = 0;
  void Write(Corvane::ByteStream& s) {
    s.AppendValue(a);
    s.AppendValue(b);
  }
  // Stops at the first value that cannot be extracted, so b keeps its old value when a fails.
  bool Read(Corvane::ByteStream& s) { return s.ExtractValue(a) && s.ExtractValue(b); }
  // Adds the number of stations and not 1, so an update sent to three stations counts as three.
  void CountUpdateSent(uint32_t stations) { updatesSent += stations; }
};

struct ConstData : Corvane::DataSet {
  uint32_t id = 0;
  void Write(Corvane::ByteStream& s) { s.AppendValue(id); }
  bool Read(Corvane::ByteStream& s) { return s.ExtractValue(id); }
};

// Sixteen bits wide, so it also covers a value of another size than the 32-bit fields of the other
// two.
struct RequestedData : Corvane::DataSet {
  uint16_t value = 0;
  void Write(Corvane::ByteStream& s) { s.AppendValue(value); }
  bool Read(Corvane::ByteStream& s) { return s.ExtractValue(value); }
};

class DatasetObject : public Corvane::RootDO {
 public:
  static constexpr uint8_t kPlain = 1;
  static constexpr uint8_t kConst = 2;
  static constexpr uint8_t kRequested = 3;
  // Also the highest index, as the indices start at 1 without a gap; the loops below run up to and
  // including it.
  static constexpr uint8_t kDataSetCount = 3;

  // Index 0 and those above 3 give null. The loops in the class object dereference the result
  // without a test because they stay within 1 to 3.
  Corvane::DataSet* GetDataSet(uint8_t index) {
    switch (index) {
      case kPlain: return &plain;
      case kConst: return &constant;
      case kRequested: return &requested;
      default: return nullptr;
    }
  }
  // The reverse of GetDataSet, by address: &constant gives 2. A dataset of another object, or
  // null, gives 0, which is no valid index.
  uint8_t IndexOf(const Corvane::DataSet* dataset) {
    for (uint8_t i = 1; i <= kDataSetCount; ++i) {
      if (GetDataSet(i) == dataset) return i;
    }
    return 0;
  }

  PlainData plain;
  ConstData constant;
  RequestedData requested;
};

class DatasetObjectClass : public Corvane::DOClassTemplate<DatasetObject, Corvane::_DOC_RootDO> {
 public:
  // Registers at construction, so the descriptors exist before any object is written or read.
  // Called from a constructor, the virtual function resolves to the version in this class, even
  // for an object of a further derived class.
  explicit DatasetObjectClass(uint32_t classId) : DOClassTemplate(classId) { RegisterUpdateProtocols(0); }
  const char16_t* GetClassName() const override { return u"DatasetObject"; }
  const char16_t* GetDataSetName(uint8_t index) const override {
    switch (index) {
      case DatasetObject::kPlain: return u"plain";
      case DatasetObject::kConst: return u"constant";
      case DatasetObject::kRequested: return u"requested";
      // Other indices are left to the base class.
      default: return DOClass::GetDataSetName(index);
    }
  }
  void RegisterUpdateProtocols(uint32_t phase) override {
    // Only phase 0 registers; a call with another phase changes nothing, so the descriptors are
    // not made a second time.
    if (phase != 0) return;
    Corvane::DataSetDescriptor& plain = MakeDataSetDescriptor(DatasetObject::kPlain);
    plain.SetUpdateProtocol(new Corvane::BasicUpdateProtocol<PlainData>());
    plain.AddGlobalUpdateFilter(new Corvane::UpdatePerfCounter<PlainData>());
    Corvane::DataSetDescriptor& constant = MakeDataSetDescriptor(DatasetObject::kConst);
    constant.SetUpdateProtocol(new Corvane::BasicUpdateProtocol<ConstData>());
    constant.AddGlobalUpdateFilter(new Corvane::ConstFilter());
    Corvane::DataSetDescriptor& requested = MakeDataSetDescriptor(DatasetObject::kRequested);
    // The only protocol built with an argument; the other two take the constructor's default.
    requested.SetUpdateProtocol(new Corvane::BasicUpdateProtocol<RequestedData>(false));
    requested.AddGlobalUpdateFilter(new Corvane::UponRequestFilter<RequestedData>());
  }
  // Writes the datasets in index order with no index or count in between from this loop, so
  // ReadAllDataSets has to walk them in the same order.
  void WriteAllDataSets(Corvane::DuplicatedObject& object, Corvane::DOHandle, Corvane::ByteStream& stream) override {
    auto& o = static_cast<DatasetObject&>(object);
    for (uint8_t i = 1; i <= DatasetObject::kDataSetCount; ++i) {
      GetDataSetDescriptor(i)->WriteForStation(o, *o.GetDataSet(i), i, stream, Corvane::Time{0});
    }
  }
  void ReadAllDataSets(Corvane::DuplicatedObject& object, Corvane::ByteStream& stream) override {
    auto& o = static_cast<DatasetObject&>(object);
    for (uint8_t i = 1; i <= DatasetObject::kDataSetCount; ++i) {
      // Stops at the first failure, because the position of the following datasets in the stream
      // is then unknown. Datasets read before it keep their new values, and the caller is told
      // nothing.
      if (!GetDataSetDescriptor(i)->ReadWhole(o, *o.GetDataSet(i), i, stream)) return;
    }
  }
  bool ReadDataSet(Corvane::DuplicatedObject& object, Corvane::ByteStream& stream, uint8_t index) override {
    auto& o = static_cast<DatasetObject&>(object);
    Corvane::DataSetDescriptor* d = GetDataSetDescriptor(index);
    // The order of the && matters: an index without a descriptor ends here, before the result of
    // GetDataSet is dereferenced.
    return d != nullptr && d->ReadUpdate(o, *o.GetDataSet(index), index, stream);
  }
  // A null dataset means all three, in index order; otherwise just the given one is updated. For
  // o->plain the index is 1, so descriptor 1 gets the call.
  bool UpdateDataSets(Corvane::DuplicatedObject& object, Corvane::DataSet* dataset, Corvane::Time time) override {
    auto& o = static_cast<DatasetObject&>(object);
    if (dataset == nullptr) {
      for (uint8_t i = 1; i <= DatasetObject::kDataSetCount; ++i) GetDataSetDescriptor(i)->Update(o, *o.GetDataSet(i), i, time);
      return true;
    }
    uint8_t index = o.IndexOf(dataset);
    // A dataset that is not one of this object's three goes to DOClass, whose answer is returned.
    if (index == 0) return DOClass::UpdateDataSets(object, dataset, time);
    GetDataSetDescriptor(index)->Update(o, *dataset, index, time);
    return true;
  }
};

}  // namespace objects_support
