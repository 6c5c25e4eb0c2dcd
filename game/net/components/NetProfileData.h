#pragma once
// One interaction profile of a replicated interact component: whether it is enabled, its
// timed entries and its identifiers. The game supplies the type and its wire form, which the
// change-tracked container of profiles uses for its elements:
//   enabled (1 byte), n (8-bit count), n × (int32, the 64-bit value as its 8 bytes),
//   m (8-bit count), m × 32-bit identifier.
// At most 255 entries of an array travel; the writer sends that many and logs the cut.
//
//   zyn::NetProfileData profile;
//   profile.m_identifiers.PushBack(17);
//   component->m_Data.m_profiles.PushBack(profile);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "game/net/wire/MemberContainer.h"
#include "game/net/wire/WireCursor.h"
#include "net/kit/streams/ByteStream.h"

namespace zyn {

struct NetProfileTimedEntry {
  int32_t key = 0;
  uint64_t value = 0;

  bool operator==(const NetProfileTimedEntry& other) const = default;
};

class NetProfileData {
 public:
  /// The most entries of one array a profile carries: its count is one byte.
  static constexpr uint32_t kMaxEntries = 255;
  /// A profile with both arrays empty: the flag and two counts.
  static constexpr uint32_t kLeastWireBytes = 3;
  static constexpr uint32_t kTimedEntryWireBytes = 4 + 8;
  static constexpr uint32_t kIdentifierWireBytes = 4;

  /// False when the stream could not take it.
  bool Write(Corvane::ByteStream& out) const;
  /// Reads a profile Skip accepted; each array is emptied first.
  void Read(Corvane::FieldWire::Cursor& in);
  /// Reads past one profile; false when the message does not hold it whole.
  static bool Skip(Corvane::FieldWire::Cursor& in);

  bool operator==(const NetProfileData& other) const;

  bool m_enabled = false;
  Array<NetProfileTimedEntry> m_timedEntries;
  Array<uint32_t> m_identifiers;
};

}  // namespace zyn

namespace Corvane {

template <>
struct ElementWire<zyn::NetProfileData> {
  static constexpr uint32_t kBytes = zyn::NetProfileData::kLeastWireBytes;
  static constexpr bool kBlockCopy = false;
  static bool Write(ByteStream& out, const zyn::NetProfileData& element) { return element.Write(out); }
  static void Read(FieldWire::Cursor& in, zyn::NetProfileData& element) { element.Read(in); }
  static bool Skip(FieldWire::Cursor& in) { return zyn::NetProfileData::Skip(in); }
};

}  // namespace Corvane
