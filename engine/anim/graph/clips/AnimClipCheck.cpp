/*
 * Walks a loaded clip the way the decoders do and refuses it at the first thing that would take a
 * read outside the record. CheckAnimClip tests the size, end pointer, block pointers and frame
 * counts first, because the later walks rely on them. It then runs the channel, hold-frame and
 * extra-track walks, which share one ClipSpan as their bounds. Both the channel and extra-track
 * walks hand multi-frame curves to CheckComponent, which moves the caller's type and key streams
 * on to the next record.
 */
#include <bit>
#include <initializer_list>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipComponent.h"
#include "engine/anim/graph/clips/AnimClipDecodeTable.h"

namespace zyn {

namespace {

// The record's bytes from the end of the header to its end pointer; every read is asked first.
class ClipSpan {
 public:
  ClipSpan(uintptr_t begin, uintptr_t end) : begin_(begin), end_(end) {}
  // The order matters: at <= end_ is settled before end_ - at is formed, so the subtraction cannot
  // wrap. Comparing a 64-bit count with the bytes left also avoids an overflowing at + bytes.
  bool Holds(uintptr_t at, uint64_t bytes) const { return at >= begin_ && at <= end_ && bytes <= end_ - at; }
  bool Holds(const void* at, uint64_t bytes) const { return Holds(reinterpret_cast<uintptr_t>(at), bytes); }

 private:
  uintptr_t begin_;
  uintptr_t end_;
};

bool Aligned(const void* at, uintptr_t alignment) { return reinterpret_cast<uintptr_t>(at) % alignment == 0; }

// Checks one component's type record and keys and moves both streams past them.
AnimClipCheck CheckComponent(const ClipSpan& span, const uint16_t** types, const uint8_t** keys, uint32_t frames) {
  // The record's length depends on its type, and for variable rate on its point count, so each is
  // bounds-checked before it is read.
  if (!span.Holds(*types, 2)) return AnimClipCheck::kTruncated;
  const uint16_t type = (*types)[0];
  if (type > kAnimVariableRate) return AnimClipCheck::kBadType;
  if (type == kAnimVariableRate) {
    if (!span.Holds(*types, 6)) return AnimClipCheck::kTruncated;
    const uint16_t points = (*types)[2];
    // With 4 points the record is 3 + 4 / 2 = 5 words: 6 bytes, 3 lengths and 1 byte of padding.
    if (!span.Holds(*types, 2ull * TypeRecordWords(type, points))) return AnimClipCheck::kTruncated;
    // Every frame up to the last must fall in a segment, and a segment spans at least one frame.
    const uint8_t* lengths = reinterpret_cast<const uint8_t*>(*types + 3);
    uint32_t reach = 0;
    for (uint32_t i = 0; i + 1 < points; ++i) {
      if (lengths[i] == 0) return AnimClipCheck::kShortCurve;
      reach += lengths[i];
    }
    // For 31 frames, lengths 20 and 10 reach frame 30 and pass; 20 and 9 stop at 29 and are
    // refused. Callers pass at least 2 frames, so frames - 1 cannot wrap and a single-point curve
    // is refused too.
    if (points == 0 || reach < frames - 1) return AnimClipCheck::kShortCurve;
  } else if (!span.Holds(*types, 2ull * TypeRecordWords(type, 0))) {
    return AnimClipCheck::kTruncated;
  }
  // ReadClipComponent moves *keys past the run, so its start is kept for the bounds test. That
  // call reads only the type record, already checked above, and no key bytes.
  const uint8_t* keysBefore = *keys;
  const AnimClipComponent component = ReadClipComponent(types, keys, frames);
  const uint32_t keyBytes = ComponentKeyBytes(component.type, component.shortKeys, component.points, frames);
  return span.Holds(keysBefore, keyBytes) ? AnimClipCheck::kGood : AnimClipCheck::kTruncated;
}

AnimClipCheck CheckChannels(const AnimClip& clip, const ClipSpan& span) {
  const uint32_t channels = clip.channelCount;
  if (channels == 0) return AnimClipCheck::kGood;
  const bool oneFrame = clip.frameCount == 1;
  // A one-frame clip stores a plain f32 for each mask bit and has no type records, so it may lack
  // the types block.
  if (clip.boneIds == nullptr || clip.masks == nullptr || clip.keys == nullptr || (!oneFrame && clip.types == nullptr)) {
    return AnimClipCheck::kMissingBlock;
  }
  if (!span.Holds(clip.boneIds.Get(), 2ull * channels) || !span.Holds(clip.masks.Get(), kClipMaskLead + 2ull * channels) ||
      !span.Holds(clip.keys.Get(), kClipKeyLead)) {
    return AnimClipCheck::kTruncated;
  }
  const uint16_t* masks = clip.masks.Get() + kClipMaskLead / 2;
  const uint16_t* types = clip.types.Get();
  const uint8_t* keys = clip.keys.Get() + kClipKeyLead;
  for (uint32_t c = 0; c < channels; ++c) {
    const uint32_t components = static_cast<uint32_t>(std::popcount(masks[c]));
    if (oneFrame) {
      // Nothing is read here; the pointer only adds up the key bytes, which the test after the
      // loop compares with the span.
      keys += 4 * components;
      continue;
    }
    if (components > kMaxChannelComponents) return AnimClipCheck::kTooManyComponents;
    for (uint32_t k = 0; k < components; ++k) {
      const AnimClipCheck check = CheckComponent(span, &types, &keys, clip.frameCount);
      if (check != AnimClipCheck::kGood) return check;
    }
  }
  // For a one-frame clip this is the only test of the key run's length. Two channels with 3 mask
  // bits each need 4 + 2 * 3 * 4 = 28 bytes, lead included.
  return span.Holds(clip.keys.Get(), static_cast<uint64_t>(keys - clip.keys.Get())) ? AnimClipCheck::kGood
                                                                                    : AnimClipCheck::kTruncated;
}

AnimClipCheck CheckHoldFrames(const AnimClip& clip, const ClipSpan& span) {
  if (clip.holdFrames == nullptr) return AnimClipCheck::kGood;
  // The list has no count, so it must reach its 0 inside the span. IsHoldFrame later walks to that
  // 0 with no bound of its own.
  for (const uint32_t* frame = clip.holdFrames.Get();; ++frame) {
    if (!span.Holds(frame, 4)) return AnimClipCheck::kTruncated;
    if (*frame == 0) return AnimClipCheck::kGood;
  }
}

AnimClipCheck CheckExtraTracks(const AnimClip& clip, const ClipSpan& span) {
  if (clip.extraTrackCount == 0) return AnimClipCheck::kGood;
  if (clip.extraTrackDescriptors == nullptr || clip.extraTrackKeys == nullptr) return AnimClipCheck::kMissingBlock;
  const uint16_t* descriptors = reinterpret_cast<const uint16_t*>(clip.extraTrackDescriptors.Get());
  const uint8_t* keys = clip.extraTrackKeys.Get();
  for (uint32_t t = 0; t < clip.extraTrackCount; ++t) {
    if (!span.Holds(descriptors, 4)) return AnimClipCheck::kTruncated;
    const int16_t target = static_cast<int16_t>(descriptors[0]);
    const int16_t component = static_cast<int16_t>(descriptors[1]);
    descriptors += 2;
    // Targets 1 to 8 are custom vectors; 0 and below name bone -target, so -249 passes and -250 is
    // refused. Negation happens in int, so even -32768 does not overflow.
    if (target > static_cast<int16_t>(kAnimCustomVectors) || -target >= static_cast<int32_t>(kMaxClipChannels) ||
        component < 0) {
      return AnimClipCheck::kBadExtraTarget;
    }
    if (clip.frameCount == 1) {
      // Components above 4 own no key in a one-frame clip. DecodeSingleFrameExtraTracks skips them
      // the same way, which keeps both key streams in step.
      if (component <= kMaxExtraTrackComponent) {
        if (!span.Holds(keys, 4)) return AnimClipCheck::kTruncated;
        keys += 4;
      }
      continue;
    }
    // In a multi-frame clip the type record follows its target and component in the same stream,
    // so the descriptor pointer itself is passed on to be advanced.
    const AnimClipCheck check = CheckComponent(span, &descriptors, &keys, clip.frameCount);
    if (check != AnimClipCheck::kGood) return check;
  }
  return AnimClipCheck::kGood;
}

}  // namespace

const char* AnimClipCheckName(AnimClipCheck check) {
  switch (check) {
    case AnimClipCheck::kGood: return "good";
    case AnimClipCheck::kTooSmall: return "smaller than its header";
    case AnimClipCheck::kBlockOutside: return "a block outside the record";
    case AnimClipCheck::kMisaligned: return "a misaligned block";
    case AnimClipCheck::kBadFrames: return "no frames or a frame duration not above 0";
    case AnimClipCheck::kTooManyChannels: return "more than 250 channels";
    case AnimClipCheck::kMissingBlock: return "a block it needs is missing";
    case AnimClipCheck::kTooManyComponents: return "more than ten components in a channel";
    case AnimClipCheck::kBadType: return "an unknown component type";
    case AnimClipCheck::kTruncated: return "records or keys past its end";
    case AnimClipCheck::kShortCurve: return "a variable-rate curve short of the last frame";
    case AnimClipCheck::kBadExtraTarget: return "an extra track with a bad target or component";
    case AnimClipCheck::kTableTooLarge: return "frames too many to lay out for decoding";
  }
  return "?";
}

AnimClipCheck CheckAnimClip(const AnimClip* clip, uint32_t size) {
  if (size < sizeof(AnimClip)) return AnimClipCheck::kTooSmall;
  const uintptr_t base = reinterpret_cast<uintptr_t>(clip);
  const uintptr_t end = clip->end.Word();
  // An end right after the header is accepted: such a clip has an empty span, and any block it
  // needs then fails its own length test.
  if (end < base + sizeof(AnimClip) || end > base + size) return AnimClipCheck::kBlockOutside;
  const ClipSpan span(base + sizeof(AnimClip), end);
  struct Block {
    uint32_t word;
    uintptr_t alignment;
  };
  const Block blocks[] = {{clip->extraTrackDescriptors.Word(), 2}, {clip->extraTrackKeys.Word(), 4},
                          {clip->holdFrames.Word(), 4}, {clip->boneIds.Word(), 2}, {clip->masks.Word(), 2},
                          {clip->types.Word(), 2}, {clip->keys.Word(), 4}};
  for (const Block& block : blocks) {
    if (block.word == 0) continue;
    // Asking for 0 bytes tests only where the block starts, and a start equal to the end passes.
    // The walks below measure the contents.
    if (!span.Holds(block.word, 0)) return AnimClipCheck::kBlockOutside;
    if (!Aligned(reinterpret_cast<const void*>(static_cast<uintptr_t>(block.word)), block.alignment)) {
      return AnimClipCheck::kMisaligned;
    }
  }
  // Must precede the walks: with 0 frames, CheckComponent's frames - 1 would wrap.
  if (clip->frameCount == 0 || clip->frameDuration <= 0) return AnimClipCheck::kBadFrames;
  if (clip->channelCount > kMaxClipChannels) return AnimClipCheck::kTooManyChannels;
  for (AnimClipCheck (*check)(const AnimClip&, const ClipSpan&) : {&CheckChannels, &CheckHoldFrames, &CheckExtraTracks}) {
    const AnimClipCheck result = check(*clip, span);
    if (result != AnimClipCheck::kGood) return result;
  }
  if (ClipHasDecodeTable(*clip) && ClipDecodeTableBytes(*clip) > kMaxClipDecodeTableBytes) return AnimClipCheck::kTableTooLarge;
  return AnimClipCheck::kGood;
}

}  // namespace zyn
