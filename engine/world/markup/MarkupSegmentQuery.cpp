/*
 * Turns a key from the markup volume tree back into a markup and segment, or refuses it. The key
 * is split, the markup is looked up and tested, and the exclusion list is consulted before the
 * output is touched.
 */
#include "engine/world/markup/MarkupSegmentQuery.h"

#include "engine/world/markup/MarkupManager.h"

namespace zyn {
namespace {

constexpr uint32_t kKeyIndexMask = 0xFFFF;
constexpr uint32_t kKeySegmentShift = 16;

bool Excluded(const Markup& markup, uint32_t segment, const MarkupExclusion* exclusions, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (exclusions[i].markup != &markup) continue;
    if (exclusions[i].segment == MarkupExclusion::kWholeMarkup || markup.segmentCount <= 0 ||
        segment == MarkupManager::kWholeMarkup || static_cast<uint32_t>(exclusions[i].segment) == segment) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool AcceptMarkupCandidate(uint32_t key, const MarkupExclusion* exclusions, uint32_t exclusionCount,
                           MarkupCandidate* out) {
  const MarkupManager* manager = GetMarkupManager();
  Markup* markup = manager != nullptr ? manager->GetMarkup(key & kKeyIndexMask) : nullptr;
  if (markup == nullptr || markup->data == nullptr || !markup->IsActive()) return false;
  // Key 0x00030012 is segment 3 of pool record 0x12.
  const uint32_t segment = key >> kKeySegmentShift;
  if (Excluded(*markup, segment, exclusions, exclusionCount)) return false;
  out->markup = markup;
  out->segment = static_cast<int32_t>(segment);
  // The markup and segment are already written if this fails, so the output counts only on a true
  // return.
  return markup->GetSegment(out->segment, &out->first, &out->second);
}

}  // namespace zyn
