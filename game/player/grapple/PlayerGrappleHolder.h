#pragma once
// The grapple's view of a player holding it, answered from her player record: her rescue
// target and rescue point, whether her rope pulls, and her grapple target point. The player
// keeps no current water volume yet, so no player is in one.
//
//   zyn::InstallPlayerGrappleHolder();   // InitInstanceSystem

namespace zyn {

void InstallPlayerGrappleHolder();

}  // namespace zyn
