/*
 * Ages one entry per damage source and reports fades and removals to the sink. Add does not look
 * for duplicates, so Refresh has to be tried first to keep one entry a source.
 */
#include "game/ui/hud/HudDamageIndicators.h"

namespace zyn {

int32_t HudDamageIndicators::Add(InstanceHandle source) {
  const int32_t id = nextId_++;
  entries_.PushBack({source, id, kSeconds});
  return id;
}

bool HudDamageIndicators::Refresh(InstanceHandle source) {
  for (Entry& entry : entries_)
    if (entry.source == source) {
      entry.remaining = kSeconds;
      return true;
    }
  return false;
}

void HudDamageIndicators::Update(float step, HudDamageSink& sink) {
  for (uint32_t i = 0; i < entries_.Count(); ++i) {
    Entry& entry = entries_[i];
    if (entry.remaining > 0.0f) {
      // Shown before the step is taken off, so a new entry starts at fade 1; an unset source is
      // skipped but still ages.
      if (entry.source.IsSet()) sink.ShowDirection(entry.source, entry.remaining / kSeconds);
      entry.remaining -= step;
      continue;
    }
    // Later entries move down and wait for the next frame.
    const int32_t id = entry.id;
    entries_.EraseAt(i);
    sink.DestroyDirection(id);
    return;
  }
}

}  // namespace zyn
