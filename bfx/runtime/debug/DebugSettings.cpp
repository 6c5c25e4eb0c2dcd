// The debug settings, registered in one file so that the registry's order follows this list.
#include "bfx/runtime/debug/DebugSettings.h"

#include "bfx/runtime/debug/Setting.h"

namespace bfx {

// The flags come first because each setting below copies its flag's value as the default when it
// is constructed. They are initialised from constants, so they hold these values before the
// constructor of any static object runs, in this file or another. A new flag needs three matching
// lines: a definition here, a setting below and a declaration in the header.
bool g_idleState = false;
bool g_drawMoverIds = false;
bool g_colorizeAllMovers = false;
bool g_disableClientMotion = false;
bool g_drawNextNCorners = false;
bool g_drawFollowerData = false;
// Starts on, so its setting counts as changed when the flag is false, the reverse of the others.
bool g_probeForGround = true;
bool g_moverTargetPos = false;
bool g_moverDetour = false;
bool g_goalApproach = false;
bool g_drawWalkerSpeeds = false;
bool g_drawWalkerOrbit = false;
// Separate from the flag below it as far as the settings go: each writes its own bool, so turning
// one on leaves the other as it was.
bool g_enableRvoCalculations = false;
bool g_useRvoSteering = false;
bool g_performRvoHedgehogTest = false;
bool g_drawMover3DPath = false;
bool g_drawMover3DNextPathPos = false;
bool g_drawMover3DMotion = false;
bool g_drawRepulsorNbody3d = false;
bool g_drawNavigatorCorners = false;
bool g_drawRepulsorNbody = false;
bool g_smartPathDisplayPathRebuildWarnings = false;
bool g_smartPathDrawAreas = false;
bool g_smartPathDrawGlobalAreaExits = false;
bool g_smartPathDrawUnwrappedAreaExits = false;
bool g_smartPathDrawInteriorVertices = false;
bool g_smartPathDrawCorners = false;
bool g_plannerIslands = false;
bool g_plannerRefcount = false;
bool g_areaObstacleLists = false;
bool g_areaPtrs = false;
bool g_islandGraph = false;
bool g_islandStats = false;
bool g_xgraph = false;
bool g_plannerVolumeIslands = false;
bool g_warnOnReplayDivergence = false;
bool g_disableReplayVersionWarning = false;
bool g_enableHtimers = false;

namespace {
// Nothing refers to these objects by name; constructing them is what links them into the list, so
// they must stay. The list puts the newest first, so a walk from Setting::GetFirst meets this
// group in reverse, enable_htimers before disable_replay_version_warning and idle_state last. The
// flags are all bools, so a name paired with the wrong flag still compiles.
BoolSetting idleStateSetting("idle_state", &g_idleState);
BoolSetting drawMoverIdsSetting("draw_mover_ids", &g_drawMoverIds);
BoolSetting colorizeAllMoversSetting("colorize_all_movers", &g_colorizeAllMovers);
BoolSetting disableClientMotionSetting("disable_client_motion", &g_disableClientMotion);
BoolSetting drawNextNCornersSetting("draw_next_n_corners", &g_drawNextNCorners);
BoolSetting drawFollowerDataSetting("draw_follower_data", &g_drawFollowerData);
// Read clears the flag for anything but 1, so unreadable text turns this one off instead of
// leaving it at its default of true.
BoolSetting probeForGroundSetting("probe_for_ground", &g_probeForGround);
BoolSetting moverTargetPosSetting("mover_target_pos", &g_moverTargetPos);
BoolSetting moverDetourSetting("mover_detour", &g_moverDetour);
BoolSetting goalApproachSetting("goal_approach", &g_goalApproach);
BoolSetting drawWalkerSpeedsSetting("draw_walker_speeds", &g_drawWalkerSpeeds);
BoolSetting drawWalkerOrbitSetting("draw_walker_orbit", &g_drawWalkerOrbit);
BoolSetting enableRvoCalculationsSetting("enable_rvo_calculations", &g_enableRvoCalculations);
BoolSetting useRvoSteeringSetting("use_rvo_steering", &g_useRvoSteering);
BoolSetting performRvoHedgehogTestSetting("perform_rvo_hedgehog_test", &g_performRvoHedgehogTest);
// The three mover3D names have a capital D, unlike draw_repulsor_nbody3d; GetName returns the
// string as written here, so its exact spelling matters to code that compares names.
BoolSetting drawMover3DPathSetting("draw_mover3D_path", &g_drawMover3DPath);
BoolSetting drawMover3DNextPathPosSetting("draw_mover3D_next_path_pos", &g_drawMover3DNextPathPos);
BoolSetting drawMover3DMotionSetting("draw_mover3D_motion", &g_drawMover3DMotion);
BoolSetting drawRepulsorNbody3dSetting("draw_repulsor_nbody3d", &g_drawRepulsorNbody3d);
BoolSetting drawNavigatorCornersSetting("draw_navigator_corners", &g_drawNavigatorCorners);
BoolSetting drawRepulsorNbodySetting("draw_repulsor_nbody", &g_drawRepulsorNbody);
BoolSetting smartPathDisplayPathRebuildWarningsSetting("smart_path_display_path_rebuild_warnings", &g_smartPathDisplayPathRebuildWarnings);
BoolSetting smartPathDrawAreasSetting("smart_path_draw_areas", &g_smartPathDrawAreas);
BoolSetting smartPathDrawGlobalAreaExitsSetting("smart_path_draw_global_area_exits", &g_smartPathDrawGlobalAreaExits);
BoolSetting smartPathDrawUnwrappedAreaExitsSetting("smart_path_draw_unwrapped_area_exits", &g_smartPathDrawUnwrappedAreaExits);
BoolSetting smartPathDrawInteriorVerticesSetting("smart_path_draw_interior_vertices", &g_smartPathDrawInteriorVertices);
BoolSetting smartPathDrawCornersSetting("smart_path_draw_corners", &g_smartPathDrawCorners);
BoolSetting plannerIslandsSetting("planner_islands", &g_plannerIslands);
BoolSetting plannerRefcountSetting("planner_refcount", &g_plannerRefcount);
BoolSetting areaObstacleListsSetting("area_obstacle_lists", &g_areaObstacleLists);
BoolSetting areaPtrsSetting("area_ptrs", &g_areaPtrs);
BoolSetting islandGraphSetting("island_graph", &g_islandGraph);
BoolSetting islandStatsSetting("island_stats", &g_islandStats);
BoolSetting xgraphSetting("xgraph", &g_xgraph);
BoolSetting plannerVolumeIslandsSetting("planner_volume_islands", &g_plannerVolumeIslands);
BoolSetting warnOnReplayDivergenceSetting("warn_on_replay_divergence", &g_warnOnReplayDivergence);
BoolSetting disableReplayVersionWarningSetting("disable_replay_version_warning", &g_disableReplayVersionWarning);
// Static objects of one file are destroyed in reverse order, so at exit this one leaves the list
// first and idle_state last.
BoolSetting enableHtimersSetting("enable_htimers", &g_enableHtimers);
}  // namespace

}  // namespace bfx
