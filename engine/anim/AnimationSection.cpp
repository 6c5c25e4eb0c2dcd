#include "engine/anim/AnimationSection.h"

#include <cstring>

#include "engine/resource/AnimationTable.h"

namespace zyn {

ResolveHandle AnimationSection::Allocate(uint32_t id, uint16_t, uint32_t size, bool* existed) {
  *existed = (AllocateAnimation(id, size) & 1) == 0;
  return static_cast<ResolveHandle>(id);
}

void AnimationSection::ReleaseResource(ResolveHandle handle) { ReleaseAnimation(static_cast<uint32_t>(handle)); }

uint32_t AnimationSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  memcpy(static_cast<uint8_t*>(GetAnimationData(static_cast<uint32_t>(handle))) + offset, bytes, count);
  return count;
}

void AnimationSection::Loaded(ResolveHandle, const ResolveSectionRecord&) {}
void* AnimationSection::GetData(ResolveHandle handle) { return GetAnimationData(static_cast<uint32_t>(handle)); }
uint32_t AnimationSection::GetSize(ResolveHandle handle) { return GetAnimationSize(static_cast<uint32_t>(handle)); }

int32_t AnimationSection::GetUseCount(ResolveHandle handle) {
  return static_cast<int32_t>(GetAnimationUseCount(static_cast<uint32_t>(handle)));
}

int32_t AnimationSection::GetUseCountOrZero(ResolveHandle handle) { return GetUseCount(handle); }
ResolveHandle AnimationSection::Find(uint32_t id) { return FindAnimation(id); }
bool AnimationSection::TryAddUse(ResolveHandle handle) { return TryAddAnimationUse(static_cast<uint32_t>(handle)); }

void InstallAnimationSections() {
  static AnimationSection animations;
  SetResolveSection(2, &animations);
}

}  // namespace zyn
