#pragma once
// Sound contexts: each node, owner and mix-table entry that has parameters of its own keeps
// a context that combines them with its parent's once a frame, and a mix group. Contexts sit
// in one array of 4096 in creation order, so parents combine before their children.
//
//   zyn::SoundContext* context = zyn::SoundContext::Create(&parentParams, &parentProps, &own,
//                                                          &ownProps, parentGroup, "name", -1, 0);
//   ... once a frame: zyn::UpdateSoundContexts();   context->Combined().volume ...
//   zyn::SoundContext::Destroy(context);
//
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/sound/SoundMixGroup.h"
#include "engine/sound/SoundParams.h"

namespace zyn {

inline constexpr uint32_t kSoundContextSlots = 4096;
/// A graph build stops making contexts above this, so one build cannot fill the array.
inline constexpr uint32_t kSoundContextBuildLimit = 3968;

class SoundContext {
 public:
  /// A context appended to the array and combined at once; null when the array is full.
  static SoundContext* Create(const SoundParams* parentParams, const SoundProperties* parentProps,
                              const SoundParams* ownParams, const SoundProperties* ownProps, SoundMixGroup* parentGroup,
                              const char* groupName, int64_t groupIndex, uint32_t groupFlags);
  /// An assignment's context: with properties, grouped under the given group.
  static SoundContext* CreateAssignment(const SoundParams* parentParams, const SoundProperties* parentProps,
                                        const SoundParams* ownParams, const SoundProperties* ownProps,
                                        SoundMixGroup* parentGroup);
  /// A context without properties.
  static SoundContext* CreateOther(const SoundParams* parentParams, const SoundParams* ownParams,
                                   SoundMixGroup* parentGroup);
  /// Nulls its slot, points its inputs at the shared default set, releases its group.
  static void Destroy(SoundContext* context);

  void Combine();
  const SoundParams& Combined() const { return combined_; }
  const SoundProperties& CombinedProperties() const { return combinedProps_; }
  SoundMixGroup& Group() { return group_; }
  /// Marks a wave's context (solo and silencing act on these).
  void SetWaveContext(bool wave) { waveContext_ = wave; }
  /// Contexts live in the game heap: data words point at them.
  static void* operator new(size_t size);
  static void operator delete(void* block);

 private:
  SoundContext() = default;
  friend void UpdateSoundContexts();
  friend class SoundContextArray;

  bool waveContext_ = false;
  SoundParams combined_ = kDefaultSoundParams;
  SoundContext** slot_ = nullptr;
  const SoundParams* parentParams_ = nullptr;
  const SoundParams* ownParams_ = nullptr;
  SoundProperties combinedProps_{};
  SoundMixGroup group_;
  const SoundProperties* ownProps_ = nullptr;
  const SoundProperties* parentProps_ = nullptr;
};

/// The per-frame pass: combines every context in order, silences wave contexts while a solo
/// was seen last pass (or when silenced), counts solo and exclusive ones, closes up empty slots.
void UpdateSoundContexts();
/// Contexts in the array now.
uint32_t SoundContextCount();
/// Solo and exclusive contexts of the last pass.
uint32_t SoundSoloCount();
uint32_t SoundExclusiveCount();

}  // namespace zyn
