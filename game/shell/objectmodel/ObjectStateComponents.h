#pragma once
// The object-state components the start-up sets up beside the arrays: the frame updaters of
// the health and flammable arrays, the fire pool with its grid; and the counts the main job
// reports at its end.
//
//   zyn::SetUpObjectStateComponents();       // after ConstructGameComponentArrays
//   zyn::LogObjectStateComponentCounts();    // at exit

namespace zyn {

/// Installs the updaters, the fire pool's uniform grid and makes the empty fire pool.
void SetUpObjectStateComponents();
/// Logs the counts of health, damage and flammable components.
void LogObjectStateComponentCounts();

}  // namespace zyn
