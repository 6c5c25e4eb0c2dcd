/*
 * Serves animation clips to the resource system as a section, using the animation id itself as the
 * handle and forwarding to the animation table. Fill copies bytes into the block that Allocate
 * obtained, and Loaded then checks the finished clip and registers its decode table. Releasing the
 * last use drops that table again.
 */
#include "engine/anim/AnimationSection.h"

#include <algorithm>
#include <cstring>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipDecodeTable.h"
#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/resource/AnimationTable.h"

namespace zyn {

// Bit 0 of AllocateAnimation's answer decides the flag: an odd answer reports a new block, an even
// one a block that already existed.
ResolveHandle AnimationSection::Allocate(uint32_t id, uint16_t, uint32_t size, bool* existed) {
  *existed = (AllocateAnimation(id, size) & 1) == 0;
  return static_cast<ResolveHandle>(id);
}

void AnimationSection::ReleaseResource(ResolveHandle handle) {
  const uint32_t id = static_cast<uint32_t>(handle);
  // The use count is read after this release, so the decode table stays while another user
  // remains.
  ReleaseAnimation(id);
  // The table goes with the clip's block (both after the frame's job wait, like the clip).
  if (GetAnimationUseCount(id) == 0) ForgetClipDecodeTable(id);
}

uint32_t AnimationSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  const uint32_t id = static_cast<uint32_t>(handle);
  const uint32_t size = GetAnimationBlockSize(id);
  // Offset is tested first so that size - offset cannot wrap, whereas offset + count could
  // overflow. In a 100-byte block at offset 90, 10 bytes fit and 11 do not.
  if (offset > size || count > size - offset) {
    FatalError("Animation %u: %u bytes at %u do not fit its %u-byte block\n", id, count, offset, size);
  }
  memcpy(static_cast<uint8_t*>(GetAnimationBlock(id)) + offset, bytes, count);
  return count;
}

void AnimationSection::Loaded(ResolveHandle handle, const ResolveSectionRecord& record) {
  // A clip that fails its check stays unresolved, so nothing ever decodes it.
  const uint32_t id = static_cast<uint32_t>(handle);
  // The smaller size bounds the check, so a record that claims more than the block holds cannot
  // carry it past the end.
  const uint32_t size = std::min(record.dataSize, GetAnimationBlockSize(id));
  const auto* clip = static_cast<const AnimClip*>(GetAnimationBlock(id));
  const AnimClipCheck check = CheckAnimClip(clip, size);
  // An id mismatch is only logged, and the clip stays usable; a failed check is what refuses it.
  if (check == AnimClipCheck::kGood) {
    // Decoders find the table by the id the record names.
    if (clip->animationId != id) Log("Animation %u names itself %u: decoded without a kept table", id, clip->animationId);
    RegisterClipDecodeTable(id, *clip);
    return;
  }
  Log("Animation %u refused: %s", id, AnimClipCheckName(check));
  RefuseAnimation(id);
}
void* AnimationSection::GetData(ResolveHandle handle) { return GetAnimationData(static_cast<uint32_t>(handle)); }
uint32_t AnimationSection::GetSize(ResolveHandle handle) { return GetAnimationSize(static_cast<uint32_t>(handle)); }

int32_t AnimationSection::GetUseCount(ResolveHandle handle) {
  return static_cast<int32_t>(GetAnimationUseCount(static_cast<uint32_t>(handle)));
}

int32_t AnimationSection::GetUseCountOrZero(ResolveHandle handle) { return GetUseCount(handle); }
ResolveHandle AnimationSection::Find(uint32_t id) { return FindAnimation(id); }
bool AnimationSection::TryAddUse(ResolveHandle handle) { return TryAddAnimationUse(static_cast<uint32_t>(handle)); }

void InstallAnimationSections() {
  // Static, so the pointer handed over below stays valid after this function returns.
  static AnimationSection animations;
  SetResolveSection(2, &animations);
}

}  // namespace zyn
