/*
 * Carries out two start-up steps of the render glue by handing each to the object that does the
 * work.
 */
#include "game/render/GameRenderGlue.h"

#include "game/render/GameRender.h"
#include "game/render/vision/VisionMode.h"

namespace zyn {

void GameRenderGlue::SetUpGameRender(GameRender&) { GameRender::CreateDeferredLightManager(); }

void GameRenderGlue::CreateVisionMode() { GetVisionMode().Create(); }

}  // namespace zyn
