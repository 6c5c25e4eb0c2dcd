/*
 * Builds the bytes of ".mul" streams and of cinematic side files from line-based text.
 * ParseMulSource fills a MulSource, turning channel lines into sound banks and a flyover with its
 * anchors and walkers into cinematic data. WriteMulFile then starts with the block from
 * WriteMulHeader and cuts banks and cinematic data into packets, one offset step at a time.
 * Padding is measured from the start of the output vector, so the header block has to be in it
 * before the first packet. Side files go another way: ConvertCinematicSideSource reads the ids,
 * CinematicSideData lays them out, and its pointers become the section's relocations.
 */
#include "tools/packer/archives/MulWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>

#include "engine/resource/SectionFormat.h"
#include "engine/sound/stream/MulHeader.h"
#include "engine/sound/stream/MulPackets.h"
#include "tools/packer/CinematicWriter.h"
#include "tools/packer/archives/SectionFileWriter.h"
#include "tools/packer/archives/SoundBankWriter.h"

namespace packer {

namespace {

// Four 32-bit words in the machine's own byte order, the last two zero: 16 bytes. Packet heads
// (type, size) and the sub-packet heads inside an audio packet (size, channel) both have this
// shape.
void AppendWords(std::vector<uint8_t>* out, uint32_t a, uint32_t b) {
  const uint32_t words[4] = {a, b, 0, 0};
  const auto* bytes = reinterpret_cast<const uint8_t*>(words);
  out->insert(out->end(), bytes, bytes + sizeof words);
}

void Pad(std::vector<uint8_t>* out) {
  while (out->size() % zyn::kMulPacketAlign != 0) out->push_back(0);
}

// The size word is the payload's length without the padding, so a reader has to round up to find
// the next packet. With 16-byte alignment, 21 payload bytes after the 16-byte head end at 37, and
// 11 zeros bring the packet to 48.
void AppendPacket(std::vector<uint8_t>* out, uint32_t type, const std::vector<uint8_t>& payload) {
  AppendWords(out, type, static_cast<uint32_t>(payload.size()));
  out->insert(out->end(), payload.begin(), payload.end());
  Pad(out);
}

// A camera's channels: scale, rotation (Euler, radians), translation, field of view, flags
// (bit 2: the live camera), focus distance, f-number, focal length, time scale, unused.
constexpr size_t kFlyoverChannels = 16;
constexpr float kFlyoverFieldOfView = 1.0f;
constexpr float kFlyoverLiveCamera = 4.0f;
constexpr float kFlyoverFocus = 10.0f;
constexpr float kFlyoverFNumber = 4.0f;
constexpr float kFlyoverFocalLength = 0.05f;
constexpr float kFlyoverPitch = 1.5707964f;  // level once the camera's quarter turn about x is undone
/// Channels of a transform group: scale, rotation, translation; and an actor's lead channels.
constexpr size_t kTransformGroupChannels = 9;
constexpr size_t kActorLeadChannels = 3;
constexpr size_t kBoneGroupChannels = 14;

/// An actor of the fly-over: an instance (a stream id index) whose one bone group walks in a
/// straight line over the frames.
struct FlyoverWalker {
  int32_t id = 0;
  float from[3] = {};
  float to[3] = {};
};

/// The fly-over a source describes: one camera moving in a straight line from `from` to `to`
/// and turning from yaw `turn[0]` to `turn[1]` over `frames` frames, placed by its anchors
/// (unit and intro as stream id indices, resting pose), with its walking actors.
struct FlyoverSource {
  uint32_t frames = 0;
  float from[3] = {};
  float to[3] = {};
  float turn[2] = {};
  std::vector<std::array<int32_t, 2>> anchors;
  std::vector<FlyoverWalker> walkers;
};

float Along(float from, float to, float t) { return from + (to - from) * t; }

// Scale 1, no rotation, the translation given.
void RestingTransform(float* group, const float translation[3]) {
  // Indices 3 to 5, the rotation, are left as they are, so "no rotation" depends on the caller
  // handing in a zeroed group. The camera's angles can therefore be set before or after this call.
  group[0] = group[1] = group[2] = 1.0f;
  for (int axis = 0; axis < 3; ++axis) group[6 + axis] = translation[axis];
}

// The camera first, then the anchors' groups, then each walker's lead channels and bone group.
std::vector<uint8_t> FlyoverCinematic(const FlyoverSource& fly) {
  CinematicSource cinematic;
  cinematic.headerWord = static_cast<int32_t>(fly.frames) - 1;
  cinematic.cameras = {0};
  // Channels are dealt out before the frames are built, because each frame needs the same total.
  // One anchor and two walkers give: camera at 0, anchor at 16, walkers at 25 and 42, 59 channels
  // in all.
  size_t channel = kFlyoverChannels;
  for (const auto& anchor : fly.anchors) {
    cinematic.anchors.push_back({anchor[0], anchor[1], static_cast<int32_t>(channel)});
    channel += kTransformGroupChannels;
  }
  const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (const FlyoverWalker& walker : fly.walkers) {
    CinematicActorSource actor;
    actor.id = walker.id;
    actor.firstChannel = static_cast<int32_t>(channel);
    actor.bindMatrices = {identity};
    cinematic.actors.push_back(actor);
    channel += kActorLeadChannels + kBoneGroupChannels;
  }
  const float origin[3] = {};
  for (uint32_t f = 0; f < fly.frames; ++f) {
    // Runs from 0 on the first frame to 1 on the last: five frames give 0, 0.25, 0.5, 0.75 and 1.
    // A single frame stays at 0, which also avoids dividing by zero.
    const float t = fly.frames > 1 ? static_cast<float>(f) / static_cast<float>(fly.frames - 1) : 0.0f;
    // Fresh zeros for each frame: channels not set below, such as the walkers' lead channels, stay
    // 0, and RestingTransform counts on zeroed rotations.
    std::vector<float> values(channel, 0.0f);
    float camera[3];
    for (int axis = 0; axis < 3; ++axis) camera[axis] = Along(fly.from[axis], fly.to[axis], t);
    RestingTransform(&values[0], camera);
    values[3] = kFlyoverPitch;
    values[5] = Along(fly.turn[0], fly.turn[1], t);
    values[9] = kFlyoverFieldOfView;
    values[10] = kFlyoverLiveCamera;
    values[11] = kFlyoverFocus;
    values[12] = kFlyoverFNumber;
    values[13] = kFlyoverFocalLength;
    values[14] = 1.0f;
    for (const CinematicAnchorSource& anchor : cinematic.anchors)
      RestingTransform(&values[static_cast<size_t>(anchor.firstChannel)], origin);
    for (size_t a = 0; a < fly.walkers.size(); ++a) {
      float at[3];
      for (int axis = 0; axis < 3; ++axis) at[axis] = Along(fly.walkers[a].from[axis], fly.walkers[a].to[axis], t);
      RestingTransform(&values[static_cast<size_t>(cinematic.actors[a].firstChannel) + kActorLeadChannels], at);
    }
    cinematic.frames.push_back({static_cast<int32_t>(f), std::move(values), ""});
  }
  return WriteCinematic(cinematic);
}

}  // namespace

// Reads line by line into source, resetting it first, and settles what depends on several lines
// after the loop. A value given twice keeps the later one, while channels, markers and filler
// bytes accumulate. On failure source holds what was read up to then.
bool ParseMulSource(const std::string& text, const std::string& name, MulSource* source, std::string* error) {
  *source = MulSource{};
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  bool durationGiven = false;
  uint32_t firstFrames = 0;
  FlyoverSource fly;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream tokens(line);
    std::string word;
    if (!(tokens >> word) || word[0] == '#') continue;
    auto fail = [&](const char* what) { return (*error = name + ":" + std::to_string(number) + ": " + what, false); };
    if (word == "rate") {
      if (!(tokens >> source->sampleRate) || source->sampleRate == 0) return fail("expected rate HZ");
    } else if (word == "loop") {
      if (!(tokens >> source->loopStart >> source->loopEnd)) return fail("expected loop START END");
    } else if (word == "duration") {
      if (!(tokens >> source->duration)) return fail("expected duration FRAMES30");
      durationGiven = true;
    } else if (word == "loopback") {
      if (!(tokens >> source->loopBackOffset)) return fail("expected loopback OFFSET");
    } else if (word == "channel") {
      std::string kind;
      uint32_t frames = 0, period = 0;
      int32_t amplitude = 8000;
      if (!(tokens >> kind >> frames >> period) || kind != "tone" || frames == 0) return fail("expected channel tone FRAMES PERIOD");
      // Optional: at the end of the line the read fails and leaves the default 8000 in place.
      tokens >> amplitude;
      if (source->channels.size() == zyn::kMulMaxChannels) return fail("more than 12 channels");
      SoundBankSample sample;
      sample.name = "channel";
      // Takes the rate read so far, which is why the rate line belongs above the channel lines.
      sample.frequency = source->sampleRate;
      sample.pcm = ToneSamples(frames, period, static_cast<int16_t>(amplitude), static_cast<uint32_t>(number));
      source->channels.push_back(WriteSoundBank({sample}, {}));
      if (firstFrames == 0) firstFrames = frames;
    } else if (word == "marker") {
      MulMarker marker;
      int32_t id = 0;
      // Read as a 32-bit number, since reading into a uint8_t would take one character: "7" would
      // become 55.
      uint32_t byte = 0;
      if (!(tokens >> marker.position >> id >> byte) || byte > 255) return fail("expected marker POSITION ID BYTE");
      marker.id = static_cast<int16_t>(id);
      marker.byte = static_cast<uint8_t>(byte);
      source->markers.push_back(marker);
    } else if (word == "flyover") {
      if (!(tokens >> fly.frames >> fly.from[0] >> fly.from[1] >> fly.from[2] >> fly.to[0] >> fly.to[1] >> fly.to[2] >>
            fly.turn[0] >> fly.turn[1]) ||
          fly.frames == 0)
        return fail("expected flyover FRAMES X Y Z X Y Z YAW YAW");
      // A cinematic's sound track without audio: its time runs on the stream's own clock.
      source->cinematic = 1;
      source->needsCinematic = 1;
      source->loopStart = 0;
      // One cinematic frame is one duration unit of 1/30 second, so 90 frames last 3 seconds.
      // durationGiven keeps the step after the loop from replacing this value.
      source->duration = static_cast<float>(fly.frames);
      durationGiven = true;
    } else if (word == "anchor") {
      std::array<int32_t, 2> anchor = {};
      if (!(tokens >> anchor[0] >> anchor[1])) return fail("expected anchor UNIT INTRO");
      // Just collected here; the channels are laid out after the loop, so anchor and walker lines
      // may stand above the flyover line.
      fly.anchors.push_back(anchor);
    } else if (word == "walker") {
      FlyoverWalker walker;
      if (!(tokens >> walker.id >> walker.from[0] >> walker.from[1] >> walker.from[2] >> walker.to[0] >> walker.to[1] >>
            walker.to[2]))
        return fail("expected walker ID X Y Z X Y Z");
      fly.walkers.push_back(walker);
    } else if (word == "cinematic") {
      uint32_t bytes = 0;
      if (!(tokens >> bytes)) return fail("expected cinematic BYTES");
      for (uint32_t i = 0; i < bytes; ++i) source->cinematicData.push_back(static_cast<uint8_t>(i * 31 + 7));
    } else {
      return fail("expected rate, loop, duration, loopback, channel, marker, flyover, anchor, walker or cinematic");
    }
  }
  if (fly.frames != 0) {
    // Replaces any filler bytes from cinematic lines, so a flyover wins wherever it stands in the
    // text.
    source->cinematicData = FlyoverCinematic(fly);
  } else if (!fly.anchors.empty() || !fly.walkers.empty()) {
    return (*error = name + ": an anchor or walker without a flyover", false);
  }
  if (source->sampleRate == 0 && !source->channels.empty()) return (*error = name + ": channels without a rate", false);
  // A loop end of 0 counts as not given. Without channels firstFrames is 0 too and nothing
  // changes.
  if (source->loopEnd == 0) source->loopEnd = static_cast<int32_t>(firstFrames);
  // Sample frames become 1/30-second units: 44100 frames at 22050 Hz give 60, two seconds. The
  // rate test keeps the divisor from being zero.
  if (!durationGiven && source->sampleRate != 0)
    source->duration = static_cast<float>(firstFrames) * 30.0f / static_cast<float>(source->sampleRate);
  return true;
}

std::vector<uint8_t> WriteMulHeader(const MulSource& source) {
  std::vector<uint8_t> block(zyn::kMulHeaderBlock, 0);
  zyn::MulHeader header{};
  header.sampleRate = source.sampleRate;
  header.loopStart = source.loopStart;
  header.loopEnd = source.loopEnd;
  header.channelCount = static_cast<uint32_t>(source.channels.size());
  header.cinematic = source.cinematic;
  header.needsCinematic = source.needsCinematic;
  header.loopBackOffset = source.loopBackOffset;
  header.duration = source.duration;
  for (size_t i = 0; i < source.channelLoopBack.size() && i < zyn::kMulMaxChannels; ++i)
    header.channelLoopBack[i] = source.channelLoopBack[i];
  // The count goes out in full, while the loop below stops at the slots the header has, so a large
  // count can't write past the arrays.
  header.markerCount = static_cast<uint32_t>(source.markers.size());
  for (size_t i = 0; i < source.markers.size() && i < zyn::kMulMarkerSlots; ++i) {
    header.markerPositions[i] = source.markers[i].position;
    header.markerIds[i] = source.markers[i].id;
    header.markerBytes[i] = source.markers[i].byte;
  }
  // Channel sizes last: they sit in the marker positions' last slots.
  for (size_t i = 0; i < source.channels.size() && i < zyn::kMulMaxChannels; ++i)
    header.markerPositions[zyn::kMulMarkerSlots - 1 - i] = static_cast<uint32_t>(source.channels[i].size());
  std::memcpy(block.data(), &header, sizeof header);
  return block;
}

std::vector<uint8_t> WriteMulFile(const MulSource& source) {
  std::vector<uint8_t> file = WriteMulHeader(source);
  if (source.skippedPackets) {
    AppendPacket(&file, zyn::kMulPacketSkipped2, std::vector<uint8_t>(21, 0x22));
    AppendPacket(&file, zyn::kMulPacketSkipped3, std::vector<uint8_t>(5, 0x33));
  }
  // At least 1: with a step of 0 the loop below would never advance.
  const size_t chunk = std::max<uint32_t>(source.chunkBytes, 1);
  size_t longest = source.cinematicData.size();
  for (const std::vector<uint8_t>& channel : source.channels) longest = std::max(longest, channel.size());
  // One step takes the same byte range from each channel and from the cinematic data. A 5000-byte
  // bank in 2048-byte chunks goes out as 2048, 2048 and 904 bytes. Shorter banks drop out earlier,
  // and cinematic data without audio drives the loop just as well.
  for (size_t at = 0; at < longest; at += chunk) {
    std::vector<uint8_t> audio;
    for (size_t c = 0; c < source.channels.size(); ++c) {
      const std::vector<uint8_t>& bank = source.channels[c];
      // A finished channel leaves no sub-packet; the others are still told apart by the channel
      // number in their heads.
      if (at >= bank.size()) continue;
      const size_t piece = std::min(chunk, bank.size() - at);
      // Sub-packets follow each other without padding of their own; AppendPacket pads the packet
      // as a whole.
      AppendWords(&audio, static_cast<uint32_t>(piece), static_cast<uint32_t>(c));
      audio.insert(audio.end(), bank.begin() + static_cast<std::ptrdiff_t>(at),
                   bank.begin() + static_cast<std::ptrdiff_t>(at + piece));
    }
    if (!audio.empty()) AppendPacket(&file, zyn::kMulPacketAudio, audio);
    if (at < source.cinematicData.size()) {
      const size_t piece = std::min(chunk, source.cinematicData.size() - at);
      AppendPacket(&file, zyn::kMulPacketCinematic,
                   std::vector<uint8_t>(source.cinematicData.begin() + static_cast<std::ptrdiff_t>(at),
                                        source.cinematicData.begin() + static_cast<std::ptrdiff_t>(at + piece)));
    }
  }
  return file;
}

ByteLayout CinematicSideData(const CinematicSideSource& source) {
  ByteLayout out;
  // Reserved first because it is word 0, but pointed at the end, once the event list's offset is
  // known.
  const uint32_t eventWord = out.Append(sizeof(uint32_t));
  // The length counts its own word: three ids give (3 + 1) * 4 = 16.
  out.Put<uint32_t>(out.Append(sizeof(uint32_t)), static_cast<uint32_t>((source.ids.size() + 1) * sizeof(uint32_t)));
  if (!source.ids.empty()) out.AppendArray(source.ids);
  out.Put<uint32_t>(out.Append(sizeof(uint32_t)), static_cast<uint32_t>(source.actorBones.size()));
  for (const std::vector<uint32_t>& bones : source.actorBones) {
    out.Put<uint32_t>(out.Append(sizeof(uint32_t)), static_cast<uint32_t>(bones.size()));
    if (!bones.empty()) out.AppendArray(bones);
  }
  if (!source.events.empty()) out.Point(eventWord, out.AppendArray(source.events));
  return out;
}

bool ConvertCinematicSideSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                                std::string* error) {
  CinematicSideSource side;
  SectionFileContents file;
  file.primary = 0;
  file.aligned = true;
  SectionFileSection& section = file.sections.emplace_back();
  section.type = zyn::kDesignDataSectionType;
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream tokens(line);
    std::string word;
    if (!(tokens >> word) || word[0] == '#') continue;
    uint32_t value = 0;
    if ((word != "section" && word != "id") || !(tokens >> value))
      return (*error = name + ":" + std::to_string(number) + ": expected section ID or id N", false);
    if (word == "section") section.id = value;
    else side.ids.push_back(value);
  }
  // 0 is the unset value, so an explicit section 0 is refused like a missing line.
  if (section.id == 0) return (*error = name + ": no section id", false);
  const ByteLayout layout = CinematicSideData(side);
  section.data = layout.bytes;
  for (const RecordPointer& pointer : layout.pointers)
    section.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  *bytes = WriteSectionFile(file);
  return true;
}

}  // namespace packer
