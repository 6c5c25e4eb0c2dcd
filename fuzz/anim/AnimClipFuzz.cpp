// Animation clips: the input is a clip record whose block pointers are offsets from its start
// (0: none), placed in game-heap memory of exactly its size and fixed up as the loader's
// relocations would. A clip the load check accepts must decode (every frame kind, loop, fill,
// accumulate, extra tracks, one-frame path, root sampler) within its bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "fuzz/anim/AnimClipDecoding.h"
#include "fuzz/LowBlock.h"
#include "tools/packer/anim/AnimClipWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  fuzz::LowBlock block(data, size);
  const uint32_t bytes = static_cast<uint32_t>(size);
  if (bytes >= sizeof(zyn::AnimClip)) {
    packer::PlaceAnimClip(block.get(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block.get())));
  }
  const auto* clip = reinterpret_cast<const zyn::AnimClip*>(block.get());
  if (zyn::CheckAnimClip(clip, bytes) != zyn::AnimClipCheck::kGood) return 0;
  // The unread byte at 0x37 picks the skeleton's size.
  fuzz::DecodeEveryWay(*clip, 1 + clip->unread37 % zyn::kMaxClipChannels);
  return 0;
}
