#pragma once
// Stopping and killing running effects by id: a stop lets effects end gracefully (emitters
// fade), a kill ends them at the next drain and their emitters at once. An id of -1 means
// every effect; an id with category bits (13-15) every effect sharing one of them.
//
//   zyn::StopEffects(torch, 0x2000);      // every effect of category bit 13 on the torch
//   zyn::KillEffects(nullptr, -1);        // everything, everywhere
//   zyn::ReleaseEffects(true);            // once per frame: requests, then lost anchors

#include <cstdint>

namespace zyn {

class Instance;

/// The bits of an effect id that are categories rather than the id proper.
inline constexpr uint16_t kEffectCategoryBits = 0xE000;
inline constexpr uint16_t kEffectIdBits = 0x0FFF;

/// Queues the matching effects of the instance (null: of all instances) for a graceful end;
/// with an instance, its emitters of the id linger out and its dynamic lights of the id go.
void StopEffects(Instance* instance, int32_t id);
/// Kills the matching effects (stale anchors match too); with an instance its emitters of
/// the id and its dynamic lights of the id go at once.
void KillEffects(Instance* instance, int32_t id);
/// Drains the requests, ends at once the effects whose anchor is lost (anchored: also when
/// it or its parent is queued for removal) and the emitters without an owner effect or whose
/// resource is gone.
void ReleaseEffects(bool anchored);

}  // namespace zyn
