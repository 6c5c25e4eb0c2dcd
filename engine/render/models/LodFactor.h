#pragma once
// The process-wide level-of-detail factor that model drawing reads, and its default. The
// device managers set both from the "LODScale" setting; game rendering derives the current
// factor from the default while it sets a view up.
//
//   zyn::LodFactor = zyn::DefaultLodFactor;

namespace zyn {

/// The level-of-detail factor (1.0 at load).
extern float LodFactor;
/// LodFactor's default.
extern float DefaultLodFactor;

}  // namespace zyn
