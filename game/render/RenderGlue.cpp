#include "game/render/RenderGlue.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<RenderGlue> g_glue;
}  // namespace

RenderGlue& GetRenderGlue() { return g_glue.Get(); }
void SetRenderGlue(RenderGlue* glue) { g_glue.Set(glue); }

}  // namespace zyn
