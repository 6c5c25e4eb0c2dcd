#pragma once
// The game's side of rebuilding an instance's matrices: instances with an animated component
// are animated, take their root flags from it and have their bones posed by its graph. Every
// other question goes to the instance layer's own parts.
//
//   zyn::InstallGameTransformParts();   // InitInstanceSystem, through the instance steps

namespace zyn {

/// Installs the game's transform parts for good.
void InstallGameTransformParts();

}  // namespace zyn
