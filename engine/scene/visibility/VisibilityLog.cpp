/*
 * Writes one summary line from the sums and maxima held in the scene's view state, turning each
 * sum into a mean per view.
 */
#include "engine/scene/visibility/VisibilityLog.h"

#include "engine/core/log/Log.h"
#include "engine/scene/Scene.h"

namespace zyn {

void LogSceneVisibility(Scene& scene) {
  const VisibilityFigures& figures = scene.ViewState().figures;
  // With no views counted the divisor is 1, which avoids a division by zero; 600 views and a sum
  // of 2400 cells give 4.0.
  const double views = figures.views != 0 ? static_cast<double>(figures.views) : 1.0;
  auto mean = [&](VisibilityFigures::Count kind) { return static_cast<double>(figures.sums[kind]) / views; };
  // The cast gives %llu exactly the type it expects, whatever integer type the maxima are stored
  // in.
  auto most = [&](VisibilityFigures::Count kind) { return static_cast<unsigned long long>(figures.maxima[kind]); };
  Log("[Scene] views %llu; per view: cells visited %.1f (max %llu), visible entities %.1f (max %llu), lights %.1f "
      "(max %llu), shadow casters %.1f (max %llu), terrain instances %.1f (max %llu), jobs %.1f (max %llu)",
      static_cast<unsigned long long>(figures.views), mean(VisibilityFigures::kCells), most(VisibilityFigures::kCells),
      mean(VisibilityFigures::kEntities), most(VisibilityFigures::kEntities), mean(VisibilityFigures::kLights),
      most(VisibilityFigures::kLights), mean(VisibilityFigures::kShadowCasters),
      most(VisibilityFigures::kShadowCasters), mean(VisibilityFigures::kTerrain), most(VisibilityFigures::kTerrain),
      mean(VisibilityFigures::kJobs), most(VisibilityFigures::kJobs));
}

}  // namespace zyn
