/*
 * Implements nodes that hold child nodes and pass updates, stops, resource releases and data edits
 * down to them. The overlap builds its children in its constructor, while the sequence and the
 * switch build theirs later, from Update. Update must store the pointer a child answers, because
 * the child may have been replaced or may have deleted itself, and it ends in Finish once no child
 * is left. Stop deletes nothing: it passes the reason on and marks the node as ending, and later
 * updates drop the children as they finish. A null block_ means the resource data must not be read
 * any more; a kill or a vanished resource sets it.
 */
#include "engine/sound/plex/SoundPlexContainers.h"

#include <algorithm>

#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlexTimeIn.h"

namespace zyn {

namespace {

// Overlap durations.
constexpr float kOverlapNeverEnds = -2.0f;
// Both negative durations are matched exactly; other values count as seconds.
constexpr float kOverlapEndsWithLayers = -1.0f;
// Selector sources.
constexpr uint16_t kOwnerVariableSources = 4096;
// Both source limits are exclusive: 4095 still reads an owner variable, 4096 a global one, and
// 8192 neither.
constexpr uint16_t kGlobalVariableSources = 8192;

// Updates each node, drops the finished ones (closing the gaps); true when one is held.
bool UpdateAll(std::vector<SoundPlex*>& nodes, float dt) {
  bool held = false;
  // Compacts in place: kept never runs ahead of the node being read, so writing through it cannot
  // overwrite a pointer still to be visited. The order of the survivors is preserved, which the
  // switch relies on for its newest-first list.
  auto kept = nodes.begin();
  for (SoundPlex* node : nodes) {
    node = node->Update(dt);
    if (node == nullptr) continue;
    held = held || node->IsHeld();
    *kept++ = node;
  }
  nodes.erase(kept, nodes.end());
  return held;
}

void DeleteAll(std::vector<SoundPlex*>& nodes) {
  for (SoundPlex* node : nodes) delete node;
  nodes.clear();
}

bool ReleaseAll(const std::vector<SoundPlex*>& nodes, const void* data) {
  bool released = false;
  // The call stands left of the || so that a node is still asked after an earlier one has answered
  // true.
  for (SoundPlex* node : nodes) released = node->ReleaseResource(data) || released;
  return released;
}

void ForwardAll(const std::vector<SoundPlex*>& nodes, const void* address, bool structural) {
  for (SoundPlex* node : nodes) node->OnParameterChanged(address, structural);
}

}  // namespace

// Overlap -------------------------------------------------------------------------------------

SoundPlexOverlap::SoundPlexOverlap(const SoundOverlapBlock* block, const SoundParams* params,
                                   const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : SoundPlex(params, props, owner, resourceId), block_(block) {
  const uint32_t count = block->layers.Get() != nullptr ? block->count : 0;
  // Sized once: for the layers the owner's node budget can still hold.
  const uint32_t room = owner->nodeCount < kSoundOwnerNodeLimit ? kSoundOwnerNodeLimit - owner->nodeCount : 0;
  layers_.reserve(count < room ? count : room);
  // Once the owner's node budget is spent no further layer can be built: stop trying.
  for (uint32_t i = 0; i < count && owner->nodeCount < kSoundOwnerNodeLimit; ++i) {
    // Delays apply to the layers the delay array covers; the others start at once.
    float delay = 0.0f;
    // RandomSpread never answers below zero, so a delay is either positive, and wrapped in a
    // time-in node that gets the record, or zero, and built right here.
    if (block->delays.Get() != nullptr && i < block->delayCount) {
      delay = RandomSpread(block->delays[i].base, block->delays[i].spread);
    }
    const SoundNodeRecord* record = block->layers[i];
    SoundPlex* layer = nullptr;
    if (delay > 0.0f) {
      if (record != nullptr) layer = new SoundPlexTimeIn(delay, record, params, props, owner);
    } else {
      layer = Build(record, params, props);
    }
    if (layer != nullptr) layers_.push_back(layer);
  }
  // With no layer built the node is done at birth, and the timer is left unset.
  if (layers_.empty()) {
    SetState(kSoundDone);
    return;
  }
  SetState(kSoundStarted);
  timer_ = block->duration;
}

SoundPlexOverlap::~SoundPlexOverlap() { DeleteAll(layers_); }

SoundPlex* SoundPlexOverlap::Update(float dt) {
  SetHeld(UpdateAll(layers_, dt));
  // Running out of layers ends the overlap whatever its duration says, even -2 or a timer with
  // seconds left.
  if (layers_.empty()) return Finish();
  if (State() == kSoundStarted &&
      std::any_of(layers_.begin(), layers_.end(), [](SoundPlex* l) { return l->State() > kSoundStarted; })) {
    SetState(kSoundPlaying);
  }
  if (State() < kSoundEnding && block_ != nullptr) {
    const float duration = block_->duration;
    if (duration == kOverlapEndsWithLayers) {
      // The list cannot be empty here, so all_of cannot succeed for want of layers.
      if (std::all_of(layers_.begin(), layers_.end(), [](SoundPlex* l) { return l->State() >= kSoundEnding; })) {
        SetState(kSoundEnding);
      }
    } else if (duration != kOverlapNeverEnds && dt != kSoundProbeStep) {
      // The probe step is kept out because subtracting its dt of -1 would add a second. With a
      // duration of 2 and a dt of 0.5 the fourth update reaches 0 and sets the ending state. That
      // state alone does not stop the layers; the node lives on until they finish.
      timer_ -= dt;
      if (timer_ <= 0.0f) SetState(kSoundEnding);
    }
  }
  return this;
}

bool SoundPlexOverlap::ReleaseResource(const void* data) {
  const bool released = ReleaseAll(layers_, data);
  return SoundPlex::ReleaseResource(data) || released;
}

void SoundPlexOverlap::OnParameterChanged(const void* address, bool structural) {
  // A structural edit of this node's own block kills it, as its layers were built from the old
  // entries.
  if (structural && address == block_) {
    Stop(kSoundStopKill);
  } else {
    ForwardAll(layers_, address, structural);
  }
}

void SoundPlexOverlap::Stop(int32_t reason) {
  if (block_ == nullptr) return;
  if (ResourceGone()) {
    block_ = nullptr;
    reason = kSoundStopKill;
  } else if (reason == kSoundStopNormal) {
    // An ordinary stop is replaced by the reason the data asks for, so the checks below apply to
    // that reason as well.
    reason = block_->stopReason;
  }
  if (reason > kSoundStopKill || reason < 0) return;
  // Reason 0 only cancels an overlap that is not playing yet. Reason 2 is turned into 0 after this
  // check, so it passes in any state and leaves the layers to apply their own rule for 0.
  if (reason == 0 && State() != kSoundStarted) return;
  if (reason == 2) reason = 0;
  for (SoundPlex* layer : layers_) layer->Stop(reason);
  SetState(kSoundEnding);
  if (reason == kSoundStopKill) block_ = nullptr;
}

// Sequence ------------------------------------------------------------------------------------

SoundPlexSequence::SoundPlexSequence(const SoundListBlock* block, const SoundParams* params,
                                     const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : SoundPlex(params, props, owner, resourceId), block_(block) {
  if (block->count == 0 || block->entries.Get() == nullptr) {
    SetState(kSoundDone);
    return;
  }
  SetState(kSoundStarted);
  passLimit_ = static_cast<uint8_t>(block->passCountOrMode);
}

SoundPlexSequence::~SoundPlexSequence() {
  // An entry is either current or a tail, never both, since Update clears current_ when it moves
  // the pointer; nothing is deleted twice.
  delete current_;
  DeleteAll(tails_);
}

SoundPlex* SoundPlexSequence::Update(float dt) {
  bool held = UpdateAll(tails_, dt);
  uint32_t started = 0;
  // One update can pass through several entries: a freshly built one is updated on the next turn
  // of the loop, and if it finishes at once the following entry starts in the same frame.
  while (position_ != kFinished) {
    if (current_ != nullptr) {
      current_ = current_->Update(dt);
      if (current_ != nullptr) {
        held = held || current_->IsHeld();
        if (State() == kSoundStarted && current_->State() > kSoundStarted) SetState(kSoundPlaying);
        if (current_->State() < kSoundEnding) break;
        // An ending entry stays current until it has finished, unless the next may overlap it.
        if (block_ == nullptr || block_->overlapNext != 1) break;
        tails_.push_back(current_);
        current_ = nullptr;
      }
    }
    if (dt == kSoundProbeStep) break;
    const uint32_t count = block_ != nullptr ? block_->count : 0;
    // Limiting starts to count per update ends the loop even when a sequence without a pass limit
    // has entries that build nothing. It also catches a count of 0 before the division below.
    if (block_ == nullptr || State() >= kSoundEnding || started >= count) {
      position_ = kFinished;
      break;
    }
    ++position_;
    // The position keeps counting across passes. With 3 entries and a limit of 2, positions 0 to 5
    // play, and position 6 gives 6 / 3 = 2, which finishes the sequence.
    if (passLimit_ != 0 && static_cast<uint64_t>(position_) / count >= passLimit_) {
      position_ = kFinished;
      break;
    }
    current_ = Build(block_->entries[static_cast<uint32_t>(position_ % count)], params_, props_);
    ++started;
  }
  SetHeld(held);
  if (current_ != nullptr) return this;
  if (!tails_.empty()) {
    SetState(kSoundEnding);
    return this;
  }
  return Finish();
}

bool SoundPlexSequence::ReleaseResource(const void* data) {
  bool released = ReleaseAll(tails_, data);
  if (current_ != nullptr) released = current_->ReleaseResource(data) || released;
  // Entries not yet started count too: if the graph of any entry reaches the data, the whole
  // sequence is killed, so it cannot build from that data later.
  if (data != nullptr && block_ != nullptr) {
    for (uint32_t i = 0; i < block_->count; ++i) {
      if (SoundDataReferences(this, block_->entries[i], data)) {
        Stop(kSoundStopKill);
        return true;
      }
    }
  }
  return SoundPlex::ReleaseResource(data) || released;
}

void SoundPlexSequence::OnParameterChanged(const void* address, bool structural) {
  if (structural && address == block_) {
    Stop(kSoundStopKill);
    return;
  }
  ForwardAll(tails_, address, structural);
  if (current_ != nullptr) current_->OnParameterChanged(address, structural);
}

void SoundPlexSequence::Stop(int32_t reason) {
  if (ResourceGone()) {
    block_ = nullptr;
    reason = kSoundStopKill;
  }
  switch (reason) {
    case 0:
      if (State() != kSoundStarted) return;
      if (current_ != nullptr) current_->Stop(0);
      break;
    case 1:
      if (block_ != nullptr && block_->count != 0 && position_ >= 0) {
        passLimit_ = static_cast<uint32_t>(position_ / block_->count + 1);
      }
      break;
    // No child is told: the current entry plays out, and the ending state keeps Update from
    // starting another.
    case 2:
      break;
    case 3:
    case 4:
    case 5:
    case 6:
      for (SoundPlex* tail : tails_) tail->Stop(reason);
      if (current_ != nullptr) current_->Stop(reason);
      if (reason == kSoundStopKill) block_ = nullptr;
      break;
    default:
      break;
  }
  SetState(kSoundEnding);
}

// Selector and material list ------------------------------------------------------------------

SoundPlexSwitch::SoundPlexSwitch(const void* block, const SoundParams* params, const SoundProperties* props,
                                 SoundOwner* owner, int32_t resourceId)
    : SoundPlex(params, props, owner, resourceId), block_(block) {
  SetState(kSoundStarted);
}

SoundPlexSwitch::~SoundPlexSwitch() { DeleteAll(children_); }

SoundPlex* SoundPlexSwitch::Update(float dt) {
  const int32_t value = block_ != nullptr ? ReadValue(current_) : current_;
  // State here is the one copied from the front child in the last update, so once that child is
  // ending a new value is ignored.
  if (State() < kSoundEnding && value != current_ && dt != kSoundProbeStep) {
    current_ = value;
    // Going from value 1 to 2 to 3, the child for 1 gets an ordinary stop at the first change and
    // is killed at the second if it is still fading.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Stop(i == 0 ? kSoundStopNormal : kSoundStopKill);
    if (const SoundNodeRecord* record = block_ != nullptr ? Find(value) : nullptr) {
      if (AddsDependencies()) owner_->AddDependency(record->resourceId);
      if (SoundPlex* child = Build(record, params_, props_)) children_.insert(children_.begin(), child);
    }
  }
  UpdateAll(children_, dt);
  if (children_.empty()) return Finish();
  // Copies the held bit along with the state, so the switch looks to its parent just like its
  // newest child.
  status_ = children_.front()->Status();
  return this;
}

bool SoundPlexSwitch::ReleaseResource(const void* data) {
  if (SoundPlex::ReleaseResource(data)) return true;
  return ReleaseAll(children_, data);
}

void SoundPlexSwitch::OnParameterChanged(const void* address, bool structural) {
  ForwardAll(children_, address, structural);
}

void SoundPlexSwitch::Stop(int32_t reason) {
  // Without its block the switch keeps its last value in Update and so builds nothing new.
  if (ResourceGone()) block_ = nullptr;
  for (SoundPlex* child : children_) child->Stop(reason);
  SetState(kSoundEnding);
  if (reason == kSoundStopKill) block_ = nullptr;
}

int32_t SoundPlexSelector::ReadValue(int32_t current) {
  const auto* block = static_cast<const SoundSelectorBlock*>(block_);
  if (block->source < kOwnerVariableSources) return owner_->IntVariable(block->symbol);
  if (block->source < kGlobalVariableSources) return GetSoundIntVariable(block->symbol);
  // Answering the current value means no change is seen, so such a selector never builds a child.
  return current;
}

const SoundNodeRecord* SoundPlexSelector::Find(int32_t value) const {
  return FindEntry(value, static_cast<const SoundSelectorBlock*>(block_));
}

const SoundNodeRecord* SoundPlexSelector::FindEntry(int32_t value, const SoundSelectorBlock* block) {
  const uint32_t count = block->count;
  const SoundSelectorEntry* entries = block->Entries();
  // Decided before the loop, which overwrites value. With keys 5 and 7 and a non-zero symbol, a
  // value of 0 falls back to the first entry, while 9 is retried as 0 and then finds nothing.
  const uint32_t fallback = value == 0 && block->symbol != 0 ? 0 : count;
  // A value without a matching key chains through resources' first words: a bounded walk.
  for (uint32_t step = 0; step < kSoundDataWalkLimit; ++step) {
    for (uint32_t i = 0; i < count; ++i) {
      if (entries[i].key == static_cast<uint32_t>(value)) return FindSoundRecord(entries[i].resourceId);
    }
    if (value == 0) return fallback < count ? FindSoundRecord(entries[fallback].resourceId) : nullptr;
    value = block->symbol != 0 ? 0 : static_cast<int32_t>(SoundResourceFirstWord(static_cast<uint32_t>(value)));
  }
  return nullptr;
}

int32_t SoundPlexMaterialList::ReadValue(int32_t) { return owner_->IntVariable(0); }

const SoundNodeRecord* SoundPlexMaterialList::Find(int32_t value) const {
  return FindEntry(static_cast<const SoundMaterialBlock*>(block_), value);
}

const SoundNodeRecord* SoundPlexMaterialList::FindEntry(const SoundMaterialBlock* block, int32_t material) {
  const SoundMaterialEntry* entries = block->Entries();
  // Parent materials come from data: a walk that stops after its bound, so a cycle ends.
  for (uint32_t step = 0; step < kSoundDataWalkLimit; ++step) {
    for (uint32_t i = 0; i < block->count; ++i) {
      // The first match decides, even if its resource is not loaded and the answer is null;
      // parents are not tried then.
      if (entries[i].material == static_cast<uint32_t>(material)) return FindSoundRecord(entries[i].resourceId);
    }
    // Tested after the entries, so an entry with material 0 serves as the default for chains that
    // end in 0. With entries for 10 and 30, material 20 whose first word is 10 picks the entry for
    // 10 on the second step.
    if (material == 0) return nullptr;
    material = static_cast<int32_t>(SoundResourceFirstWord(static_cast<uint32_t>(material)));
  }
  return nullptr;
}

}  // namespace zyn
