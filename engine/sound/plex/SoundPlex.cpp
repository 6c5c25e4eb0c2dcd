/*
 * Builds the node graph of a sound from its data records and holds the behaviour nodes share.
 * CreateSoundPlex follows references and indirections to a record that makes a node, tries the
 * entries of random lists, and leaves the rest to Construct; nodes build children through Build,
 * which re-enters the factory one level deeper. Depth, nesting and steps are counted in globals
 * and nodes on the owner, so data that loops back on itself ends in a null result. Null is an
 * ordinary answer that callers must expect. Because of the globals, builds must not run on two
 * threads at once.
 */
#include "engine/sound/plex/SoundPlex.h"

#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlexContainers.h"
#include "engine/sound/plex/SoundPlexLeaves.h"
#include "engine/sound/plex/SoundPlexStreams.h"
#include "engine/sound/plex/SoundPlexModifiers.h"
#include "engine/sound/plex/SoundPlexTimeIn.h"
#include "engine/sound/voice/SoundVoice.h"

namespace zyn {

namespace {

// Steps one SoundDataReferences walk takes over all its branches.
constexpr uint32_t kReferenceWalkSteps = 4 * kSoundDataWalkLimit;

// The depth a node built now takes (its builder's depth + 1), and how deeply factory calls
// nest inside each other (random lists build without a node of their own).
uint32_t gBuildDepth = 0;
uint32_t gFactoryNesting = 0;
// Factory calls within one outermost build: random lists nest builds without nodes of their
// own, so neither the depth nor the node budget bounds how often they try.
uint32_t gBuildSteps = 0;
constexpr uint32_t kBuildStepLimit = 4 * kSoundOwnerNodeLimit;

// Restores the depth on leaving, so siblings get the same one: a node at depth 2 builds each child
// at 3, however deep the previous child's own graph went.
class DepthScope {
 public:
  explicit DepthScope(uint32_t depth) : saved_(gBuildDepth) { gBuildDepth = depth; }
  ~DepthScope() { gBuildDepth = saved_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  uint32_t saved_;
};

// Counts down on each way out of the factory; a count of 0 marks the outermost call, which starts
// a fresh step budget.
class NestingScope {
 public:
  NestingScope() { ++gFactoryNesting; }
  ~NestingScope() { --gFactoryNesting; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

// The factory builds nothing while contexts or voices run out.
bool FactoryRefuses() {
  // A context count equal to its limit still passes, while a voice count equal to its limit
  // refuses.
  const SoundVoiceManager& voices = GetSoundVoiceManager();
  return SoundContextCount() > kSoundContextBuildLimit || !voices.ChannelsAvailable() ||
         voices.LiveCount() >= kSoundVoiceLimit;
}

template <typename T>
T* BlockOf(const SoundNodeRecord* record) {
  // Nothing checks the cast: the caller must have matched the record's kind to T first.
  return reinterpret_cast<T*>(record->data.Get());
}

// Makes the node for a record whose data is not null. References, indirections and random lists
// have no case here, since the factory resolves them before it gets this far.
SoundPlex* Construct(const SoundNodeRecord* record, const SoundParams* params, const SoundProperties* props,
                     SoundOwner* owner) {
  const int32_t id = record->resourceId;
  switch (record->kind) {
    case kSoundNodeSilence: {
      float seconds;
      std::memcpy(&seconds, record->data.Get(), sizeof seconds);
      return new SoundPlexTimeIn(seconds, nullptr, params, props, owner, id);
    }
    case kSoundNodeWave:
      return new SoundPlexWave(BlockOf<const SoundWaveBlock>(record), params, props, owner, id);
    case kSoundNodeAssignment:
      return new SoundPlexAssignment(BlockOf<SoundAssignmentBlock>(record), params, props, owner);
    case kSoundNodeEnvelope:
      return new SoundPlexEnvelope(BlockOf<SoundEnvelopeBlock>(record), params, props, owner, id);
    case kSoundNodeSelector:
      return new SoundPlexSelector(BlockOf<const SoundSelectorBlock>(record), params, props, owner, id);
    case kSoundNodeMaterialList:
      return new SoundPlexMaterialList(BlockOf<const SoundMaterialBlock>(record), params, props, owner, id);
    case kSoundNodeReaction:
      return new SoundPlexReaction(BlockOf<const SoundReactionBlock>(record), params, props, owner, id);
    case kSoundNodeSequence:
      return new SoundPlexSequence(BlockOf<const SoundListBlock>(record), params, props, owner, id);
    case kSoundNodeOverlap:
      return new SoundPlexOverlap(BlockOf<const SoundOverlapBlock>(record), params, props, owner, id);
    case kSoundNodeEffect:
      return new SoundPlexEffect(BlockOf<const SoundEffectNodeBlock>(record), params, props, owner, id);
    case kSoundNodeOscillator:
      return new SoundPlexOscillator(BlockOf<const SoundOscillatorBlock>(record), params, props, owner, id);
    case kSoundNodeStream:
      return new SoundPlexStream(BlockOf<const SoundStreamBlock>(record), params, props, owner, id);
    case kSoundNodeMultiplex:
      return new SoundPlexMultiplex(BlockOf<const SoundMultiplexBlock>(record), params, props, owner, id);
    default:
      return nullptr;
  }
}

// Searches depth first for a record whose data is the target. The step count is shared through the
// pointer by all branches, so looping or widely shared data runs it down to 0 and the walk ends
// with false.
bool WalkReferences(const SoundNodeRecord* record, const void* target, uint32_t* steps) {
  if (record == nullptr || *steps == 0) return false;
  --*steps;
  if (record->data.Get() == target) return true;
  if (record->data.Get() == nullptr) return false;
  switch (record->kind) {
    case kSoundNodeReference: {
      uint32_t id;
      std::memcpy(&id, record->data.Get(), sizeof id);
      const void* data = FindDTPData(id);
      if (data == nullptr) return false;
      // The target may be the definition as a whole, so that is compared before the walk goes on
      // into its root.
      return data == target || WalkReferences(&static_cast<const SoundDefinition*>(data)->root, target, steps);
    }
    case kSoundNodeRandomList:
    case kSoundNodeOverlap: {
      // Both blocks start with the count and the entry array.
      const auto* block = BlockOf<const SoundListBlock>(record);
      for (uint32_t i = 0; i < block->count && *steps != 0; ++i) {
        if (block->entries.Get() != nullptr && WalkReferences(block->entries[i], target, steps)) return true;
      }
      return false;
    }
    case kSoundNodeReaction:
      return WalkReferences(BlockOf<const SoundReactionBlock>(record)->child, target, steps);
    default:
      return false;
  }
}

}  // namespace

// Takes the depth its builder put in the global. The owner's count goes up here and down in the
// destructor, so it tracks live nodes and the owner must outlive them.
SoundPlex::SoundPlex(const SoundParams* params, const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : params_(params), props_(props), owner_(owner), resourceId_(resourceId), depth_(gBuildDepth) {
  ++owner_->nodeCount;
}

SoundPlex::~SoundPlex() { --owner_->nodeCount; }

void* SoundPlex::operator new(size_t size) { return GameHeap().Alloc(size, kMemMisc); }
void SoundPlex::operator delete(void* block) { GameHeap().Free(block); }

// A resource id of 0 means the node depends on no resource, so it can never be gone.
bool SoundPlex::ResourceGone() const { return resourceId_ != 0 && FindDTPData(static_cast<uint32_t>(resourceId_)) == nullptr; }

// Null data asks whether the node's resource has disappeared; otherwise the question is whether
// its resource is this data. A dependent node is stopped but not deleted here.
bool SoundPlex::ReleaseResource(const void* data) {
  const bool depends = data == nullptr ? ResourceGone()
                                       : resourceId_ != 0 && FindDTPData(static_cast<uint32_t>(resourceId_)) == data;
  if (depends) Stop(kSoundStopKill);
  return depends;
}

void SoundPlex::OnParameterChanged(const void*, bool) {}

SoundPlex* SoundPlex::Build(const SoundNodeRecord* record, const SoundParams* params,
                            const SoundProperties* props) const {
  DepthScope scope(depth_ + 1);
  return CreateSoundPlex(record, params, props, owner_);
}

// Deletes the node and returns the null that takes its place in the holder's pointer, as in
// UpdateChild. The node must not be touched afterwards.
SoundPlex* SoundPlex::Finish() {
  delete this;
  return nullptr;
}

SoundPlexSingleChild::~SoundPlexSingleChild() { delete child_; }

bool SoundPlexSingleChild::ReleaseResource(const void* data) {
  // The child is asked first and the node itself in any case, so both stop when both depend on the
  // data.
  bool released = child_ != nullptr && child_->ReleaseResource(data);
  if (SoundPlex::ReleaseResource(data)) released = true;
  return released;
}

void SoundPlexSingleChild::OnParameterChanged(const void* address, bool structural) {
  if (child_ != nullptr) child_->OnParameterChanged(address, structural);
}

void SoundPlexSingleChild::UpdateChild(float dt) {
  // Update returns what to hold from now on, possibly null, so the old pointer must be
  // overwritten.
  if (child_ != nullptr) child_ = child_->Update(dt);
}

SoundPlex* CreateSoundPlex(const SoundNodeRecord* record, const SoundParams* params, const SoundProperties* props,
                           SoundOwner* owner) {
  if (gFactoryNesting == 0) gBuildSteps = 0;
  // The step is counted last, so calls refused by the earlier limits use none of the budget.
  if (gBuildDepth >= kSoundGraphDepthLimit || gFactoryNesting >= kSoundGraphDepthLimit ||
      owner->nodeCount >= kSoundOwnerNodeLimit || ++gBuildSteps > kBuildStepLimit) {
    return nullptr;
  }
  NestingScope nesting;
  // References and indirections are followed in a loop, at most a walk's worth of them.
  for (uint32_t step = 0; record != nullptr && step < kSoundDataWalkLimit; ++step) {
    // Checked again on each hop, because a reference or indirection may lead to a record without
    // data.
    if (FactoryRefuses() || record->data.Get() == nullptr || owner->nodeCount >= kSoundOwnerNodeLimit) return nullptr;
    switch (record->kind) {
      case kSoundNodeReference: {
        uint32_t id;
        std::memcpy(&id, record->data.Get(), sizeof id);
        record = FindSoundRecord(id);
        if (record == nullptr) return nullptr;
        // Noted on the owner for each reference followed, even if no node comes of it in the end.
        owner->AddDependency(record->resourceId);
        continue;
      }
      case kSoundNodeIndirection:
        // The data is an array of pointers here, and the second one leads on to the next record.
        record = reinterpret_cast<const Ptr32<SoundNodeRecord>*>(record->data.Get())[1];
        continue;
      case kSoundNodeRandomList: {
        auto* block = BlockOf<SoundListBlock>(record);
        // Carries the shuffle entries already tried through this loop, so a failed one is not
        // picked again in the same build.
        uint32_t mask = 0;
        if (block->entries.Get() == nullptr) return nullptr;
        // Each pick counts as a step of the build: lists of lists try no more than it allows.
        for (uint32_t i = 0; i < block->count && owner->nodeCount < kSoundOwnerNodeLimit && gBuildSteps <= kBuildStepLimit;
             ++i, ++gBuildSteps) {
          if (SoundPlex* node = PickSoundListEntry(block, params, props, owner, &mask)) return node;
        }
        return nullptr;
      }
      default: {
        SoundPlex* node = Construct(record, params, props, owner);
        // A node that is already done after construction is dropped, so callers only get nodes
        // with something left to do.
        if (node != nullptr && node->State() == kSoundDone) {
          delete node;
          return nullptr;
        }
        return node;
      }
    }
  }
  // Reached when an indirection leads to null or the chain is longer than the walk limit.
  return nullptr;
}

bool SoundDataReferences(const SoundPlex* node, const SoundNodeRecord* record, const void* target) {
  // Without a record the target is ignored, and the answer is whether the node's own resource has
  // gone.
  if (record == nullptr) {
    return node != nullptr && node->ResourceId() != 0 && FindDTPData(static_cast<uint32_t>(node->ResourceId())) == nullptr;
  }
  uint32_t steps = kReferenceWalkSteps;
  return WalkReferences(record, target, &steps);
}

float RandomSpread(float base, float spread) {
  // No spread means no draw, which leaves the random sequence where it was.
  if (spread == 0.0f) return base;
  const float draw = static_cast<float>(StepRandomLcg()) / 32767.0f;
  // Base 1 and spread 0.25 give 0.75 for a draw of 0 and 1.25 for a draw of 32767. Results below 0
  // become 0.
  const float value = base + (draw * 2.0f - 1.0f) * spread;
  return value < 0.0f ? 0.0f : value;
}

uint32_t RandomListIndex(const SoundListBlock* block) {
  const uint32_t count = block->count;
  // Weights count only when there is one for each entry; otherwise all entries are equally likely.
  // Dividing by 32768 keeps a draw of 32767 below the count: with 4 entries it gives index 3.
  if (block->weightCount != count || count == 0 || block->weights.Get() == nullptr) {
    return static_cast<uint32_t>(static_cast<double>(StepRandomLcg()) / 32768.0 * count);
  }
  uint64_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += block->weights[i];
  if (sum == 0) return 0;
  // Weights 1 and 3 sum to 4: a draw of 16384 gives pick 2, which is past the first reach of 1 but
  // under the second of 4, so index 1.
  const auto pick = static_cast<uint64_t>(static_cast<double>(StepRandomLcg()) / 32768.0 * static_cast<double>(sum));
  uint64_t reach = 0;
  for (uint32_t i = 0; i < count; ++i) {
    reach += block->weights[i];
    if (pick < reach) return i;
  }
  return count - 1;
}

// Chooses an entry by the block's mode and builds it. The memory word lives in the data block, so
// everything that plays this list shares it: the last index for no-repeat, a bit per used entry
// for shuffle, the next index for in-order.
SoundPlex* PickSoundListEntry(SoundListBlock* block, const SoundParams* params, const SoundProperties* props,
                              SoundOwner* owner, uint32_t* buildMask) {
  const uint32_t count = block->count;
  if (count == 0 || block->entries.Get() == nullptr) return nullptr;
  if (count == 1) return CreateSoundPlex(block->entries[0], params, props, owner);
  constexpr int8_t kRandom = 0, kNoRepeat = 1, kShuffle = 2, kInOrder = 3;
  constexpr uint32_t kShuffleLimit = 32;
  // Shuffle keeps one bit per entry in a 32-bit word, so a longer list is switched to no-repeat in
  // the data itself.
  if (block->passCountOrMode == kShuffle && count > kShuffleLimit) block->passCountOrMode = kNoRepeat;
  uint32_t index = 0;
  switch (block->passCountOrMode) {
    case kRandom:
      index = RandomListIndex(block);
      break;
    case kNoRepeat:
      index = RandomListIndex(block);
      // A repeat moves on to the next entry, wrapping at the end: index 2 drawn twice running in a
      // list of 3 becomes 0.
      if (index == block->memory) index = index + 1 < count ? index + 1 : 0;
      block->memory = index;
      break;
    case kShuffle: {
      const uint32_t taken = block->memory | *buildMask;
      uint32_t candidates = 0;
      for (uint32_t j = 0; j < count; ++j) candidates += (taken & (1u << j)) == 0 ? 1 : 0;
      // Nothing is left to try, so the round is cleared for a later pick and this one gives null.
      if (candidates == 0) {
        block->memory = 0;
        return nullptr;
      }
      // Picks among the free entries by rank: with 4 entries, 0 and 2 taken and rank 1 drawn, the
      // loop passes 1 and stops at 3.
      auto nth = static_cast<uint32_t>(RandomIntLcg(0, static_cast<int32_t>(candidates) - 1));
      for (index = 0; index < count; ++index) {
        if ((taken & (1u << index)) == 0 && nth-- == 0) break;
      }
      const uint32_t bit = 1u << index;
      // The last free entry starts the new round with only its own bit set, so it cannot come up
      // twice in a row across rounds.
      block->memory = candidates == 1 ? bit : block->memory | bit;
      *buildMask |= bit;
      break;
    }
    case kInOrder:
      // A stored cursor past the entries (data edited or damaged) starts again at the first.
      index = block->memory < count ? block->memory : 0;
      // The cursor moves on before the build, so an entry that yields no node is still passed
      // over.
      block->memory = index + 1 < count ? index + 1 : 0;
      break;
    default:
      index = 0;
      break;
  }
  return CreateSoundPlex(block->entries[index], params, props, owner);
}

const SoundNodeRecord* FindSoundRecord(uint32_t resourceId) {
  const auto* data = static_cast<const SoundDefinition*>(FindDTPData(resourceId));
  if (data == nullptr) return nullptr;
  ResolveSection* section = GetResolveSection(kSoundResourceSection);
  // Data that can be found but has no users left counts as missing, so no new node is built from
  // it.
  if (section == nullptr || section->GetUseCountOrZero(static_cast<ResolveHandle>(resourceId)) <= 0) return nullptr;
  return &data->root;
}

uint32_t SoundResourceFirstWord(uint32_t resourceId) {
  const void* data = FindDTPData(resourceId);
  // A missing resource and a first word of 0 look the same to the caller.
  if (data == nullptr) return 0;
  uint32_t word;
  std::memcpy(&word, data, sizeof word);
  return word;
}

}  // namespace zyn
