/*
 * Loads NVAPI at most once between unloads and remembers the outcome, failure included.
 */
#include "engine/render/dx11/NvApi.h"

#include "engine/core/log/Log.h"
#include "platform/d3d/VendorLibraries.h"

namespace zyn {
namespace {

// Creator thread only.
bool g_nvApiAttempted = false;
bool g_nvApiLoaded = false;

}  // namespace

bool InitializeNvApiOnce() {
  Log("NVidia hardware detected. Attemping to load NVAPI...");
  // Later calls skip the load but still log and return the first outcome.
  if (!g_nvApiAttempted) {
    g_nvApiAttempted = true;
    g_nvApiLoaded = platform::d3d::GetVendorLibraries().NvInitialize() == platform::d3d::kVendorOk;
  }
  Log(g_nvApiLoaded ? "NVAPI loaded succesfully." : "Failed to load NVAPI!");
  return g_nvApiLoaded;
}

bool IsNvApiLoaded() { return g_nvApiLoaded; }

void UnloadNvApi() {
  if (g_nvApiLoaded) platform::d3d::GetVendorLibraries().NvUnload();
  // Reset even when the load had failed, so the next initialisation tries again.
  g_nvApiAttempted = false;
  g_nvApiLoaded = false;
}

}  // namespace zyn
