// The copy on write of model instances: own storage on first write, frame snapshots while
// the device threads may still read what an instance held when it was last drawn.

#include <cstring>
#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/models/CommonRenderModelInstance.h"

namespace zyn {

// Snapshots can be needed outside a frame too, when a setter runs between frames; they then come
// from the device's separate arena.
LinearArena& CommonRenderModelInstance::CommitArena() const {
  return device_->IsInFrame() ? *device_->GetFrameArena() : device_->GetOutsideFrameArena();
}

void* CommonRenderModelInstance::TakeSnapshotBytes(uint32_t size) const { return TakeArenaBytes(CommitArena(), size); }

// Own words come from the game heap and must go back through FreeOverride; snapshot words come
// from the arena, and the result is null when it has no room.
uint32_t* CommonRenderModelInstance::NewOverride(bool own) {
  constexpr uint32_t bytes = sizeof(uint32_t) * GroupTextureSet::kOverrideWordCount;
  void* room = own ? GameHeap().Alloc(bytes, kMemMisc) : TakeSnapshotBytes(bytes);
  if (room == nullptr) return nullptr;
  std::memcpy(room, kOverridePlaceholder, bytes);
  return static_cast<uint32_t*>(room);
}

// Snapshot words belong to the arena, so they are left alone here.
void CommonRenderModelInstance::FreeOverride(uint32_t* words, bool own) {
  if (own && words != nullptr) GameHeap().Free(words);
}

// Copies the model's default states on the first call; later calls return at the flag. The flag
// also tells FreeStorage that the array is the instance's to free.
void CommonRenderModelInstance::MakeGroupStatesWritable() {
  if ((flags_ & kOwnsGroupStates) != 0 || groupCount_ == 0) return;
  auto* states = static_cast<GroupState*>(GameHeap().Alloc(sizeof(GroupState) * groupCount_, kMemMisc));
  std::memcpy(states, model_->GetDefaultGroupStates(), sizeof(GroupState) * groupCount_);
  groupStates_ = states;
  flags_ |= kOwnsGroupStates;
}

void CommonRenderModelInstance::MakeWritable(uint32_t which) {
  if (which == kParamBlock && ownParams_ == nullptr) {
    auto* block = static_cast<ModelParamBlock*>(device_->AllocPersistent(sizeof(ModelParamBlock)));
    // Zeroing leaves matrix null, which SetMatrixPointer and FreeStorage take to mean that no
    // matrix is held.
    std::memset(block, 0, sizeof(ModelParamBlock));
    block->opacity = 1.0f;
    block->paramB = 0.0f;
    block->paramA = 1.0f;
    ownParams_ = params_ = block;
    flags_ &= ~kDrawnRecently;
  } else if (which == kGroupRecords && ownGroupRecords_ == nullptr && groupCount_ != 0) {
    void* room = GameHeap().AllocAligned(kArenaStep, sizeof(GroupRecord) * groupCount_, kMemMisc);
    auto* records = static_cast<GroupRecord*>(room);
    for (uint32_t group = 0; group < groupCount_; ++group) {
      new (&records[group]) GroupRecord(groupRecords_[group]);
      // Overrides are the instance's own from here on.
      uint32_t* shared = records[group].textures.materialOverride;
      // The record copy brings the source's pointer along. It is replaced by a heap copy because
      // FreeStorage frees each own record's override, which must not be the model's words.
      records[group].textures.materialOverride = nullptr;
      if (shared != nullptr) {
        records[group].textures.materialOverride = NewOverride(true);
        std::memcpy(records[group].textures.materialOverride, shared,
                    sizeof(uint32_t) * GroupTextureSet::kOverrideWordCount);
      }
    }
    ownGroupRecords_ = groupRecords_ = records;
    flags_ &= ~kDrawnRecently;
  }
  // With two frames in flight, an instance drawn in frame 10 is snapshotted by a write in frame 10
  // or 11, while a write in frame 12 goes straight to the current data.
  if ((flags_ & kDrawnRecently) != 0 && device_->GetFrameIndex() < lastDrawFrame_ + kFramesInFlight) {
    CommitForFrame(false);
  }
}

// Sets the matrix of the current block, so params_ must not be null. Memory follows the block:
// persistent for the own block, arena for a snapshot, and only the persistent one is freed. An
// existing matrix is overwritten in place.
void CommonRenderModelInstance::SetMatrixPointer(const Matrix* matrix) {
  const bool own = params_ == ownParams_;
  if (matrix == nullptr) {
    if (own && params_->matrix != nullptr) device_->FreePersistent(params_->matrix);
    params_->matrix = nullptr;
    return;
  }
  if (params_->matrix == nullptr) {
    void* room = own ? device_->AllocPersistent(sizeof(Matrix)) : TakeSnapshotBytes(sizeof(Matrix));
    if (room == nullptr) return;
    params_->matrix = static_cast<Matrix*>(room);
  }
  *params_->matrix = *matrix;
}

void CommonRenderModelInstance::CommitParams(bool keep) {
  if (ownParams_ == nullptr) return;
  ModelParamBlock* target = ownParams_;
  if (!keep) {
    target = static_cast<ModelParamBlock*>(TakeSnapshotBytes(sizeof(ModelParamBlock)));
    if (target == nullptr) {
      ++snapshotsRefused_;
      return;
    }
    // Null makes SetMatrixPointer take new room, so the snapshot never writes through a stale
    // pointer.
    target->matrix = nullptr;
  }
  if (target == params_) return;
  ModelParamBlock* previous = params_;
  // The block copy would overwrite the target's matrix pointer with the source's, leaving two
  // blocks on one matrix; it is saved here and put back after the copy.
  Matrix* targetMatrix = target->matrix;
  *target = *previous;
  target->matrix = targetMatrix;
  params_ = target;
  // Must come after params_ moves to the target, because SetMatrixPointer writes to params_ and
  // judges ownership by it. A null source matrix frees the one the own block held.
  SetMatrixPointer(previous->matrix);
}

void CommonRenderModelInstance::CommitGroupRecords(bool keep) {
  if (ownGroupRecords_ == nullptr) return;
  GroupRecord* target = ownGroupRecords_;
  if (!keep) {
    target = static_cast<GroupRecord*>(TakeSnapshotBytes(sizeof(GroupRecord) * groupCount_));
    if (target == nullptr) {
      ++snapshotsRefused_;
      return;
    }
    for (uint32_t group = 0; group < groupCount_; ++group) {
      // Arena memory is raw, so each record is constructed before the assignments below use it.
      new (&target[group]) GroupRecord{};
      target[group].Init();
    }
  }
  if (target == groupRecords_) return;
  const GroupRecord* source = groupRecords_;
  for (uint32_t group = 0; group < groupCount_; ++group) {
    // As with the matrix, each record keeps its own override words: the pointer survives the
    // record copy and only the words are copied.
    uint32_t* kept = target[group].textures.materialOverride;
    target[group] = source[group];
    target[group].textures.materialOverride = kept;
    const uint32_t* words = source[group].textures.materialOverride;
    if (words == nullptr) {
      // Heap words are freed only on the way back to own storage; in a snapshot kept is still null
      // here.
      FreeOverride(kept, keep);
      target[group].textures.materialOverride = nullptr;
      continue;
    }
    if (kept == nullptr) kept = target[group].textures.materialOverride = NewOverride(keep);
    if (kept != nullptr) std::memcpy(kept, words, sizeof(uint32_t) * GroupTextureSet::kOverrideWordCount);
  }
  groupRecords_ = target;
}

// Moves both the parameters and the records, whichever of them is about to be written. Clearing
// kDrawnRecently lets further writes before the next draw change the same snapshot instead of
// taking another.
void CommonRenderModelInstance::CommitForFrame(bool keep) {
  CommitParams(keep);
  CommitGroupRecords(keep);
  if (!keep && (flags_ & kPending) == 0) {
    device_->QueuePendingModelInstance(this);
    flags_ |= kPending;
  }
  flags_ &= ~kDrawnRecently;
}

void CommonRenderModelInstance::CommitPending(bool forced) {
  // Cleared first so that CommitForFrame can queue the instance again when it is too early to
  // return. Drawn in frame 10 with two frames in flight, it is snapshotted anew in frame 11 and
  // goes back to own storage in frame 12.
  flags_ &= ~kPending;
  CommitForFrame(forced || device_->GetFrameIndex() >= lastDrawFrame_ + kFramesInFlight);
}

// Inner allocations go before the blocks that point to them. Snapshots are not freed, being arena
// memory; the current pointers simply stop referring to them.
void CommonRenderModelInstance::FreeStorage() {
  if (ownParams_ != nullptr) {
    if (ownParams_->matrix != nullptr) device_->FreePersistent(ownParams_->matrix);
    device_->FreePersistent(ownParams_);
    ownParams_ = params_ = nullptr;
  }
  if (ownGroupRecords_ != nullptr) {
    for (uint32_t group = 0; group < groupCount_; ++group) FreeOverride(ownGroupRecords_[group].textures.materialOverride, true);
    GameHeap().Free(ownGroupRecords_);
    ownGroupRecords_ = nullptr;
    groupRecords_ = model_->GetDefaultGroupRecords();
  }
  if ((flags_ & kOwnsGroupStates) != 0) {
    GameHeap().Free(groupStates_);
    // Back on the model's states with the flag cleared, a later MakeGroupStatesWritable makes a
    // new copy.
    groupStates_ = model_->GetDefaultGroupStates();
    flags_ &= ~kOwnsGroupStates;
  }
}

}  // namespace zyn
