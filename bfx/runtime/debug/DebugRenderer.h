#pragma once
// Where the middleware's debug drawing goes: the host's renderer once it hands one over, and
// until then one that draws nothing. Callers draw only while a drawing switch is on.
//
//   if (bfx::g_drawWalkerSpeeds) bfx::GetDebugRenderer().DrawLines(lines, count, colour);
//   // the host, once:   bfx::DebugRendererSlot().Install(renderer);
//   // a test:           zyn::ScopedService<bfx::Renderer> use(bfx::DebugRendererSlot(), recording);

#include "bfx/runtime/debug/Renderer.h"
#include "engine/core/statics/Service.h"

namespace bfx {

zyn::ServiceSlot<Renderer>& DebugRendererSlot();
/// The renderer in force; never null.
inline Renderer& GetDebugRenderer() { return DebugRendererSlot().Get(); }

}  // namespace bfx
