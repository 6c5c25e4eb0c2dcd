#pragma once
// Sound plexes: the live nodes a sound resource's records build into. The owner updates its
// root once a frame; each node answers the node that replaces it (itself, a successor, or
// null once it is done and has deleted itself).
//
//   SoundPlex* root = zyn::CreateSoundPlex(&definition->root, &owner->params, &owner->props, owner);
//   per frame: root = root->Update(dt);      // dt -1: the probe step, no time passes
//   root->Stop(kSoundStopNormal);            // 6 kills at once
//
// Graphs are bounded: a build deeper than kSoundGraphDepthLimit nodes, or past an owner's
// kSoundOwnerNodeLimit live nodes, builds nothing, and walks that follow references through
// data stop after kSoundDataWalkLimit steps, so a resource whose records lead back to
// themselves neither hangs, nor grows without end, nor overflows the stack.
// Main thread only.

#include <cstdint>

#include "engine/sound/SoundParams.h"
#include "engine/sound/plex/SoundPlexData.h"

namespace zyn {

class SoundOwner;

/// Node states (low four bits of the status byte).
inline constexpr uint8_t kSoundWaiting = 1;
inline constexpr uint8_t kSoundStarted = 2;
inline constexpr uint8_t kSoundPlaying = 3;
inline constexpr uint8_t kSoundEnding = 4;
inline constexpr uint8_t kSoundDone = 5;
inline constexpr uint8_t kSoundStateMask = 0x0F;
inline constexpr uint8_t kSoundHeld = 0x10;

/// Stop reasons callers use: an ordinary stop, and kill at once.
inline constexpr int32_t kSoundStopNormal = 4;
inline constexpr int32_t kSoundStopKill = 6;

/// The probe step's dt.
inline constexpr float kSoundProbeStep = -1.0f;

/// Nodes deeper than this below an owner's root are not built.
inline constexpr uint32_t kSoundGraphDepthLimit = 32;
/// Steps a walk through references, parents or resource chains takes before it gives up.
inline constexpr uint32_t kSoundDataWalkLimit = 64;

class SoundPlex {
 public:
  virtual ~SoundPlex();
  SoundPlex(const SoundPlex&) = delete;
  SoundPlex& operator=(const SoundPlex&) = delete;

  /// The node that replaces this one; null when done (the node has deleted itself).
  virtual SoundPlex* Update(float dt) = 0;
  /// True when the node stopped itself because it depends on `data` (null: on its own
  /// resource having gone).
  virtual bool ReleaseResource(const void* data);
  /// A value at `address` in resource data was edited (structural: entries or curves).
  virtual void OnParameterChanged(const void* address, bool structural);
  virtual void Stop(int32_t reason) = 0;

  uint8_t State() const { return status_ & kSoundStateMask; }
  bool IsHeld() const { return (status_ & kSoundHeld) != 0; }
  uint8_t Status() const { return status_; }
  SoundOwner* Owner() const { return owner_; }
  int32_t ResourceId() const { return resourceId_; }
  uint32_t Depth() const { return depth_; }

  /// Nodes live in the game heap.
  static void* operator new(size_t size);
  static void operator delete(void* block);

 protected:
  SoundPlex(const SoundParams* params, const SoundProperties* props, SoundOwner* owner, int32_t resourceId);

  void SetState(uint8_t state) { status_ = static_cast<uint8_t>((status_ & ~kSoundStateMask) | state); }
  void SetHeld(bool held) { status_ = held ? (status_ | kSoundHeld) : (status_ & ~kSoundHeld); }
  /// True when the node's resource is no longer present.
  bool ResourceGone() const;
  /// Builds a record one level below this node.
  SoundPlex* Build(const SoundNodeRecord* record, const SoundParams* params, const SoundProperties* props) const;
  /// Deletes the node and answers null: the end of an Update.
  SoundPlex* Finish();

  uint8_t status_ = 0;
  const SoundParams* params_;
  const SoundProperties* props_;
  SoundOwner* owner_;
  int32_t resourceId_;
  uint32_t depth_;
};

/// A node over one child: the base of the modifiers.
class SoundPlexSingleChild : public SoundPlex {
 public:
  ~SoundPlexSingleChild() override;
  bool ReleaseResource(const void* data) override;
  void OnParameterChanged(const void* address, bool structural) override;
  SoundPlex* Child() const { return child_; }

 protected:
  using SoundPlex::SoundPlex;
  /// Updates the child, dropping it when it is done.
  void UpdateChild(float dt);

  SoundPlex* child_ = nullptr;
  uint8_t flag_ = 0;
};

/// The node a record builds (null when refused or done at birth).
SoundPlex* CreateSoundPlex(const SoundNodeRecord* record, const SoundParams* params, const SoundProperties* props,
                           SoundOwner* owner);
/// True when the node (no record: its own resource is gone) or the record's graph reaches `target`.
bool SoundDataReferences(const SoundPlex* node, const SoundNodeRecord* record, const void* target);
/// base, or base plus a uniform draw in [-spread, spread]; never negative.
float RandomSpread(float base, float spread);
/// An entry index of the list, weighted when it has a weight per entry.
uint32_t RandomListIndex(const SoundListBlock* block);
/// The random list's pick, built (kind 9).
SoundPlex* PickSoundListEntry(SoundListBlock* block, const SoundParams* params, const SoundProperties* props,
                              SoundOwner* owner, uint32_t* buildMask);
/// The root record of a resource id, null when it is not loaded or not in use.
const SoundNodeRecord* FindSoundRecord(uint32_t resourceId);
/// The data's first word of a resource id (0 when unknown): selectors and materials chain by it.
uint32_t SoundResourceFirstWord(uint32_t resourceId);

}  // namespace zyn
