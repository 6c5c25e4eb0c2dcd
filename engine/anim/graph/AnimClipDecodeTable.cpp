/*
 * Lays out a clip's components in one array and keeps the result per animation id. Registering
 * builds table and components together and replaces the id's earlier entry; a lookup goes through
 * the clip's own id.
 */
#include "engine/anim/graph/AnimClipDecodeTable.h"

#include <bit>
#include <memory>

#include "engine/resource/AnimationTable.h"

namespace zyn {

namespace {

struct KeptTable {
  AnimClipDecodeTable table;
  // Owns the array that the table points into. It lives on the heap, so the pointer stays valible
  // when ownership moves.
  std::unique_ptr<AnimClipComponent[]> components;
};

std::unique_ptr<KeptTable>& KeptSlot(uint32_t id) {
  static std::unique_ptr<KeptTable> kept[kAnimationIdCount];
  return kept[id];
}

const uint16_t* ChannelMasks(const AnimClip& clip) {
  // A clip without channels may have no channel blocks at all.
  return clip.channelCount != 0 ? clip.masks.Get() + kClipMaskLead / 2 : nullptr;
}

}  // namespace

uint32_t ClipDecodeComponentCount(const AnimClip& clip) {
  const uint16_t* masks = ChannelMasks(clip);
  uint32_t count = 0;
  for (uint32_t c = 0; c < clip.channelCount; ++c) count += static_cast<uint32_t>(std::popcount(masks[c]));
  return count;
}

void FillClipDecodeTable(const AnimClip& clip, AnimClipDecodeTable* table, AnimClipComponent* components) {
  table->clip = &clip;
  table->components = components;
  const uint16_t* masks = ChannelMasks(clip);
  const uint16_t* types = clip.types.Get();
  const uint8_t* keys = clip.channelCount != 0 ? clip.keys.Get() + kClipKeyLead : nullptr;
  uint32_t at = 0;
  for (uint32_t c = 0; c < clip.channelCount; ++c) {
    // A running total: masks with 3, 0 and 2 bits give 0, 3, 3, 5. The entry after the loop closes
    // the last channel's run.
    table->firstComponent[c] = static_cast<uint16_t>(at);
    for (int bits = std::popcount(masks[c]); bits > 0; --bits) {
      components[at++] = ReadClipComponent(&types, &keys, clip.frameCount);
    }
  }
  table->firstComponent[clip.channelCount] = static_cast<uint16_t>(at);
}

void RegisterClipDecodeTable(uint32_t id, const AnimClip& clip) {
  if (id >= kAnimationIdCount) return;
  auto kept = std::make_unique<KeptTable>();
  kept->components = std::make_unique<AnimClipComponent[]>(ClipDecodeComponentCount(clip));
  FillClipDecodeTable(clip, &kept->table, kept->components.get());
  KeptSlot(id) = std::move(kept);
}

void ForgetClipDecodeTable(uint32_t id) {
  if (id < kAnimationIdCount) KeptSlot(id).reset();
}

const AnimClipDecodeTable* FindClipDecodeTable(const AnimClip& clip) {
  if (clip.animationId >= kAnimationIdCount) return nullptr;
  const KeptTable* kept = KeptSlot(clip.animationId).get();
  // Comparing addresses keeps a clip from getting the table of another clip registered under the
  // same id.
  return kept != nullptr && kept->table.clip == &clip ? &kept->table : nullptr;
}

}  // namespace zyn
