/*
 * Gathers the sound system's counters into one line of text for the log. SoundSummaryLine asks the
 * kit for its figures only when the system is initialised, reads the other counters in either
 * case, and appends the trigger, meter and component parts. LogSoundSummary writes the result.
 */
#include "engine/sound/SoundSummary.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/sound/SoundComponentHooks.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/SoundTriggers.h"
#include "engine/sound/WaveSection.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/sound/voice/SoundVoice.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

std::string OutputMeterText(const KitOutputMeter& meter) {
  char text[160];
  // The logarithm needs a peak above zero. A peak of 0.5 gives 20 * -0.693 / 2.303, about -6.0
  // dBFS, and 1.0 gives 0.
  if (meter.peak > 0.0f) {
    const float decibels = 20.0f * NaturalLog(meter.peak) / NaturalLog(10.0f);
    snprintf(text, sizeof(text), "output peak %.3f (%.1f dBFS)", static_cast<double>(meter.peak),
             static_cast<double>(decibels));
  } else {
    snprintf(text, sizeof(text), "output peak 0 (silent)");
  }
  // Copied out first, because the same buffer is filled again on the next line.
  std::string line = text;
  snprintf(text, sizeof(text), ", %" PRIu64 " clipped samples, %" PRIu64 " frames limited", meter.clippedSamples,
           meter.limitedFrames);
  return line + text;
}

std::string SoundSummaryLine() {
  SoundSystemState& state = GetSoundSystem();
  // These defaults are what gets printed when the system is not initialised, as the kit is not
  // touched then.
  int32_t output = kKitOutputNoSound;
  uint64_t poolUse = 0;
  uint64_t outside = 0;
  uint64_t blocks = 0;
  KitOutputMeter meter;
  if (state.initialised) {
    state.kit->GetOutput(&output);
    state.kit->GetMemoryStats(&poolUse, nullptr, true);
    outside = state.kit->Pool().OutsideBytes();
    blocks = state.kit->BlocksMixed();
    meter = state.kit->OutputMeter();
  }
  const WaveSection* waves = GetWaveSection();
  const SoundManager& owners = GetSoundManager();
  const SoundVoiceManager& voices = GetSoundVoiceManager();
  const SoundStreamStats& streams = GetSoundStreamStats();
  char line[512];
  // The fixed buffer holds 511 characters and a terminator; snprintf cuts off anything longer. The
  // parts added afterwards go into a string and have no such limit.
  snprintf(line, sizeof(line),
           "[Sound] output %s, %d Hz, speaker mode %d, %u mix entries, %u waves (%u bytes) in memory, "
           "kit pool %" PRIu64 " of %u bytes (%" PRIu64 " of them outside it), %" PRIu64 " blocks mixed, "
           "%u sounds started (%u playing), %u voices at most (%u refused), %u streams opened (%u open, "
           "%" PRIu64 " bytes read)",
           !state.initialised ? "none" : (output == kKitOutputNoSound ? "no sound" : "device"), state.outputRate,
           state.speakerMode, GetSoundMixTable().Count(), waves != nullptr ? waves->SoundsInMemory() : 0u,
           waves != nullptr ? waves->BytesInUse() : 0u, poolUse, kSoundPoolBytes, outside, blocks, owners.started,
           SoundOwnerCount(), voices.PeakCount(), voices.Refusals(), streams.opened, CountSoundStreams(),
           streams.bytesRead);
  std::string text = line;
  text += ", " + std::to_string(SoundTriggersFired()) + " triggers fired";
  text += ", " + OutputMeterText(meter);
  const std::string components = GetSoundComponentHooks().SummaryText();
  // Tested so that a line without component text does not end in a stray comma.
  if (!components.empty()) text += ", " + components;
  return text;
}

// Passed as an argument and not as the format, so a percent sign in the text is printed as it
// stands.
void LogSoundSummary() { Log("%s", SoundSummaryLine().c_str()); }

}  // namespace zyn
