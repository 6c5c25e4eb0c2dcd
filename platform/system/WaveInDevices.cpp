/*
 * Reports zero devices, so the search fails and leaves device unwritten.
 */
#include "platform/system/WaveInDevices.h"

namespace zyn {

uint32_t WaveInDeviceCount() { return 0; }

bool FindDefaultCaptureWaveIn(uint32_t* /*device*/) { return WaveInDeviceCount() != 0; }

}  // namespace zyn
