/*
 * Writes, reads, skips and compares one interaction profile in its network form. Read does no
 * length checks of its own, so Skip has to accept the same bytes first. Write, Read and Skip must
 * agree on field order and entry sizes, or whatever follows the profile in the message is misread.
 */
#include "game/net/components/NetProfileData.h"

#include <algorithm>

#include "game/net/wire/FieldWire.h"
#include "net/kit/log/Log.h"

namespace zyn {

namespace {

/// The count an array travels with: its length, or 255 with the cut logged.
uint8_t SentCount(uint32_t length, const char* array) {
  if (length > NetProfileData::kMaxEntries)
    Corvane::Trace(Corvane::kLogWarning, "NetProfileData: %u %s, only the first %u are sent", length, array,
                   NetProfileData::kMaxEntries);
  // The clamp must come before the cast: 300 entries give 255, whereas a bare cast to one byte
  // would give 44.
  return static_cast<uint8_t>(std::min(length, NetProfileData::kMaxEntries));
}

/// Reads past `count` entries of `bytes` each after the count byte; false when cut.
bool SkipArray(Corvane::FieldWire::Cursor& in, uint32_t bytes) {
  if (in.BytesLeft() < 1) return false;
  uint8_t count = 0;
  Corvane::FieldWire::Read(in, count);
  // The product is taken in 32 bits and cannot overflow: the largest array is 255 * 12 = 3060
  // bytes.
  if (in.BytesLeft() < uint32_t{count} * bytes) return false;
  in.Skip(uint32_t{count} * bytes);
  return true;
}

}  // namespace

bool NetProfileData::Write(Corvane::ByteStream& out) const {
  using Corvane::FieldWire::Write;
  const uint8_t timed = SentCount(m_timedEntries.Count(), "timed entries");
  // The first failed write stops the rest through `ok`, but bytes already written stay in the
  // stream.
  bool ok = Write(out, m_enabled) && Write(out, timed);
  for (uint32_t i = 0; ok && i < timed; ++i)
    ok = Write(out, m_timedEntries[i].key) && Write(out, m_timedEntries[i].value);
  const uint8_t identifiers = SentCount(m_identifiers.Count(), "identifiers");
  ok = ok && Write(out, identifiers);
  for (uint32_t i = 0; ok && i < identifiers; ++i) ok = Write(out, m_identifiers[i]);
  return ok;
}

void NetProfileData::Read(Corvane::FieldWire::Cursor& in) {
  using Corvane::FieldWire::Read;
  Read(in, m_enabled);
  uint8_t timed = 0;
  Read(in, timed);
  // The target may hold an earlier state; without the clear, the entries received would be added
  // to the old ones.
  m_timedEntries.Clear();
  m_timedEntries.Reserve(timed);
  for (uint32_t i = 0; i < timed; ++i) {
    NetProfileTimedEntry entry;
    Read(in, entry.key);
    Read(in, entry.value);
    m_timedEntries.PushBack(entry);
  }
  uint8_t identifiers = 0;
  Read(in, identifiers);
  m_identifiers.Clear();
  m_identifiers.Reserve(identifiers);
  for (uint32_t i = 0; i < identifiers; ++i) {
    uint32_t identifier = 0;
    Read(in, identifier);
    m_identifiers.PushBack(identifier);
  }
}

bool NetProfileData::Skip(Corvane::FieldWire::Cursor& in) {
  if (in.BytesLeft() < 1) return false;
  in.Skip(1);
  // Two timed entries and one identifier take 1 + (1 + 24) + (1 + 4) = 31 bytes with the flag.
  return SkipArray(in, kTimedEntryWireBytes) && SkipArray(in, kIdentifierWireBytes);
}

bool NetProfileData::operator==(const NetProfileData& other) const {
  // The counts are compared first because std::equal takes its length from the left array and
  // would run past a shorter right one.
  return m_enabled == other.m_enabled && m_timedEntries.Count() == other.m_timedEntries.Count() &&
         m_identifiers.Count() == other.m_identifiers.Count() &&
         std::equal(m_timedEntries.begin(), m_timedEntries.end(), other.m_timedEntries.begin()) &&
         std::equal(m_identifiers.begin(), m_identifiers.end(), other.m_identifiers.begin());
}

}  // namespace zyn
