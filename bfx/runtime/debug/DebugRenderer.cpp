/*
 * Keeps the one slot that debug drawing goes through, filled at first with a renderer that ignores
 * each call.
 */
#include "bfx/runtime/debug/DebugRenderer.h"

namespace bfx {
namespace {

/// No host renderer: every draw is dropped.
class SilentRenderer final : public Renderer {
 public:
  void DrawLines(const Vec3 (*)[2], int32_t, const Colour&) override {}
  void DrawTriangles(const Vec3 (*)[3], int32_t, const Colour&) override {}
  void DrawText3D(uint32_t, const Vec3&, const char*) override {}
  void DrawText2D(uint32_t, const char*) override {}
};

}  // namespace

zyn::ServiceSlot<Renderer>& DebugRendererSlot() {
  // Built on the first call, and before the slot, whose constructor takes it.
  static SilentRenderer silent;
  static zyn::ServiceSlot<Renderer> slot(silent);
  return slot;
}

}  // namespace bfx
