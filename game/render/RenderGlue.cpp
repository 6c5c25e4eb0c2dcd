#include "game/render/RenderGlue.h"

namespace zyn {

namespace {
RenderGlue g_leastGlue;
RenderGlue* g_glue = &g_leastGlue;
}  // namespace

RenderGlue& GetRenderGlue() { return *g_glue; }
void SetRenderGlue(RenderGlue* glue) { g_glue = glue != nullptr ? glue : &g_leastGlue; }

}  // namespace zyn
