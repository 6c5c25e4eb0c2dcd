#pragma once
// Ending effects: the drain of the request list (gracefully, or at once for kills and when
// forced), the kind-specific clean-up of an effect ended now, and the sweep that ends effects
// whose anchor instance has gone.
//
//   zyn::RequestEffect(*flash, zyn::EffectInstance::kKillRequested);
//   zyn::DrainEffectRequests(false);            // once per effects frame
//   zyn::ReleaseOrphanEffects(true, true);       // unit unload, shutdown

#include <cstdint>

namespace zyn {

struct EffectInstance;

/// Ends every queued effect: at once when forced or killed, else gracefully; the list is
/// empty afterwards. The entries processed.
uint32_t DrainEffectRequests(bool force);
/// Releases the effect's emitter or wind source as its kind has one, takes it out of the
/// request list when asked and it is queued, and frees it. 0.
int EndEffectNow(EffectInstance* effect, bool unqueue);
/// An emitter effect lets its emitter linger and is freed; an FX instance finishes its play;
/// a flash held for ever starts its release; a timed wind goes. 0 when handled, 1 for kinds
/// with no graceful end.
int EndEffectGracefully(EffectInstance& effect);
/// With `now` and the kill bit alone, ends the effect at once; otherwise asks for `bits`
/// unless all of them are set already.
void RequestOrEndEffect(EffectInstance& effect, uint8_t bits, bool now);
/// True when the effect's anchor is missing or stale, or (anchored) it or its parent is
/// queued for removal.
bool HasLostAnchor(const EffectInstance& effect, bool anchored);
/// Ends at once an effect whose anchor is lost, counting it for the frame.
void EndLostEffect(EffectInstance& effect);
/// Drains the requests, then ends at once every effect not queued whose anchor is lost, and
/// the emitters without a live anchor.
void ReleaseOrphanEffects(bool anchored, bool force);

}  // namespace zyn
