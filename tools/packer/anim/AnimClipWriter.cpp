/*
 * Builds an animation clip record: a fixed header, then bone ids, masks, curve types, keys, and
 * optional hold frames and extra tracks. Write appends the parts in turn, notes where each begins,
 * and fills the header last. Pointer words hold offsets from the start of the record, and 0 means
 * the part is absent, which is unambiguous because the header occupies offset 0. The record can
 * then move in two ways: AnimClipRelocations lists its pointers for a section, or PlaceAnimClip
 * turns them into addresses for a known place.
 */
#include "tools/packer/anim/AnimClipWriter.h"

#include <cmath>
#include <cstring>

#include "tools/packer/archives/ByteAppend.h"

namespace packer {

namespace {

constexpr uint32_t kHeaderBytes = 0x6C;
// Short keys are signed 16-bit steps of 1/4096: 0.5 is stored as 2048, and the range runs from -8
// to just under 8.
constexpr float kShortKeyScale = 4096.0f;
// Header offsets of the fields the writer fills.
constexpr uint32_t kLoopTranslationOffset = 0x18;
constexpr uint32_t kAnimationIdOffset = 0x30;
constexpr uint32_t kExtraCountOffset = 0x38;
constexpr uint32_t kRootMotionOffset = 0x3C;
constexpr uint32_t kKeyDataOffset = 0x68;
// The values index kAnimClipPointerWords, so their order must agree with that table. Write gives
// kUnread no offset, so its word stays 0.
enum Pointer { kExtraDescriptors, kExtraKeys, kUnread, kHold, kBoneIds, kMasks, kTypes, kKeys, kEnd };

void PadTo4(std::vector<uint8_t>& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

void PutKeys(std::vector<uint8_t>& out, const std::vector<float>& keys, bool shortKeys) {
  for (float key : keys) {
    if (shortKeys) {
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(key * kShortKeyScale))));
    } else {
      PutFloat(out, key);
    }
  }
  // An odd count gets a filler so that the next curve's keys start on a 4-byte boundary: three
  // short keys take 8 bytes.
  if (shortKeys && keys.size() % 2 != 0) Put16(out, 0);
}

// The record's size depends on the kind: 2 bytes for a constant curve, 6 plus the lengths for a
// variable one, and 4 for others. A variable curve with three lengths takes 6 + 3 + 1 filler = 10
// bytes.
void PutTypeRecord(std::vector<uint8_t>& out, const ClipCurve& curve) {
  Put16(out, static_cast<uint16_t>(curve.kind));
  if (curve.kind == ClipCurve::Kind::kConstant) return;
  Put16(out, curve.shortKeys ? 1 : 0);
  if (curve.kind != ClipCurve::Kind::kVariable) return;
  Put16(out, static_cast<uint16_t>(curve.keys.size()));
  out.insert(out.end(), curve.lengths.begin(), curve.lengths.end());
  if (curve.lengths.size() % 2 != 0) out.push_back(0);
}

// A constant curve's type record has no word for the key size, so its keys are floats whatever
// shortKeys says.
void PutCurveKeys(std::vector<uint8_t>& out, const ClipCurve& curve) {
  PutKeys(out, curve.keys, curve.kind != ClipCurve::Kind::kConstant && curve.shortKeys);
}

void SetWord(std::vector<uint8_t>& out, uint32_t offset, uint32_t value) { memcpy(&out[offset], &value, sizeof value); }

}  // namespace

std::vector<uint8_t> AnimClipWriter::Write() const {
  std::vector<uint8_t> out(kHeaderBytes, 0);
  uint32_t pointers[kEnd + 1] = {};
  const bool oneFrame = frameCount == 1;

  pointers[kBoneIds] = static_cast<uint32_t>(out.size());
  for (const ClipChannel& channel : channels) Put16(out, channel.boneId);
  PadTo4(out);
  pointers[kMasks] = static_cast<uint32_t>(out.size());
  // The mask pointer leads to this zero word; the first channel's mask comes 2 bytes later.
  Put16(out, 0);
  for (const ClipChannel& channel : channels) Put16(out, channel.mask);
  PadTo4(out);
  // A one-frame clip has no type records, since each of its curves is stored as a single float.
  if (!oneFrame) {
    pointers[kTypes] = static_cast<uint32_t>(out.size());
    for (const ClipChannel& channel : channels) {
      for (const ClipCurve& curve : channel.curves) PutTypeRecord(out, curve);
    }
    PadTo4(out);
  }
  pointers[kKeys] = static_cast<uint32_t>(out.size());
  Put32(out, 0);
  for (const ClipChannel& channel : channels) {
    for (const ClipCurve& curve : channel.curves) {
      if (oneFrame) {
        // at() throws for a curve without keys, so every curve of a one-frame clip needs at least
        // one.
        PutFloat(out, curve.keys.at(0));
      } else {
        PutCurveKeys(out, curve);
      }
    }
  }
  if (!holdFrames.empty()) {
    pointers[kHold] = static_cast<uint32_t>(out.size());
    for (uint32_t frame : holdFrames) Put32(out, frame);
    // A zero closes the list of hold frames, as no count is stored for it.
    Put32(out, 0);
  }
  if (!extraTracks.empty()) {
    pointers[kExtraDescriptors] = static_cast<uint32_t>(out.size());
    for (const ClipExtraTrack& track : extraTracks) {
      Put16(out, static_cast<uint16_t>(track.target));
      Put16(out, static_cast<uint16_t>(track.component));
      if (!oneFrame) PutTypeRecord(out, track.curve);
    }
    PadTo4(out);
    pointers[kExtraKeys] = static_cast<uint32_t>(out.size());
    for (const ClipExtraTrack& track : extraTracks) {
      if (!oneFrame) {
        PutCurveKeys(out, track.curve);
      } else if (track.component <= 4) {
        PutFloat(out, track.curve.keys.at(0));
      }
    }
  }
  pointers[kEnd] = static_cast<uint32_t>(out.size());

  memcpy(&out[kLoopTranslationOffset], loopRootTranslation, sizeof loopRootTranslation);
  memcpy(&out[kLoopTranslationOffset + sizeof loopRootTranslation], loopRootRotation, sizeof loopRootRotation);
  // Three 16-bit words fill 0x30 to 0x35, which puts the channel count in the byte at 0x36. Both
  // counts are single bytes, so a clip holds at most 255 channels and 255 extra tracks.
  const uint16_t words16[] = {animationId, frameCount, static_cast<uint16_t>(frameDuration)};
  memcpy(&out[kAnimationIdOffset], words16, sizeof words16);
  out[kAnimationIdOffset + sizeof words16] = static_cast<uint8_t>(channels.size());
  out[kExtraCountOffset] = static_cast<uint8_t>(extraTracks.size());
  SetWord(out, kRootMotionOffset, rootMotion ? 1 : 0);
  // Without channels these parts hold only filler words, so their pointers are cleared to read as
  // absent.
  if (channels.empty()) pointers[kBoneIds] = pointers[kMasks] = pointers[kKeys] = 0;
  for (uint32_t i = 0; i <= kEnd; ++i) SetWord(out, kAnimClipPointerWords[i], pointers[i]);
  SetWord(out, kKeyDataOffset, channels.empty() ? 0 : 1);
  return out;
}

// Pairs the offset of each filled pointer word with the offset it holds. The record must come
// straight from Write; after PlaceAnimClip the words are addresses.
std::vector<SectionRelocations::InternalPointer> AnimClipRelocations(const std::vector<uint8_t>& record) {
  std::vector<SectionRelocations::InternalPointer> pointers;
  for (uint32_t offset : kAnimClipPointerWords) {
    uint32_t word;
    memcpy(&word, &record[offset], sizeof word);
    if (word != 0) pointers.push_back({offset, word});
  }
  return pointers;
}

// Must run once per record, since a second call would add the address again. Placed at 0x1000, a
// pointer of 0x6C becomes 0x106C, and 0 stays 0.
void PlaceAnimClip(uint8_t* record, uint32_t address) {
  for (uint32_t offset : kAnimClipPointerWords) {
    uint32_t word;
    memcpy(&word, record + offset, sizeof word);
    if (word != 0) word += address;
    memcpy(record + offset, &word, sizeof word);
  }
}

}  // namespace packer
