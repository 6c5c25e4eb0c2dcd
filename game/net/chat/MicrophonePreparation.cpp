/*
 * Looks for the default capture wave-in device and returns whether there is one; a static flag
 * keeps repeated failures from filling the log.
 */
#include "game/net/chat/MicrophonePreparation.h"

#include <cstdint>

#include "engine/core/log/Log.h"
#include "platform/system/WaveInDevices.h"

namespace zyn {

bool PrepareMicrophone() {
  uint32_t device = 0;
  if (FindDefaultCaptureWaveIn(&device)) return true;
  static bool logged = false;  // main thread only
  if (!logged) {
    Log("Voice chat: no wave-in device of the capture endpoint; its mixer is left as it is");
    logged = true;
  }
  return false;
}

}  // namespace zyn
