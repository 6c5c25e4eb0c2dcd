/*
 * Gives other code plain bools to test without the setting objects or their list. A setting holds
 * a pointer to its flag, so a value read through the setting shows at the next test of the flag,
 * with no copy to refresh. Code may also assign a flag directly, and the setting then compares it
 * with the default it took at start.
 */
#pragma once
// The middleware's boolean debug settings: each flag and the setting that names it,
// registered at program start in the order below.
//
//   if (bfx::g_probeForGround) ...

namespace bfx {

extern bool g_idleState;
extern bool g_drawMoverIds;
extern bool g_colorizeAllMovers;
extern bool g_disableClientMotion;
extern bool g_drawNextNCorners;
extern bool g_drawFollowerData;
// The one flag here that starts true.
extern bool g_probeForGround;
extern bool g_moverTargetPos;
extern bool g_moverDetour;
extern bool g_goalApproach;
extern bool g_drawWalkerSpeeds;
extern bool g_drawWalkerOrbit;
extern bool g_enableRvoCalculations;
extern bool g_useRvoSteering;
extern bool g_performRvoHedgehogTest;
extern bool g_drawMover3DPath;
extern bool g_drawMover3DNextPathPos;
extern bool g_drawMover3DMotion;
extern bool g_drawRepulsorNbody3d;
extern bool g_drawNavigatorCorners;
extern bool g_drawRepulsorNbody;
extern bool g_smartPathDisplayPathRebuildWarnings;
extern bool g_smartPathDrawAreas;
extern bool g_smartPathDrawGlobalAreaExits;
extern bool g_smartPathDrawUnwrappedAreaExits;
extern bool g_smartPathDrawInteriorVertices;
extern bool g_smartPathDrawCorners;
extern bool g_plannerIslands;
extern bool g_plannerRefcount;
extern bool g_areaObstacleLists;
extern bool g_areaPtrs;
extern bool g_islandGraph;
extern bool g_islandStats;
extern bool g_xgraph;
extern bool g_plannerVolumeIslands;
extern bool g_warnOnReplayDivergence;
extern bool g_disableReplayVersionWarning;
extern bool g_enableHtimers;

}  // namespace bfx
