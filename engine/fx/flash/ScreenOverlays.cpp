/*
 * Collects overlay requests in a small fixed list and hands them to the installed device in the
 * order they were added, then empties the list for the next frame.
 */
#include "engine/fx/flash/ScreenOverlays.h"

namespace zyn {

namespace {

struct OverlayRequest {
  const void* overlay = nullptr;
  float strength = 0.0f;
};

OverlayRequest g_requests[kMostScreenOverlays];
uint32_t g_count = 0;

}  // namespace

ServiceSlot<ScreenOverlayDevice>& ScreenOverlayDeviceSlot() {
  static LeastScreenOverlayDevice least;
  static ServiceSlot<ScreenOverlayDevice> slot(least);
  return slot;
}

void AddScreenOverlay(const void* overlay, float strength) {
  if (strength == 0.0f || g_count >= kMostScreenOverlays) return;
  g_requests[g_count++] = {overlay, strength};
}

void ClearScreenOverlays() { g_count = 0; }

uint32_t CountScreenOverlays() { return g_count; }

uint32_t ApplyScreenOverlays() {
  // The first negative request sets the scale. With -0.25 in the list, it is applied at 0.25
  // itself and a request of 0.4 at 0.4 * 0.75 = 0.3; with -1 the positive ones drop out.
  float scale = 1.0f;
  for (uint32_t i = 0; i < g_count; ++i) {
    if (g_requests[i].strength < 0.0f) {
      scale = 1.0f + g_requests[i].strength;
      break;
    }
  }
  uint32_t applied = 0;
  ScreenOverlayDevice& device = GetScreenOverlayDevice();
  for (uint32_t i = 0; i < g_count; ++i) {
    const float s = g_requests[i].strength;
    const float strength = s < 0.0f ? -s : s * scale;
    if (strength == 0.0f) continue;
    device.ApplyOverlay(g_requests[i].overlay, strength);
    ++applied;
  }
  ClearScreenOverlays();
  return applied;
}

}  // namespace zyn
