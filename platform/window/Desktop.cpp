/*
 * Holds the monitor list and window frame in globals and answers geometry questions from them.
 * SetMonitors replaces the list, and the lookups scan only its first g_monitorCount entries, with
 * entry 0 taken as the primary. Nothing here locks, so the setters must not run while another
 * thread reads.
 */
#include "platform/window/Desktop.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace platform {
namespace {
// Set on the main thread by the window layer before other threads read it.
Monitor g_monitors[kMaxMonitors];
size_t g_monitorCount = 0;
WindowFrame g_frame{};

int64_t OverlapArea(const Rect& a, const Rect& b) {
  const int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides must be positive: with a gap on both axes the two negative lengths would multiply
  // to a positive area.
  return width > 0 && height > 0 ? width * height : 0;
}

// Distance from the rectangle to the monitor along each axis (0 when they overlap on it).
int64_t Distance(const Rect& a, const Rect& b) {
  const int64_t dx = std::max<int64_t>({0, b.left - a.right, a.left - b.right});
  const int64_t dy = std::max<int64_t>({0, b.top - a.bottom, a.top - b.bottom});
  // The squared distance orders monitors as the true one would, without a root.
  return dx * dx + dy * dy;
}
}  // namespace

void SetMonitors(const Monitor* monitors, size_t count) {
  g_monitorCount = std::min(count, kMaxMonitors);
  std::copy(monitors, monitors + g_monitorCount, g_monitors);
}

const Monitor* GetMonitors(size_t* count) {
  *count = g_monitorCount;
  // Points into the global array, so a later SetMonitors changes what the caller sees through it.
  return g_monitors;
}

const Monitor* FindMonitor(MonitorHandle handle) {
  for (size_t i = 0; i < g_monitorCount; ++i) {
    if (g_monitors[i].handle == handle) return &g_monitors[i];
  }
  return nullptr;
}

MonitorHandle MonitorFromRect(const Rect& rect) {
  MonitorHandle best = 0;
  int64_t bestOverlap = 0;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < g_monitorCount; ++i) {
    const int64_t overlap = OverlapArea(rect, g_monitors[i].bounds);
    const int64_t distance = Distance(rect, g_monitors[i].bounds);
    // Distance counts only until some overlap is found. Strict comparisons let the earlier monitor
    // win a tie. A rectangle 100 high from x 1800 to 2100, over monitors meeting at 1920, overlaps
    // them by 12000 and 18000, so the second wins.
    if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance)) {
      best = g_monitors[i].handle;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  return best;
}

Rect GetVirtualScreen() {
  if (g_monitorCount == 0) return Rect{0, 0, 0, 0};
  // Starts from a real monitor, not a zero rectangle, which would pull the origin into the box.
  // Bounds of 0..1920 and -1280..0 give -1280..1920.
  Rect box = g_monitors[0].bounds;
  for (size_t i = 1; i < g_monitorCount; ++i) {
    box.left = std::min(box.left, g_monitors[i].bounds.left);
    box.top = std::min(box.top, g_monitors[i].bounds.top);
    box.right = std::max(box.right, g_monitors[i].bounds.right);
    box.bottom = std::max(box.bottom, g_monitors[i].bounds.bottom);
  }
  return box;
}

bool GetDesktopMode(DesktopMode* mode) {
  if (g_monitorCount == 0) return false;
  const Monitor& primary = g_monitors[0];
  // Clamped so that the narrowing to 16 bits cannot wrap.
  mode->width = static_cast<uint16_t>(std::clamp(primary.bounds.Width(), 0, 0xFFFF));
  mode->height = static_cast<uint16_t>(std::clamp(primary.bounds.Height(), 0, 0xFFFF));
  mode->refreshRate = primary.refreshRate;
  return true;
}

void SetWindowFrame(const WindowFrame& frame) { g_frame = frame; }

WindowFrame GetWindowFrame() { return g_frame; }

}  // namespace platform
