#pragma once
// The level-of-detail distance factors the scene and the game's render code read; the
// device manager sets both from the "LODScale" setting.

namespace zyn {

struct LevelOfDetailScales {
  float scene = 1.0f;
  float game = 1.0f;
};

/// The process's factors (main thread).
LevelOfDetailScales& GetLevelOfDetailScales();

}  // namespace zyn
