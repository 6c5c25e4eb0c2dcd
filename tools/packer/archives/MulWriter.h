#pragma once
// Writes ".mul" stream files as the sound layer reads them: the 8,192-byte header block,
// then 16-byte-aligned packets, each audio packet carrying one sub-packet per channel, each
// cinematic packet a piece of the cinematic data.
//
//   packer::MulSource source;
//   source.sampleRate = 22050;  source.loopEnd = frames;
//   source.channels = {bankLeft, bankRight};          // each channel's sound bank bytes
//   source.markers = {{11025, 7, 1}};
//   std::vector<uint8_t> file = packer::WriteMulFile(source);

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct MulMarker {
  uint32_t position = 0;  // sample on channel 0
  int16_t id = 0;
  uint8_t byte = 0;
};

struct MulSource {
  uint32_t sampleRate = 0;
  int32_t loopStart = -1;
  int32_t loopEnd = 0;
  uint32_t cinematic = 0;
  uint32_t needsCinematic = 0;
  int32_t loopBackOffset = -1;
  float duration = 0.0f;  // 1/30-second units
  std::vector<std::vector<uint8_t>> channels;  // each channel's bank
  std::vector<uint32_t> channelLoopBack;       // per channel; missing ones are 0
  std::vector<MulMarker> markers;
  std::vector<uint8_t> cinematicData;
  // A channel's bytes (and cinematic bytes) per packet. Channels are read in step by one
  // kit thread: a channel's ring (one stream block) must hold its bytes up to where every
  // other channel's next read lies, so packets interleave in pieces of the kit's file buffer.
  uint32_t chunkBytes = 2048;
  bool skippedPackets = false;  // a type-2 and a type-3 packet before the data, as readers skip
};

/// The file. Channel counts and marker counts are written as given, so tests can make
/// headers the reader refuses.
std::vector<uint8_t> WriteMulFile(const MulSource& source);

/// Reads a ".mul" source, one item a line ("#" comments):
///   rate HZ | loop START END | duration FRAMES30 | loopback OFFSET
///   channel tone FRAMES PERIOD [AMPLITUDE]      (a channel's bank: a mono square tone)
///   marker POSITION ID BYTE | cinematic BYTES   (that many filler bytes of cinematic data)
///   flyover FRAMES X Y Z X Y Z YAW YAW          (a cinematic's stream without audio: one
///                                                camera flying from the first point to the
///                                                second and turning between the yaws, radians)
/// The duration defaults to the first channel's length. False with "name:line: what".
bool ParseMulSource(const std::string& text, const std::string& name, MulSource* source, std::string* error);

/// The data of a cinematic stream's side file: the event list's bytes (none: word 0 is 0),
/// the ids the stream names by index and each actor's bone ids.
struct CinematicSideSource {
  std::vector<uint8_t> events;
  std::vector<uint32_t> ids;
  std::vector<std::vector<uint32_t>> actorBones;
};

/// Word 0 points at the event list (0 without one), then the id-table block (the id list's
/// byte length with its own word, the ids, the actor list count, each list's count and bone
/// ids), then the event list.
ByteLayout CinematicSideData(const CinematicSideSource& source);

/// Reads a cinematic side file's source, one item a line ("#" comments): `section ID` (the
/// section's id) and `id N` (the next id of the table the stream names ids by). The section
/// file with its one design-data section. False with "name:line: what".
bool ConvertCinematicSideSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                                std::string* error);

/// The header block alone (8,192 bytes).
std::vector<uint8_t> WriteMulHeader(const MulSource& source);

}  // namespace packer
