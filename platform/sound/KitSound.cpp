/*
 * Carries out the calls a program or codec makes on a sound and on a channel group. Sound setters
 * go through SoundHold, which takes the kit's lock except on the stream thread. Groups form a tree
 * that is mirrored in the mix graph: a child's head_ feeds its parent's mixer_, so parent_,
 * children_ and that connection have to change together, which AddGroup and Detach see to. A group
 * keeps no list of its channels; they are found by scanning the kit's channel table under the
 * lock.
 */
#include <cstring>
#include <mutex>

#include "platform/sound/KitObjects.h"
#include "platform/sound/SoundKit.h"

namespace zyn {

using Hold = std::lock_guard<std::recursive_mutex>;

namespace {
// A sound's setters as its codec calls them: the stream thread opens sounds nobody else
// sees yet and never takes the kit's lock (the mixer would wait on its file reads).
class SoundHold {
 public:
  explicit SoundHold(SoundKit* kit) : lock_(kit->Lock(), std::defer_lock) {
    // Waiting here on the stream thread could also hang: Release holds the kit's lock while
    // CloseStream waits for that thread to finish with the sound.
    if (!kit->OnStreamThread()) lock_.lock();
  }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
};
}  // namespace

// A sound owns its sub-sounds and its pool blocks. pointed_ is left alone because it is the
// caller's memory, and codecs and files must already have been closed by CloseStream.
KitSound::~KitSound() {
  for (uint32_t i = 0; i < subSounds_.Count(); ++i) KitDelete(kit_->Pool(), subSounds_[i]);
  kit_->Pool().Free(pcm_);
  kit_->Pool().Free(ring_);
  kit_->Pool().Free(wraps_);  // plain atomics: nothing to destroy
}

KitResult KitSound::GetOpenState(int32_t* state) const {
  // The stream thread writes the result before it moves the state off loading (release).
  *state = openState_.load(std::memory_order_acquire);
  // While loading, openResult_ may be in the middle of being written, so it is not read and the
  // call itself counts as a success. Afterwards a failed open shows both in the state and in the
  // return value.
  return *state == kKitOpenLoading ? kKitOk : openResult_;
}

KitResult KitSound::GetSubSound(int32_t index, KitSound** sub) {
  SoundHold hold(kit_);
  *sub = nullptr;
  if (index < 0 || static_cast<uint32_t>(index) >= subSounds_.Count()) return kKitErrInvalidParam;
  *sub = subSounds_[index];
  return kKitOk;
}

KitResult KitSound::GetNumSubSounds(int32_t* count) const {
  *count = static_cast<int32_t>(subSounds_.Count());
  return kKitOk;
}

KitResult KitSound::SetLoopPoints(uint32_t start, uint32_t end) {
  SoundHold hold(kit_);
  // The end is inclusive: a sound of 1000 frames accepts 999 but not 1000. A length of 0 means
  // there is nothing to check the end against yet.
  if (start > end || (lengthPcm_ != 0 && end >= lengthPcm_)) return kKitErrInvalidParam;
  // The two stores are separate, so the stream thread may see a new start with an old end;
  // FillStream therefore loops only when start <= end.
  loopStart_.store(start, std::memory_order_relaxed);
  loopEnd_.store(end, std::memory_order_relaxed);
  return kKitOk;
}

KitResult KitSound::GetLoopPoints(uint32_t* start, uint32_t* end) const {
  *start = loopStart_.load(std::memory_order_relaxed);
  *end = loopEnd_.load(std::memory_order_relaxed);
  return kKitOk;
}

// For a stream this is also the running counter: LoopStream lowers it at each loop, so 2 gives two
// jumps back and then play to the end. Zero means no looping, and a negative count is not lowered,
// so it loops without end. The stream code reads the count of the first sub-sound, not of its
// parent.
KitResult KitSound::SetLoopCount(int32_t count) {
  SoundHold hold(kit_);
  loopCount_.store(count, std::memory_order_relaxed);
  return kKitOk;
}

KitResult KitSound::GetLoopCount(int32_t* count) const {
  *count = loopCount_.load(std::memory_order_relaxed);
  return kKitOk;
}

KitResult KitSound::Set3DMinMaxDistance(float minDistance, float maxDistance) {
  SoundHold hold(kit_);
  if (minDistance < 0.0f || maxDistance < minDistance) return kKitErrInvalidParam;
  minDistance_ = minDistance;
  maxDistance_ = maxDistance;
  return kKitOk;
}

KitResult KitSound::Get3DMinMaxDistance(float* minDistance, float* maxDistance) const {
  *minDistance = minDistance_;
  *maxDistance = maxDistance_;
  return kKitOk;
}

KitResult KitSound::GetDefaults(KitSoundDefaults* defaults) const {
  *defaults = defaults_;
  return kKitOk;
}

KitResult KitSound::SetDefaults(const KitSoundDefaults& defaults) {
  SoundHold hold(kit_);
  defaults_ = defaults;
  return kKitOk;
}

KitResult KitSound::GetFormat(KitFormat* format, int32_t* channels, int32_t* bits) const {
  if (format != nullptr) *format = format_;
  if (channels != nullptr) *channels = channels_;
  // Describes the source format, which may differ from the 16-bit samples the kit converts to.
  if (bits != nullptr) *bits = static_cast<int32_t>(KitFormatBytes(format_) * 8);
  return kKitOk;
}

// Any unit other than kKitTimePcm gives the size in bytes as 16-bit samples, whatever format_ is:
// 1000 stereo frames give 4000.
KitResult KitSound::GetLength(uint32_t* length, uint32_t timeUnit) const {
  *length = timeUnit == kKitTimePcm ? lengthPcm_ : lengthPcm_ * channels_ * 2;
  return kKitOk;
}

KitResult KitSound::GetMode(uint32_t* mode) const {
  *mode = mode_;
  return kKitOk;
}

KitResult KitSound::AddSyncPoint(uint32_t offset, const char* name) {
  SoundHold hold(kit_);
  KitSyncPoint point{offset, {}};
  // The name starts zeroed and its last byte is not written, so a longer name is cut but still
  // terminated.
  if (name != nullptr) strncpy(point.name, name, sizeof(point.name) - 1);
  return syncPoints_.Push(kit_->Pool(), point) ? kKitOk : kKitErrMemory;
}

KitResult KitSound::GetNumSyncPoints(int32_t* count) const {
  *count = static_cast<int32_t>(syncPoints_.Count());
  return kKitOk;
}

KitResult KitSound::GetSyncPoint(int32_t index, KitSyncPoint* point) const {
  if (index < 0 || static_cast<uint32_t>(index) >= syncPoints_.Count()) return kKitErrInvalidParam;
  *point = syncPoints_[index];
  return kKitOk;
}

KitResult KitSound::GetUserData(void** data) const {
  *data = userData_;
  return kKitOk;
}

KitResult KitSound::Release() {
  SoundKit* kit = kit_;
  Hold hold(kit->Lock());
  if (parent_ != nullptr) return kKitErrInvalidParam;  // sub-sounds go with their parent
  // Deletes this object, so no member may be used after it. The lock belongs to the kit and is
  // still there to be released.
  kit->ReleaseSoundLocked(this);
  return kKitOk;
}

// Channel groups ----------------------------------------------------------------------------

KitChannelGroup::KitChannelGroup(SoundKit* kit, const char* name) : kit_(kit) {
  if (name != nullptr) strncpy(name_, name, sizeof(name_) - 1);
}

KitChannelGroup::~KitChannelGroup() {
  KitDelete(kit_->Pool(), head_);
  KitDelete(kit_->Pool(), mixer_);
}

KitResult KitChannelGroup::AddGroup(KitChannelGroup* child) {
  Hold hold(kit_->Lock());
  if (child == nullptr || child == this) return kKitErrInvalidParam;
  // With A holding B and B holding C, adding A to C walks up through B, meets A and is refused.
  for (KitChannelGroup* up = parent_; up != nullptr; up = up->parent_) {
    if (up == child) return kKitErrInvalidParam;  // no loops
  }
  // A group has one parent at a time. Leaving the old one first also keeps a group that is added
  // here twice from being listed and mixed twice.
  child->Detach();
  if (!children_.Push(kit_->Pool(), child)) return kKitErrMemory;
  if (mixer_->Connect(child->head_, 1.0f) == nullptr) {
    // Takes the entry back out, so that children_ lists only groups that are connected.
    children_.Remove(child);
    return kKitErrMemory;
  }
  child->parent_ = this;
  return kKitOk;
}

// Takes no lock itself: the callers hold the kit's. A group without a parent is left as it is.
void KitChannelGroup::Detach() {
  if (parent_ == nullptr) return;
  parent_->mixer_->DisconnectFrom(head_);
  parent_->children_.Remove(this);
  parent_ = nullptr;
}

KitResult KitChannelGroup::GetDspHead(KitDsp** head) const {
  *head = head_;
  return kKitOk;
}

// The newest unit sits next to the head: after adding A and then B, the sound passes through A
// before B.
KitResult KitChannelGroup::AddDsp(KitDsp* unit, KitDspConnection** connection) {
  Hold hold(kit_->Lock());
  if (unit == nullptr) return kKitErrInvalidParam;
  kit_->Record("ChannelGroup::addDSP", unit->type_);
  // head -> unit -> what the head summed before.
  KitDsp* below = head_->inputs_.Count() != 0 ? head_->inputs_[0]->input : nullptr;
  if (below != nullptr) head_->DisconnectFrom(below);
  KitDspConnection* made = head_->Connect(unit, 1.0f);
  if (below != nullptr) unit->Connect(below, 1.0f);
  unit->active_ = true;
  if (connection != nullptr) *connection = made;
  return made != nullptr ? kKitOk : kKitErrMemory;
}

KitResult KitChannelGroup::SetPaused(bool paused) {
  Hold hold(kit_->Lock());
  kit_->Record("ChannelGroup::setPaused", paused ? 1 : 0);
  paused_ = paused;
  return kKitOk;
}

KitResult KitChannelGroup::GetPaused(bool* paused) const {
  *paused = paused_;
  return kKitOk;
}

KitResult KitChannelGroup::SetVolume(float volume) {
  Hold hold(kit_->Lock());
  volume_ = volume;
  return kKitOk;
}

KitResult KitChannelGroup::GetVolume(float* volume) const {
  *volume = volume_;
  return kKitOk;
}

// Counts only channels placed directly in this group, not those of its child groups.
KitResult KitChannelGroup::GetNumChannels(int32_t* count) const {
  Hold hold(kit_->Lock());
  *count = 0;
  for (int32_t i = 0; i < kit_->maxChannels_; ++i) {
    if (kit_->channels_[i].inUse && kit_->channels_[i].group == this) ++*count;
  }
  return kKitOk;
}

KitResult KitChannelGroup::GetChannel(int32_t index, KitChannel* channel) const {
  Hold hold(kit_->Lock());
  for (int32_t i = 0; i < kit_->maxChannels_; ++i) {
    const auto& state = kit_->channels_[i];
    if (!state.inUse || state.group != this) continue;
    // The index counts down over this group's channels only: with channels in slots 2 and 5, index
    // 1 skips slot 2 and picks 5. A negative index does not reach 0 and ends as an invalid
    // parameter. The handle holds the slot in its low 16 bits and the generation above them, so
    // slot 5 of generation 3 is 196613.
    if (index-- == 0) {
      *channel = KitChannel(static_cast<uint32_t>(i) | static_cast<uint32_t>(state.generation) << 16);
      return kKitOk;
    }
  }
  return kKitErrInvalidParam;
}

KitResult KitChannelGroup::GetNumGroups(int32_t* count) const {
  *count = static_cast<int32_t>(children_.Count());
  return kKitOk;
}

KitResult KitChannelGroup::GetGroup(int32_t index, KitChannelGroup** group) const {
  Hold hold(kit_->Lock());
  if (index < 0 || static_cast<uint32_t>(index) >= children_.Count()) return kKitErrInvalidParam;
  *group = children_[index];
  return kKitOk;
}

KitResult KitChannelGroup::GetParentGroup(KitChannelGroup** group) const {
  *group = parent_;
  return kKitOk;
}

KitResult KitChannelGroup::GetName(char* name, int32_t length) const {
  if (length <= 0) return kKitErrInvalidParam;
  strncpy(name, name_, static_cast<size_t>(length) - 1);
  // strncpy writes no terminator when the name fills the space. A length of 8 gives at most 7
  // characters, and a cut name is not reported.
  name[length - 1] = '\0';
  return kKitOk;
}

KitResult KitChannelGroup::Release() {
  SoundKit* kit = kit_;
  Hold hold(kit->Lock());
  // The master group must stay, since channels of released groups move to it.
  if (this == kit->master_) return kKitErrInvalidParam;
  for (int32_t i = 0; i < kit->maxChannels_; ++i) {
    if (kit->channels_[i].inUse && kit->channels_[i].group == this) {
      kit->DetachChannelFromGroup(static_cast<uint32_t>(i));
      kit->AttachChannelToGroup(static_cast<uint32_t>(i), kit->master_);
    }
  }
  while (children_.Count() != 0) children_[0]->Detach();
  // Without this the parent would keep a pointer to a deleted group, and its mixer a connection to
  // the deleted head.
  Detach();
  KitDelete(kit->Pool(), this);
  return kKitOk;
}

}  // namespace zyn
