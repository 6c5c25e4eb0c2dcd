#pragma once
// Section type 2: animations, kept in the animation table with the animation id as handle.
// InstallAnimationSections puts the handler into the loader's table at start-up.

#include "engine/resource/ResolveSection.h"

namespace zyn {

class AnimationSection final : public ResolveSection {
 public:
  /// One more use of the id; only the first takes a block and reads the bytes.
  ResolveHandle Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  void ReleaseResource(ResolveHandle handle) override;
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  void* GetData(ResolveHandle handle) override;
  uint32_t GetSize(ResolveHandle handle) override;
  int32_t GetUseCount(ResolveHandle handle) override;
  int32_t GetUseCountOrZero(ResolveHandle handle) override;
  ResolveHandle Find(uint32_t id) override;
  bool TryAddUse(ResolveHandle handle) override;
};

/// Installs the animation handler as section type 2.
void InstallAnimationSections();

}  // namespace zyn
