/*
 * Serialises a cinematic by appending to a byte vector, mostly as 32-bit words. WriteCinematic
 * takes the header bytes, pads them, then adds one record per frame and the optional end marker.
 * Each channel is run-length coded over time: a run opened in one frame's record also covers the
 * following frames, so a record depends on those before it. CinematicChannelCount sets how many
 * channels each frame record walks.
 */
#include "tools/packer/CinematicWriter.h"

#include <cstring>

namespace packer {
namespace {

constexpr size_t kHeaderSizeOffset = 8;
constexpr size_t kUnitIndexOffset = 80;
constexpr size_t kFrameAlign = 16;
// A run word holds its length in the low 28 bits and the varying flag in bit 28; this cap keeps a
// long run from spilling into the flag.
constexpr uint32_t kMaxRun = 0x0FFFFFFF;
constexpr uint32_t kVaryingRun = 1u << 28;

// The word goes out in the host's byte order.
void Word(std::vector<uint8_t>& out, uint32_t w) {
  const size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &w, 4);
}
void Int(std::vector<uint8_t>& out, int32_t v) { Word(out, static_cast<uint32_t>(v)); }
void Float(std::vector<uint8_t>& out, float v) {
  uint32_t w = 0;
  std::memcpy(&w, &v, 4);
  Word(out, w);
}
// Rounds the size up to the next multiple of 16: 84 becomes 96, and 96 stays 96.
void Pad(std::vector<uint8_t>& out) { out.resize((out.size() + kFrameAlign - 1) / kFrameAlign * kFrameAlign, 0); }

float ValueAt(const CinematicSource& s, size_t frame, size_t channel) {
  const std::vector<float>& values = s.frames[frame].values;
  // A frame may list fewer values than there are channels; the rest read as 0.
  return channel < values.size() ? values[channel] : 0.0f;
}

// Compares bits, not numbers: 0.0 and -0.0 differ, and a NaN equals an identical NaN, so a held
// run reproduces each value exactly.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

int32_t CinematicChannelCount(const CinematicSource& s) {
  // One camera gives 16 channels; an actor with 2 bones, 1 light and no custom channels gives 3 +
  // 28 + 10 = 41. The firstChannel fields are not consulted, so the caller keeps them in step with
  // this count.
  int32_t n = 9 * static_cast<int32_t>(s.anchors.size());
  for (const CinematicActorSource& a : s.actors)
    n += 3 + 14 * static_cast<int32_t>(a.bindMatrices.size()) + 10 * static_cast<int32_t>(a.lights.size()) + a.customCount;
  return n + 16 * static_cast<int32_t>(s.cameras.size()) + static_cast<int32_t>(s.pairs.size());
}

std::vector<uint8_t> WriteCinematicHeader(const CinematicSource& s) {
  // The fixed part is zeroed up to the unit index, so the first appended word lands at offset 80.
  std::vector<uint8_t> out(kUnitIndexOffset, 0);
  std::memcpy(out.data() + 12, &s.headerWord, 4);
  Int(out, s.unitIndex);
  Word(out, static_cast<uint32_t>(s.anchors.size()));
  for (const CinematicAnchorSource& a : s.anchors) {
    Int(out, a.unitIndex);
    Int(out, a.introIndex);
    Int(out, a.firstChannel);
  }
  Word(out, static_cast<uint32_t>(s.actors.size()));
  for (const CinematicActorSource& a : s.actors) {
    Int(out, a.id);
    Int(out, a.sub);
    Int(out, static_cast<int32_t>(a.bindMatrices.size()));
    Int(out, a.firstChannel);
    for (const auto& m : a.bindMatrices)
      for (float v : m) Float(out, v);
    Int(out, static_cast<int32_t>(a.lights.size()));
    Int(out, a.lightFirstChannel);
    for (const auto& light : a.lights)
      for (int32_t v : light) Int(out, v);
    Int(out, a.customCount);
    Int(out, a.customFirstChannel);
  }
  Word(out, static_cast<uint32_t>(s.cameras.size()));
  for (int32_t c : s.cameras) Int(out, c);
  Int(out, s.extraWord);
  Word(out, static_cast<uint32_t>(s.pairs.size()));
  for (const auto& p : s.pairs) {
    Int(out, p[0]);
    Int(out, p[1]);
  }
  Word(out, 0);
  if (s.trailer) {
    // The trailer has no count of its own: it is 28 bytes per actor, in the order of the actor
    // list above.
    for (const CinematicActorSource& a : s.actors) {
      for (float v : a.finalPosition) Float(out, v);
      for (float v : a.finalRotation) Float(out, v);
      Int(out, a.anchorUnit);
    }
  }
  // The size is known only after the variable-length lists are written, so it is patched in last.
  // It leaves out the padding that WriteCinematic adds afterwards.
  const uint32_t size = static_cast<uint32_t>(out.size());
  std::memcpy(out.data() + kHeaderSizeOffset, &size, 4);
  return out;
}

std::vector<uint8_t> WriteCinematic(const CinematicSource& s) {
  std::vector<uint8_t> out = WriteCinematicHeader(s);
  Pad(out);
  const size_t channels = static_cast<size_t>(CinematicChannelCount(s));
  // Frames left in each channel's current run, kept across frames; 0 means that the next frame
  // opens a new run.
  std::vector<uint32_t> run(channels, 0);
  std::vector<bool> varying(channels, false);
  for (size_t f = 0; f < s.frames.size(); ++f) {
    std::vector<uint8_t> body;
    Int(body, s.frames[f].number);
    for (size_t c = 0; c < channels; ++c) {
      const float v = ValueAt(s, f, c);
      if (run[c] == 0) {
        // A held run while the value repeats, else a run of new values until one repeats.
        const bool holds = f + 1 < s.frames.size() && Same(ValueAt(s, f + 1, c), v);
        // For the values 5, 5, 5, 7, 8, frame 0 opens a held run of 3 and writes 5 once. Frame 3
        // opens a varying run of 2 and writes 7, and frame 4 writes only 8. A value in the last
        // frame that opens a run gives a varying run of 1.
        uint32_t length = 1;
        for (size_t g = f + 1; g < s.frames.size() && length < kMaxRun; ++g, ++length)
          if (Same(ValueAt(s, g, c), ValueAt(s, g - 1, c)) != holds) break;
        varying[c] = !holds;
        Word(body, length | (holds ? 0u : kVaryingRun));
        Float(body, v);
        run[c] = length;
      } else if (varying[c]) {
        Float(body, v);
      }
      // Counts the current frame as used, the opening one included. Inside a held run this is all
      // that happens; the record gets nothing for the channel.
      --run[c];
    }
    Word(body, static_cast<uint32_t>(s.frames[f].text.size()));
    body.insert(body.end(), s.frames[f].text.begin(), s.frames[f].text.end());
    // The size word and the body together fill a multiple of 16, which keeps the next record
    // aligned. A 16-byte body grows to 28, and 28 + 4 = 32. The size written is the padded one,
    // without the size word itself.
    const size_t padded = (body.size() + 4 + kFrameAlign - 1) / kFrameAlign * kFrameAlign - 4;
    body.resize(padded, 0);
    Word(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
  }
  if (s.endMarker) {
    // The marker is shaped like a frame record: a size of 12 for the three words after it, with -1
    // in the place of the frame number.
    Word(out, 12);
    Int(out, -1);
    Word(out, 0);
    Word(out, 0);
  }
  return out;
}

}  // namespace packer
