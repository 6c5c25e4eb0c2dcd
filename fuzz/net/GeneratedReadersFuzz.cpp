// Any message read by the generated dataset readers of the game's basic network types:
// the birth, owner, alliance and statistics datasets (the statistics with its whole and
// journal container forms) and a bare change-tracked vector and list. No crash, no hang, no
// access outside the message. A message that is read is written again, and what that
// writes reads back to the same bytes: the readers and writers agree on every field.
//
// Input: byte 0 picks the reader; the rest is the message.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/net/DiscardedEventLog.h"
#include "game/net/MemberContainer.h"
#include "game/net/NetPlayerInfoAlliance.h"
#include "game/net/NetPlayerInfoStats.h"
#include "game/net/generated/NetBirth_DDL.h"
#include "game/net/generated/NetOwner_DDL.h"

namespace {

std::vector<uint8_t> Bytes(Corvane::ByteStream& stream) {
  Corvane::Buffer& buffer = *stream.GetBuffer();
  return {buffer.GetData(), buffer.GetData() + buffer.GetLength()};
}

// Reads the message; when it was taken, writes it whole, reads that into a second object,
// and checks that the second one writes the same bytes.
template <typename Readable>
void ReadWriteRead(const uint8_t* data, size_t size) {
  Corvane::ByteStream in;
  in.Append(data, static_cast<uint32_t>(size));
  Readable first{};
  if (!first.Read(in)) return;
  Corvane::ByteStream once;
  if (!first.Write(once, true)) return;  // a string the 16-bit count cannot hold
  Corvane::ByteStream again(once.GetBuffer());
  Readable second{};
  if (!second.Read(again)) std::abort();
  Corvane::ByteStream twice;
  if (!second.Write(twice, true) || Bytes(twice) != Bytes(once)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz_net::DiscardEventLog(), true);
  static_cast<void>(quiet);
  if (size == 0 || size > 0xFFFF) return 0;
  const uint8_t pick = data[0];
  ++data;
  --size;
  switch (pick % 6) {
    case 0:
      ReadWriteRead<Corvane::NetBirth>(data, size);
      break;
    case 1:
      ReadWriteRead<Corvane::NetOwner>(data, size);
      break;
    case 2:
      ReadWriteRead<zyn::NetPlayerInfoAlliance>(data, size);
      break;
    case 3:
      ReadWriteRead<zyn::NetPlayerInfoStats>(data, size);
      break;
    case 4:
      ReadWriteRead<Corvane::MemberVector<int32_t>>(data, size);
      break;
    default:
      ReadWriteRead<Corvane::MemberList<uint16_t>>(data, size);
      break;
  }
  return 0;
}
