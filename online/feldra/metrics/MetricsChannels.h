#pragma once
// The process's metrics channels: made for a data service's URL, kept in one registry so
// the service thread flushes those whose last send is more than their flush interval
// old, and destroyed after a last flush. Beside them, the metrics clock behind every
// event's "i32__STime" (restarted by each channel made) and the sequence counter behind
// its "i32__SeqID".
//
//   Feldra::ZMetricsChannel* channel = Feldra::CreateMetricsChannel("https://h/kolv/", 0);
//   Feldra::FlushDueMetricsChannels();        // each service-thread tick
//   Feldra::DestroyMetricsChannel(channel);

#include <cstdint>

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZGameInterface;
class ZMetricsChannel;
class ZRequestManager;

/// Where a channel's uploads go and whose game fields its events carry.
struct ZMetricsContext {
  ZRequestManager* requests = nullptr;
  ZGameInterface* gameInterface = nullptr;
};

/// The running library's request manager and game interface (null members when it is not running).
ZMetricsContext RuntimeMetricsContext();

/// Restarts the metrics clock, makes the channel with its sender for the URL and registers
/// it; null without a request manager or memory.
ZMetricsChannel* CreateMetricsChannel(const ZString& url, uint32_t sendRate,
                                      const ZMetricsContext& context = RuntimeMetricsContext());
/// Flushes the channel, takes it from the registry and destroys it; null does nothing.
void DestroyMetricsChannel(ZMetricsChannel* channel);
/// Flushes every channel whose sender's last send or reset is more whole seconds old than
/// its flush interval.
void FlushDueMetricsChannels();
uint32_t CountMetricsChannels();

/// Milliseconds since the last channel was made.
int64_t MetricsClockMilliseconds();
/// The next event's sequence number; the first of a run is 0.
uint32_t NextMetricsSequence();
/// A new run counts from 0 again: the library's start-up calls it.
void RestartMetricsSequence();

}  // namespace Feldra
