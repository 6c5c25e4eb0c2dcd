#pragma once
// A record with the members of the session object's replicated session data, for the tests
// of the session parameters' packing, read from its wire form (little-endian, in the
// members' order, the name as the kit's counted string).
//
//   test::SessionInfoRecord record;
//   if (record.Read(in)) params.ReadSessionInfo(record);

#include <cstdint>
#include <vector>

#include "net/kit/streams/ByteStream.h"
#include "net/kit/text/String.h"

namespace test {

struct SessionInfoRecord {
  uint64_t m_CountdownTime = 0;
  int8_t m_GameMode = 0;
  int8_t m_LobbyStartupReason = 0;
  uint32_t m_MapIDs = 0;
  int8_t m_NatType = 0;
  uint16_t m_PrivateSlotsPacked = 0;
  uint32_t m_SessionFlags = 0;
  Corvane::String m_SessionName;
  uint16_t m_Team0SlotsPacked = 0;
  uint16_t m_Team1SlotsPacked = 0;
  uint16_t m_Team2SlotsPacked = 0;
  uint16_t m_TeamVote = 0;
  uint32_t m_VoteMapIDs = 0;

  /// False when the stream ends early or the name is not a string of the kit's form.
  bool Read(Corvane::ByteStream& in) {
    std::vector<char16_t> name(Corvane::ByteStream::kMaxStringBytes + 1);
    const bool read = in.ExtractValue(m_CountdownTime) && in.ExtractValue(m_GameMode) &&
                      in.ExtractValue(m_LobbyStartupReason) && in.ExtractValue(m_MapIDs) &&
                      in.ExtractValue(m_NatType) && in.ExtractValue(m_PrivateSlotsPacked) &&
                      in.ExtractValue(m_SessionFlags) &&
                      in.ExtractString(name.data(), static_cast<uint32_t>(name.size())) &&
                      in.ExtractValue(m_Team0SlotsPacked) && in.ExtractValue(m_Team1SlotsPacked) &&
                      in.ExtractValue(m_Team2SlotsPacked) && in.ExtractValue(m_TeamVote) &&
                      in.ExtractValue(m_VoteMapIDs);
    if (read) m_SessionName = name.data();
    return read;
  }
};

}  // namespace test
