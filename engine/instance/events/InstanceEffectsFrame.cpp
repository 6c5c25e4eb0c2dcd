/*
 * Keeps two file-wide records: the counts of the frame under way, raised by CountInstanceEffect,
 * and the run's totals. Counts reach the totals only in ResetInstanceEffectsFrame, so totals and
 * means leave out the current frame.
 */
#include "engine/instance/events/InstanceEffectsFrame.h"

#include <algorithm>

namespace zyn {

namespace {

InstanceEffectsFrameCounts g_frame;
InstanceEffectsFrameTotals g_totals;

}  // namespace

double InstanceEffectsFrameTotals::Mean(InstanceEffectCount which) const {
  if (frames == 0) return 0.0;
  return static_cast<double>(sums[static_cast<uint32_t>(which)]) / static_cast<double>(frames);
}

void CountInstanceEffect(InstanceEffectCount which, uint32_t amount) {
  g_frame.counts[static_cast<uint32_t>(which)] += amount;
}

const InstanceEffectsFrameCounts& GetInstanceEffectsFrame() { return g_frame; }

const InstanceEffectsFrameTotals& GetInstanceEffectsFrameTotals() { return g_totals; }

void ResetInstanceEffectsFrame() {
  // Every call counts as a frame, even with all counts at 0, so an extra call lowers the means.
  ++g_totals.frames;
  for (uint32_t n = 0; n < kInstanceEffectCounts; ++n) {
    g_totals.sums[n] += g_frame.counts[n];
    g_totals.most[n] = std::max(g_totals.most[n], g_frame.counts[n]);
    g_frame.counts[n] = 0;
  }
}

}  // namespace zyn
