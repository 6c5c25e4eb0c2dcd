#pragma once
// The machine's wave-in capture devices, as voice chat looks for the one of the default
// capture endpoint: by the endpoint's id, or by the product name the sound mapper's registry
// value names. This platform has no wave-in devices and no capture endpoint: every search
// finds nothing, so there is no mixer to prepare.
//
//   uint32_t device = 0;
//   if (zyn::FindDefaultCaptureWaveIn(&device)) ...   // prepare its mixer

#include <cstdint>

namespace zyn {

/// The number of wave-in devices.
uint32_t WaveInDeviceCount();
/// The wave-in device of the default capture endpoint (console role), found by its id, else
/// by the product name in the sound mapper's "ConsoleVoiceComRecord" value; false when none.
bool FindDefaultCaptureWaveIn(uint32_t* device);

}  // namespace zyn
