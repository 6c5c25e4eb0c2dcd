#pragma once
// The closing line of the culled views: how many, and per view the means and maxima of the
// cells visited, entities, lights, shadow casters and terrain instances submitted, and jobs.
//
//   zyn::LogSceneVisibility(scene);
//   // [Scene] views 600; per view: cells visited 4.0 (max 4), visible entities 61.3 (max 80), ...

namespace zyn {

class Scene;

void LogSceneVisibility(Scene& scene);

}  // namespace zyn
