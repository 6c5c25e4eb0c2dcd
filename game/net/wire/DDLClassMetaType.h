#pragma once
// A record as a container element: gives the change-tracked containers the record's
// writer, reader, equality and copy. Records of a fixed wire size (no string and no
// container among their fields) are elements, so a count can be checked against the bytes
// a message has left; a record holding containers is checked element by element.
//
//   Corvane::MemberVector<Corvane::DDLClassMetaType<Corvane::NetInventoryItem>> items;
//   Corvane::DDLClassMetaType<Corvane::NetInventoryItem> item;
//   item.value.m_bReady = true;
//   items.PushBack(item);

#include <cstdint>

#include "game/net/wire/WireCursor.h"
#include "net/kit/streams/ByteStream.h"

namespace Corvane {

/// A record of a varying size (it holds change-tracked containers): a container checks each
/// element of it through `Skip` before it applies any.
template <class R>
concept VaryingWireRecord = requires(FieldWire::Cursor& in) { R::Skip(in); };

template <class R>
struct DDLClassMetaType {
  /// The bytes one element takes on the wire (the least, for a record of a varying size).
  static constexpr uint32_t kWireBytes = [] {
    if constexpr (VaryingWireRecord<R>)
      return R::kLeastWireBytes;
    else
      return R::kWireBytes;
  }();

  DDLClassMetaType() : value() {}
  explicit DDLClassMetaType(const R& record) : value() { value.CopyFrom(record); }
  DDLClassMetaType(const DDLClassMetaType& other) : value() { value.CopyFrom(other.value); }
  DDLClassMetaType& operator=(const DDLClassMetaType& other) {
    if (this != &other) value.CopyFrom(other.value);
    return *this;
  }
  bool operator==(const DDLClassMetaType& other) const { return value.IsEqual(other.value); }

  bool Write(ByteStream& out) const { return value.Write(out); }
  void Read(ByteStream& in) { value.Read(in); }
  void Read(FieldWire::Cursor& in) { value.Read(in); }

  R value;
};

}  // namespace Corvane
