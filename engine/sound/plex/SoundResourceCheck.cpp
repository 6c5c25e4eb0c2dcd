/*
 * Walks the graph of node records from the root with a list of pending addresses instead of
 * recursion. Each record's block is tested against the resource's bounds before its fields are
 * read, and the child records it names join the list. Stored pointers are handled as 32-bit
 * addresses and compared with the address of the resource itself. The first problem found ends the
 * walk and is returned as text.
 */
#include "engine/sound/plex/SoundResourceCheck.h"

#include <cstring>
#include <vector>

#include "engine/sound/plex/SoundPlexData.h"

namespace zyn {

namespace {

// Records one check visits at most: far more than any designed sound has.
constexpr uint32_t kMaxRecords = 4096;
constexpr uint32_t kEffectParameterBytes = 32;

// Good for one Run only: the visited records are kept, so a second Run would find the root already
// seen and return null without checking anything.
class Checker {
 public:
  // The address is cut to 32 bits to match the stored words. At turns such words back into
  // pointers, so the data must lie at an address that fits in 32 bits.
  Checker(const uint8_t* data, uint32_t size)
      : base_(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data))), size_(size) {}

  const char* Run() {
    if (size_ < sizeof(SoundDefinition)) return "shorter than its root record";
    pending_.push_back(base_);
    while (!pending_.empty()) {
      const uint32_t at = pending_.back();
      pending_.pop_back();
      // A record reached twice is checked once, which also ends cycles such as A to B to A. Only
      // distinct records count toward the limit, so the 4097th is refused.
      if (Seen(at)) continue;
      if (++visited_ > kMaxRecords) return "too many node records";
      if (const char* problem = Record(at)) return problem;
    }
    return nullptr;
  }

 private:
  // True when [word, word + bytes) lies inside the resource and the word is aligned.
  bool Inside(uint32_t word, uint64_t bytes) const {
    // The lower bound is tested first because the subtraction below would wrap for a smaller word.
    // The sum is 64 bits wide and may equal the size: in 64 bytes, 4 bytes at offset 60 fit, and 8
    // bytes give 68 and fail.
    if (word < base_ || (word & 3) != 0) return false;
    return static_cast<uint64_t>(word - base_) + bytes <= size_;
  }
  template <typename T>
  const T* At(uint32_t word) const {
    return reinterpret_cast<const T*>(static_cast<uintptr_t>(word));
  }
  // Does no bounds check of its own; callers first establish that the four bytes lie inside.
  uint32_t Word(uint32_t word) const {
    uint32_t value;
    std::memcpy(&value, At<uint8_t>(word), sizeof value);
    return value;
  }
  bool Seen(uint32_t at) {
    for (uint32_t seen : seen_) {
      if (seen == at) return true;
    }
    seen_.push_back(at);
    return false;
  }
  // A pointer to a record: null is allowed (it builds nothing), anything else must hold one.
  const char* Child(uint32_t word) {
    if (word == 0) return nullptr;
    if (!Inside(word, sizeof(SoundNodeRecord))) return "a child record outside the resource";
    // Only queued here. The record's kind and block are examined when Run takes it off the list,
    // so deep nesting does not deepen the call stack.
    pending_.push_back(word);
    return nullptr;
  }
  const char* Children(uint32_t array, uint32_t count) {
    if (count == 0) return nullptr;
    if (array == 0) return nullptr;
    // The count is widened before multiplying: 0x40000000 entries times 4 would wrap to 0 in 32
    // bits and pass.
    if (!Inside(array, static_cast<uint64_t>(count) * 4)) return "an entry array outside the resource";
    for (uint32_t i = 0; i < count; ++i) {
      if (const char* problem = Child(Word(array + i * 4))) return problem;
    }
    return nullptr;
  }
  /// A name: it and its terminator lie inside the resource.
  const char* Text(uint32_t at) const {
    // Inside is not used because a name need not be word-aligned. The search for the terminator
    // covers just the bytes left: a name at offset 90 of 100 must end within 10 bytes.
    if (at < base_ || at - base_ >= size_) return "a name outside the resource";
    const char* text = At<char>(at);
    if (std::memchr(text, '\0', size_ - (at - base_)) == nullptr) return "a name that runs out of the resource";
    return nullptr;
  }
  const char* Block(uint32_t block, uint64_t bytes) const {
    return Inside(block, bytes) ? nullptr : "a node's block outside the resource";
  }

  const char* Record(uint32_t at) {
    if (!Inside(at, sizeof(SoundNodeRecord))) return "a node record outside the resource";
    const auto* record = At<SoundNodeRecord>(at);
    const uint32_t block = record->data.Word();
    if (block == 0) return nullptr;  // builds nothing
    switch (record->kind) {
      case kSoundNodeSilence:
      case kSoundNodeReference:
        return Block(block, 4);
      case kSoundNodeIndirection:
        if (const char* problem = Block(block, 8)) return problem;
        return Child(Word(block + 4));
      case kSoundNodeWave:
        return Block(block, sizeof(SoundWaveBlock));
      case kSoundNodeSequence: {
        // The sequence block has its own byte size, so only the fields used below, entries and
        // count, may be read through the list type.
        if (const char* problem = Block(block, kSoundSequenceBlockBytes)) return problem;
        const auto* list = At<SoundListBlock>(block);
        return Children(list->entries.Word(), list->count);
      }
      case kSoundNodeRandomList: {
        if (const char* problem = Block(block, sizeof(SoundListBlock))) return problem;
        const auto* list = At<SoundListBlock>(block);
        // Weights are checked only when there is one per entry; with 5 entries and 3 weights the
        // array is passed over.
        if (list->weightCount == list->count && list->weights.Word() != 0 &&
            !Inside(list->weights.Word(), static_cast<uint64_t>(list->count) * 4)) {
          return "weights outside the resource";
        }
        return Children(list->entries.Word(), list->count);
      }
      case kSoundNodeOverlap: {
        if (const char* problem = Block(block, sizeof(SoundOverlapBlock))) return problem;
        const auto* overlap = At<SoundOverlapBlock>(block);
        // Delays beyond the layer count are left out of the check: 4 layers with 6 delays need 4
        // to fit, and 4 layers with 2 delays need 2.
        const uint32_t delays = overlap->delayCount < overlap->count ? overlap->delayCount : overlap->count;
        if (delays != 0 && overlap->delays.Word() != 0 &&
            !Inside(overlap->delays.Word(), static_cast<uint64_t>(delays) * sizeof(SoundDelay))) {
          return "delays outside the resource";
        }
        return Children(overlap->layers.Word(), overlap->count);
      }
      case kSoundNodeSelector: {
        // The check takes two steps because the count is itself in the block: first the fixed
        // part, then the fixed part plus the inline entries.
        if (const char* problem = Block(block, sizeof(SoundSelectorBlock))) return problem;
        const uint64_t count = At<SoundSelectorBlock>(block)->count;
        return Block(block, sizeof(SoundSelectorBlock) + count * sizeof(SoundSelectorEntry));
      }
      case kSoundNodeMaterialList: {
        if (const char* problem = Block(block, sizeof(SoundMaterialBlock))) return problem;
        const uint64_t count = At<SoundMaterialBlock>(block)->count;
        return Block(block, sizeof(SoundMaterialBlock) + count * sizeof(SoundMaterialEntry));
      }
      case kSoundNodeAssignment: {
        if (const char* problem = Block(block, sizeof(SoundAssignmentBlock))) return problem;
        const auto* assignment = At<SoundAssignmentBlock>(block);
        // This word must be null in the data; even a pointer that lies inside the resource is
        // refused.
        if (assignment->instances.Word() != 0) return "an instance list stored in data";
        return Child(assignment->child.Word());
      }
      case kSoundNodeEnvelope:
        return Envelope(block);
      case kSoundNodeReaction:
        return Reaction(block);
      case kSoundNodeEffect: {
        if (const char* problem = Block(block, sizeof(SoundEffectNodeBlock))) return problem;
        const auto* effect = At<SoundEffectNodeBlock>(block);
        const uint32_t parameters = effect->effect.parameters.Word();
        // Kind 0 skips the parameter check, but the child is still followed.
        if (effect->effect.kind != 0 && !Inside(parameters, kEffectParameterBytes)) {
          return "effect parameters outside the resource";
        }
        return Child(effect->child.Word());
      }
      case kSoundNodeOscillator:
        return Block(block, sizeof(SoundOscillatorBlock));
      case kSoundNodeStream: {
        if (const char* problem = Block(block, sizeof(SoundStreamBlock))) return problem;
        return Text(At<SoundStreamBlock>(block)->name.Word());
      }
      case kSoundNodeMultiplex:
        return Block(block, sizeof(SoundMultiplexBlock));
      default:
        return nullptr;  // kinds that build nothing here read nothing
    }
  }

  // Goes down from the curve array to each curve, its points header and the points, checking each
  // level before reading the next address from it. A null curve or null points is skipped, not
  // refused.
  const char* Envelope(uint32_t block) {
    if (const char* problem = Block(block, sizeof(SoundEnvelopeBlock))) return problem;
    const auto* envelope = At<SoundEnvelopeBlock>(block);
    const uint32_t curves = envelope->curves.Word();
    if (curves != 0 && envelope->curveCount != 0) {
      if (!Inside(curves, static_cast<uint64_t>(envelope->curveCount) * 4)) return "curves outside the resource";
      for (uint32_t i = 0; i < envelope->curveCount; ++i) {
        const uint32_t curve = Word(curves + i * 4);
        if (curve == 0) continue;
        if (!Inside(curve, sizeof(SoundEnvelopeCurve))) return "a curve outside the resource";
        const uint32_t points = At<SoundEnvelopeCurve>(curve)->points.Word();
        if (points == 0) continue;
        if (!Inside(points, sizeof(SoundEnvelopePoints))) return "curve points outside the resource";
        const uint64_t count = At<SoundEnvelopePoints>(points)->count;
        if (!Inside(points, sizeof(SoundEnvelopePoints) + count * sizeof(SoundEnvelopePoint))) {
          return "curve points outside the resource";
        }
      }
    }
    return Child(envelope->child.Word());
  }

  const char* Reaction(uint32_t block) {
    if (const char* problem = Block(block, sizeof(SoundReactionBlock))) return problem;
    const auto* reaction = At<SoundReactionBlock>(block);
    const uint32_t controllers = reaction->controllers.Word();
    if (controllers != 0 && reaction->controllerCount != 0) {
      if (!Inside(controllers, static_cast<uint64_t>(reaction->controllerCount) * sizeof(SoundController))) {
        return "controllers outside the resource";
      }
      for (uint32_t i = 0; i < reaction->controllerCount; ++i) {
        // The whole controller array was checked above, so indexing it stays in bounds; each
        // controller's own points still need a check.
        const SoundController& c = At<SoundController>(controllers)[i];
        if (c.pointCount != 0 && c.points.Word() != 0 &&
            !Inside(c.points.Word(), static_cast<uint64_t>(c.pointCount) * sizeof(SoundCurvePoint))) {
          return "a controller curve outside the resource";
        }
      }
    }
    return Child(reaction->child.Word());
  }

  uint32_t base_;
  uint32_t size_;
  uint32_t visited_ = 0;
  std::vector<uint32_t> pending_;
  std::vector<uint32_t> seen_;
};

}  // namespace

// The returned texts are string literals, so the caller has nothing to free.
const char* CheckSoundResource(const uint8_t* data, uint32_t size) { return Checker(data, size).Run(); }

}  // namespace zyn
