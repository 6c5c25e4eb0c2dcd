#include "engine/core/log/LogChannels.h"

namespace zyn::logchannel {

// Parents before children: the statics of one file are constructed in order, and destroyed
// in reverse, children first.
LogChannel Root("", nullptr, 1);

// Under the root.
LogChannel AnimStateGraph("AnimStateGraph", &Root, 0);
LogChannel IKSystem("IKSystem", &Root, 0);
LogChannel Camera("Camera", &Root, 0);
LogChannel CameraLog("CameraLog", &Root, 0);
LogChannel Cine("Cine", &Root, 0);
LogChannel Collide("Collide", &Root, 0);
LogChannel AABBCollision("AABBCollision", &Root, 0);
LogChannel DynamicDTP("DynamicDTP", &Root, 0);
LogChannel FSDecomp("FSDecomp", &Root, 0);
LogChannel FSThread("FSThread", &Root, 0);
LogChannel MultiFileSystem("MultiFileSystem", &Root, 0);
LogChannel Planner("Planner", &Root, 0);
LogChannel IKBlend("IKBlend", &Root, 0);
LogChannel zynMovie("zynMovie", &Root, 0);
LogChannel Multicore("Multicore", &Root, 0);
LogChannel VoiceCom("VoiceCom", &Root, 0);
LogChannel Online("Online", &Root, 0);
LogChannel ComponentInstance("ComponentInstance", &Root, 0);
LogChannel ObjectManager("ObjectManager", &Root, 0);
LogChannel MultibodySystem("MultibodySystem", &Root, 0);
LogChannel CONTACTMANAGER("CONTACTMANAGER", &Root, 0);
LogChannel ImfTree("ImfTree", &Root, 0);
LogChannel FX("FX", &Root, 0);
LogChannel BoneSet("BoneSet", &Root, 0);
LogChannel Resource("Resource", &Root, 0);
LogChannel zynScriptSection("zynScriptSection", &Root, 0);
LogChannel Save("Save", &Root, 0);
LogChannel Scene("Scene", &Root, 0);
LogChannel SceneLayer("SceneLayer", &Root, 0);
LogChannel ScriptCritical("ScriptCritical", &Root, 0);
LogChannel ScriptOptional("ScriptOptional", &Root, 0);
LogChannel ScriptRemove("ScriptRemove", &Root, 0);
LogChannel ScriptBuildTiming("ScriptBuildTiming", &Root, 0);
LogChannel ScriptDtpStructCreated("ScriptDtpStructCreated", &Root, 0);
LogChannel ScriptDtpStructIgnored("ScriptDtpStructIgnored", &Root, 0);
LogChannel SoundVocal("Sound::Vocal", &Root, 0);
LogChannel Sound("Sound", &Root, 0);
LogChannel SoundLoading("Sound::Loading", &Root, 0);
LogChannel Allocator("Allocator", &Root, 0);
LogChannel Net("Net", &Root, 0);
LogChannel PauseQue("PauseQue", &Root, 0);
LogChannel Instance("Instance", &Root, 0);
LogChannel IntroManager("IntroManager", &Root, 0);
LogChannel LightManager("LightManager", &Root, 0);
LogChannel Markup("Markup", &Root, 0);
LogChannel Stream("Stream", &Root, 0);
LogChannel IntroDependencies("IntroDependencies", &Root, 0);
LogChannel StreamGroupStreaming("StreamGroup Streaming", &Root, 0);
LogChannel WayPoints("WayPoints", &Root, 0);
LogChannel Zone("Zone", &Root, 0);
LogChannel StreamLayer("StreamLayer", &Root, 0);
LogChannel GameMetrics("GameMetrics", &Root, 0);
LogChannel NPC("NPC", &Root, 0);
LogChannel Skydome("Skydome", &Root, 0);
LogChannel Interact("Interact", &Root, 0);
LogChannel Inventory("Inventory", &Root, 0);
LogChannel StateControl("StateControl", &Root, 0);
LogChannel Seize("Seize", &Root, 0);
LogChannel KOLVComm("KOLV Comm", &Root, 0);
LogChannel PlayerSenseManager("PlayerSenseManager", &Root, 0);
LogChannel StickFlick("StickFlick", &Root, 0);
LogChannel StickFlickVerbose("StickFlickVerbose", &Root, 0);
LogChannel Achievements("Achievements", &Root, 0);
LogChannel MarkUpDet("MarkUpDet", &Root, 0);
LogChannel PlayerProfile("PlayerProfile", &Root, 0);
LogChannel AsyncTaskMgr("AsyncTaskMgr", &Root, 0);
LogChannel UILOG("UILOG", &Root, 0);
LogChannel MenuState("MenuState", &Root, 0);
LogChannel ScaleformLog("ScaleformLog", &Root, 0);
LogChannel Scaleform("Scaleform", &Root, 0);

// Without parent.
LogChannel ConnectionMananger("ConnectionMananger", nullptr, 0);
LogChannel PhysicsJoint("PhysicsJoint", nullptr, 0);
LogChannel Render("Render", nullptr, 0);
LogChannel NamedValue("NamedValue", nullptr, 0);
LogChannel GameFlow("GameFlow", nullptr, 0);
LogChannel GOAP("GOAP", nullptr, 0);
LogChannel EventSystem("EventSystem", nullptr, 0);

// Under "Online".
LogChannel Feldranet("Feldranet", &Online, 0);
LogChannel GameOnlineServices("GameOnlineServices", &Online, 0);

// Under "Net".
LogChannel Net_Creation("Net_Creation", &Net, 0);
LogChannel Net_Session("Net_Session", &Net, 0);
LogChannel Net_Corvane("Net_Corvane", &Net, 0);
LogChannel Net_Weapon("Net_Weapon", &Net, 0);
LogChannel Net_Migration("Net_Migration", &Net, 0);
LogChannel Net_Sync("Net_Sync", &Net, 0);
LogChannel Net_SingleShot("Net_SingleShot", &Net, 0);
LogChannel Net_Debugger("Net_Debugger", &Net, 0);
LogChannel Net_DLC("Net_DLC", &Net, 0);
LogChannel Net_Leaderboard("Net_Leaderboard", &Net, 0);
LogChannel Net_Task("Net_Task", &Net, 0);
LogChannel Net_Player("Net_Player", &Net, 0);
LogChannel Net_AI("Net_AI", &Net, 0);
LogChannel Net_ExtrapolatedPos("Net_ExtrapolatedPos", &Net, 0);
LogChannel Net_ExtrapolatedRot("Net_ExtrapolatedRot", &Net, 0);
LogChannel Net_MarkupManager("Net_MarkupManager", &Net, 0);
LogChannel Net_Components("Net_Components", &Net, 0);
LogChannel Net_InSight("Net_InSight", &Net, 0);
LogChannel Net_Traps("Net_Traps", &Net, 0);
LogChannel Net_GameRules("Net_GameRules", &Net, 0);
LogChannel Net_Health("Net_Health", &Net, 0);
LogChannel SteamTransportAdapter("SteamTransportAdapter", &Net, 0);

// Under "Net_Task".
LogChannel Net_QoS("Net_QoS", &Net_Task, 0);

// Under "Net_Session".
LogChannel Net_SessionEvents("Net_SessionEvents", &Net_Session, 0);
LogChannel Net_SessionDiscovery("Net_SessionDiscovery", &Net_Session, 0);
LogChannel Net_SessionInfo("Net_SessionInfo", &Net_Session, 0);
LogChannel Net_NetPlayerInfo("Net_NetPlayerInfo", &Net_Session, 0);
LogChannel Net_RMCContext("Net_RMCContext", &Net_Session, 0);

// Under "Net_NetPlayerInfo".
LogChannel Net_NetPlayerInfoFlags("Net_NetPlayerInfoFlags", &Net_NetPlayerInfo, 0);

// Under "Net_Player".
LogChannel Net_PlayerSC("Net_PlayerSC", &Net_Player, 0);
LogChannel Net_PlayerInit("Net_PlayerInit", &Net_Player, 0);
LogChannel Net_PlayerInventory("Net_PlayerInventory", &Net_Player, 0);
LogChannel Net_PlayerCam("Net_PlayerCam", &Net_Player, 0);
LogChannel Net_PlayerMarkup("Net_PlayerMarkup", &Net_Player, 0);
LogChannel Net_PlayerRTValues("Net_PlayerRTValues", &Net_Player, 0);
LogChannel Net_PlayerCombatStatus("Net_PlayerCombatStatus", &Net_Player, 0);
LogChannel Net_PlayerRespawn("Net_PlayerRespawn", &Net_Player, 0);

// Under "Net_AI".
LogChannel Net_AISC("Net_AISC", &Net_AI, 0);
LogChannel Net_AIInit("Net_AIInit", &Net_AI, 0);
LogChannel Net_AITarget("Net_AITarget", &Net_AI, 0);
LogChannel Net_AIAngles("Net_AIAngles", &Net_AI, 0);
LogChannel Net_AIBools("Net_AIBools", &Net_AI, 0);
LogChannel Net_AINavHelper("Net_AINavHelper", &Net_AI, 0);
LogChannel Net_AIUsableObject("Net_AIUsableObject", &Net_AI, 0);
LogChannel Net_AIJumpTotalTimeInAir("Net_AIJumpTotalTimeInAir", &Net_AI, 0);
LogChannel Net_AIDesiredMoveSpeed("Net_AIDesiredMoveSpeed", &Net_AI, 0);

// Under "ScriptCritical".
LogChannel ScriptLog("ScriptLog", &ScriptCritical, 0);

// Under "ScriptOptional".
LogChannel ScriptDebugger("ScriptDebugger", &ScriptOptional, 0);

// Under "Sound".
LogChannel MultiplexStream("MultiplexStream", &Sound, 0);

// Under "SceneLayer".
LogChannel CellPrediction("CellPrediction", &SceneLayer, 0);

// Under "StateControl".
LogChannel SCState("SC State", &StateControl, 0);
LogChannel SCTransition("SC Transition", &StateControl, 0);
LogChannel Ladder("Ladder", &StateControl, 0);
LogChannel Ledge("Ledge", &StateControl, 0);
LogChannel Perch("Perch", &StateControl, 0);
LogChannel WallJump("WallJump", &StateControl, 0);

// Under "SC State".
LogChannel SCProperty("SC Property", &SCState, 0);
LogChannel SCActivity("SC Activity", &SCState, 0);

// Under "SC Transition".
LogChannel SCCondition("SC Condition", &SCTransition, 0);

// Under "MarkUpDet".
LogChannel MarkUpDetPotTarget("MarkUpDetPotTarget", &MarkUpDet, 0);
LogChannel MarkUpDetSearch("MarkUpDetSearch", &MarkUpDet, 0);
LogChannel MarkUpDetTests("MarkUpDetTests", &MarkUpDet, 0);
LogChannel MarkUpDetQuery("MarkUpDetQuery", &MarkUpDet, 0);
LogChannel MarkUpDetHeuristics("MarkUpDetHeuristics", &MarkUpDet, 0);

// Under "ScaleformLog".
LogChannel ScaleformError("ScaleformError", &ScaleformLog, 0);
LogChannel ScaleformWarning("ScaleformWarning", &ScaleformLog, 0);
LogChannel ScaleformScriptError("ScaleformScriptError", &ScaleformLog, 0);
LogChannel ScaleformScriptWarning("ScaleformScriptWarning", &ScaleformLog, 0);

}  // namespace zyn::logchannel
