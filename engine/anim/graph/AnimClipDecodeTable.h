#pragma once
// A clip's components laid out once for decoding: each channel's run of components (type, key
// width, curve lengths, key address) in one array, so a frame's decode indexes straight into it
// instead of walking the type and key streams past every channel it skips. Built when a clip
// loads and kept with its animation id until the clip goes; a job gets its table in the request.
//
//   zyn::RegisterClipDecodeTable(id, *clip);                 // at load, once the clip is checked
//   request.table = zyn::FindClipDecodeTable(*clip);         // main thread
//   zyn::ForgetClipDecodeTable(id);                          // before the clip's block is freed

#include <cstdint>

#include "engine/anim/graph/AnimClip.h"
#include "engine/anim/graph/AnimClipComponent.h"

namespace zyn {

struct AnimClipDecodeTable {
  const AnimClip* clip;
  const AnimClipComponent* components;
  uint16_t firstComponent[kMaxClipChannels + 1];  // channel c owns [first[c], first[c + 1])
};

/// Components of a checked clip (the length of its table's component array).
uint32_t ClipDecodeComponentCount(const AnimClip& clip);
/// Fills `table` for a checked clip over `components` (ClipDecodeComponentCount entries).
void FillClipDecodeTable(const AnimClip& clip, AnimClipDecodeTable* table, AnimClipComponent* components);

/// Keeps the table of the clip loaded under `id` (replacing one kept before).
void RegisterClipDecodeTable(uint32_t id, const AnimClip& clip);
/// Drops the table kept under `id`.
void ForgetClipDecodeTable(uint32_t id);
/// The table kept for this clip (under its own animation id), or null. Main thread: loads
/// change the tables.
const AnimClipDecodeTable* FindClipDecodeTable(const AnimClip& clip);

}  // namespace zyn
