/*
 * Starts sounds, steps them each frame and drops them when they end. StartSound builds an owner
 * with its node graph, adds it to the manager's list and points the caller's weak handle at it.
 * UpdateSoundOwners then replaces every root with what its Update returns, and a null root marks
 * the owner for EraseFinishedOwners, which gives up the list's reference. A new owner is frozen,
 * so its graph is stepped by 0 until bit 0 of its flags is cleared. Stop calls only reach the
 * graphs; removal from the list is left to the update and the resource probe.
 */
#include "engine/sound/SoundOwner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/memory/MemorySystem.h"
#include "engine/padshock/PadShock.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/plex/SoundPlex.h"
#include "engine/sound/plex/SoundPlexTimeIn.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/sound/voice/SoundVoice.h"

namespace zyn {

namespace {

// The map is built on the first call, so the order in which static objects of different files are
// constructed does not matter.
std::map<uint16_t, float>& GlobalFloats() {
  static std::map<uint16_t, float> variables;
  return variables;
}

std::map<uint16_t, int32_t>& GlobalInts() {
  static std::map<uint16_t, int32_t> variables;
  return variables;
}

// Symbols that differ only above bit 15 share one slot: 0x12345 and 0x2345 both give key 0x2345.
uint16_t SymbolKey(uint32_t symbol) { return static_cast<uint16_t>(symbol); }

// Drops the owners whose graphs have ended (their list reference with them).
void EraseFinishedOwners(SoundManager& manager) {
  // Compacts in place and keeps the order: from A, B (ended), C the list becomes A, C and the
  // leftover tail is erased. A released owner's pointer is overwritten or erased without being
  // read again.
  auto& owners = manager.owners;
  auto kept = owners.begin();
  for (SoundOwner* owner : owners) {
    if (owner->root != nullptr) {
      *kept++ = owner;
    } else {
      owner->Release();
    }
  }
  owners.erase(kept, owners.end());
}

// StartSound, then the frozen bit as the caller wants it; an owner that is already gone
// leaves the handle empty.
void StartAndSet(SoundHandle* handle, const SoundDefinition* data, float delay, bool unfreeze, bool freezeAfter) {
  StartSound(handle, data, delay);
  SoundOwner* owner = handle->Get();
  if (owner == nullptr) return;
  if (unfreeze) owner->Unfreeze();
  // Bit 8 leaves the present frozen bit alone. If the caller later unfreezes the owner, it runs
  // for one update and UpdateSoundOwners freezes it again.
  if (freezeAfter) owner->params.flags |= kSoundOwnerFreezeAfterUpdate;
}

}  // namespace

SoundOwner::SoundOwner() : props(UnsetSoundProperties()) {
  group.Init(nullptr, "SoundOwner", -1, 0);
}

SoundOwner::~SoundOwner() {
  // The graph goes first: its nodes were built with pointers to params and props, which still
  // exist while this body runs.
  delete root;
  group.Release();
}

void* SoundOwner::operator new(size_t size) { return GameHeap().Alloc(size, kMemMisc); }
void SoundOwner::operator delete(void* block) { GameHeap().Free(block); }

void SoundOwner::Stop(int32_t reason) {
  if (root != nullptr) root->Stop(reason);
}

uint8_t SoundOwner::GetState() const { return root != nullptr ? root->State() : 0; }

bool SoundOwner::IsHeld() const { return root != nullptr && root->IsHeld(); }

void SoundOwner::SetPosition(const float position[4]) {
  props.positional = 1;
  // One bad component discards the whole position: (NaN, 2, 3, 1) is stored as (0, 0, 0, 0), and
  // the sound still counts as positional.
  const bool finite = std::isfinite(position[0]) && std::isfinite(position[1]) && std::isfinite(position[2]) &&
                      std::isfinite(position[3]);
  for (int i = 0; i < 4; ++i) props.position[i] = finite ? position[i] : 0.0f;
}

void SoundOwner::AddDependency(int32_t resourceId) {
  if (!DependsOn(resourceId)) dependencies.push_back(resourceId);
}

bool SoundOwner::DependsOn(int32_t resourceId) const {
  return std::find(dependencies.begin(), dependencies.end(), resourceId) != dependencies.end();
}

// A map never moves its elements, so the returned reference stays valid while other variables are
// added, for as long as the owner lives.
float& SoundOwner::FloatVariable(uint32_t symbol) { return floatVariables[SymbolKey(symbol)]; }
int32_t& SoundOwner::IntVariable(uint32_t symbol) { return intVariables[SymbolKey(symbol)]; }

SoundHandle::SoundHandle(const SoundHandle& other) {
  WeakRefProxy* proxy = other.proxy_;
  proxy_ = proxy != nullptr ? WeakRef::Acquire(WeakRef::Resolve(proxy)) : nullptr;
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other) {
  if (this == &other) return *this;
  WeakRefProxy* proxy = other.proxy_;
  WeakRefProxy* next = proxy != nullptr ? WeakRef::Acquire(WeakRef::Resolve(proxy)) : nullptr;
  Reset();
  proxy_ = next;
  return *this;
}

SoundOwner* SoundHandle::Get() { return static_cast<SoundOwner*>(WeakRef::Resolve(proxy_)); }

void SoundHandle::Set(SoundOwner* owner) {
  Reset();
  proxy_ = WeakRef::Acquire(owner);
}

bool SameSound(SoundHandle& a, SoundHandle& b) { return a.Get() == b.Get(); }

SoundManager& GetSoundManager() {
  static SoundManager manager;
  return manager;
}

void InitSoundManager() {
  SoundManager& manager = GetSoundManager();
  manager.probeEnabled = true;
  manager.updating = false;
  // Gives 1 for bit 0 up to 0x80000000 for bit 31; the unsigned 1u keeps the last shift well
  // defined.
  for (uint32_t bit = 0; bit < 32; ++bit) manager.masks[bit] = 1u << bit;
}

void StartSound(SoundHandle* handle, const SoundDefinition* data, float delay) {
  // Emptied before the checks, so a refused start does not leave the handle on its previous sound.
  // That sound plays on, because the list holds its own reference.
  handle->Reset();
  if (data == nullptr || GetGlobalSoundInfo() == nullptr || GetSoundSystem().kit == nullptr) return;
  auto* owner = new SoundOwner();
  // This reference covers the building of the graph and is given up at the end. By then the list
  // has taken its own, or, when no root was built, nothing here keeps the owner.
  owner->AddRef();
  // Set before the graph is built, so nodes that read params while being constructed already find
  // the frozen bit.
  owner->params.flags |= kSoundOwnerFrozen;
  owner->props.entry = 0;
  owner->AddDependency(data->root.resourceId);
  owner->soundId = data->root.resourceId;
  // Zero, negative and NaN delays all fail this test and build the graph directly.
  if (delay > 0.0f) {
    owner->root = new SoundPlexTimeIn(delay, &data->root, &owner->params, &owner->props, owner);
  } else {
    owner->root = CreateSoundPlex(&data->root, &owner->params, &owner->props, owner);
  }
  if (owner->root != nullptr) {
    owner->AddRef();
    GetSoundManager().owners.push_back(owner);
    ++GetSoundManager().started;
    handle->Set(owner);
  }
  owner->Release();
}

void PlaySound(SoundHandle* handle, const SoundDefinition* data, float delay) { StartSound(handle, data, delay); }

void PlaySoundNow(SoundHandle* handle, const SoundDefinition* data) { StartAndSet(handle, data, 0.0f, true, false); }

void PrepareSound(SoundHandle* handle, const SoundDefinition* data) { StartAndSet(handle, data, 0.0f, false, true); }

void PlaySoundByIdDelayed(SoundHandle* handle, uint32_t soundId, float delay) {
  // An unknown id never reaches StartSound, so without this reset the handle would go on naming
  // its previous sound.
  handle->Reset();
  const auto* data = static_cast<const SoundDefinition*>(FindDTPData(soundId));
  if (data != nullptr) StartSound(handle, data, delay);
}

void PlaySoundById(SoundHandle* handle, uint32_t soundId) {
  handle->Reset();
  const auto* data = static_cast<const SoundDefinition*>(FindDTPData(soundId));
  if (data != nullptr) StartAndSet(handle, data, 0.0f, true, false);
}

void StopAllSounds() {
  // The wave sections are left as they are: they keep sounds in memory and play none of
  // them; every channel of theirs belongs to a voice that its node lets go as the roots stop.
  // Owners may drop themselves while their roots stop: walk a copy.
  const std::vector<SoundOwner*> owners = GetSoundManager().owners;
  for (SoundOwner* owner : owners) owner->Stop(kSoundStopKill);
  StopAllSoundStreams();
  // Vibration that went with the stopped sounds must not run on alone.
  if (PadShockPlayer* pad = PadShock::GetPlayer(0)) {
    pad->StopAll(false);
    pad->ClearDirectRows();
  }
  ResetSoundMix();
}

void StopResource(const SoundDefinition* data) {
  if (data == nullptr || GetSoundSystem().kit == nullptr) return;
  // Owners may drop themselves while their roots stop: walk a copy.
  const std::vector<SoundOwner*> owners = GetSoundManager().owners;
  for (SoundOwner* owner : owners)
    if (owner->root != nullptr && owner->soundId == data->root.resourceId) owner->Stop(kSoundStopNormal);
}

void ReleaseSoundData(const void* data) {
  SoundManager& manager = GetSoundManager();
  // Does nothing until InitSoundManager has set the flag.
  if (!manager.probeEnabled) return;
  bool ended = false;
  for (size_t i = 0; i < manager.owners.size(); ++i) {
    SoundOwner* owner = manager.owners[i];
    if (owner->root == nullptr || !owner->root->ReleaseResource(data)) continue;
    // Stepped at once instead of in the next frame, because SoundResourceType::OnRelease calls
    // this while the data is still there to be read.
    owner->root = owner->root->Update(kSoundProbeStep);
    ended = ended || owner->root == nullptr;
  }
  // Erasing waits until the loop is done; removing an owner inside it would shift the next one
  // into the current index and skip it.
  if (ended) EraseFinishedOwners(manager);
}

void UpdateSoundOwners(float dt) {
  SoundManager& manager = GetSoundManager();
  manager.updating = true;
  // Cleared before the pass and read after it, so only an acknowledgement from this frame's
  // updates counts.
  manager.pauseAcknowledged = false;
  // Runs before the regular step, so graphs whose resources have gone are stopped before they are
  // updated.
  ReleaseSoundData(nullptr);
  // An index survives a push_back that reallocates the list, where an iterator would not. An owner
  // added during the pass is therefore reached in the same pass.
  for (size_t i = 0; i < manager.owners.size(); ++i) {
    SoundOwner* owner = manager.owners[i];
    if (owner->root != nullptr) {
      // A frozen graph is still stepped, with no time passing, so its root can still return null
      // and be dropped below.
      owner->root = owner->root->Update((owner->params.flags & kSoundOwnerFrozen) != 0 ? 0.0f : dt);
    }
    if ((owner->params.flags & kSoundOwnerFreezeAfterUpdate) != 0) owner->params.flags |= kSoundOwnerFrozen;
  }
  EraseFinishedOwners(manager);
  const int32_t pause = GetSoundPauseState();
  // Without an acknowledgement in this pass the pause state is left standing and looked at again
  // in the next update.
  if ((pause == 1 || pause == 2) && manager.pauseAcknowledged) {
    EndSoundPauseState();
    manager.pauseAcknowledged = false;
  }
  manager.updating = false;
}

uint32_t SoundOwnerCount() { return static_cast<uint32_t>(GetSoundManager().owners.size()); }

float& GetSoundVariable(uint32_t symbol) { return GlobalFloats()[SymbolKey(symbol)]; }
int32_t& GetSoundIntVariable(uint32_t symbol) { return GlobalInts()[SymbolKey(symbol)]; }

}  // namespace zyn
