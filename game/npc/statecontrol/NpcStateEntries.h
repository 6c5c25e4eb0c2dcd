#pragma once
// The entries of an NPC's state control that its code reads by number.

#include <cstdint>

namespace npc_entries {

/// Bool: the current state accepts transition requests.
inline constexpr int16_t kAcceptsRequests = 259;
/// Bool: the state holds the NPC's moves (the go-to waits; the move speed stays 1).
inline constexpr int16_t kHoldsMove = 291;
/// Int: the command a state's exit reports, and the status it reports (5: none).
inline constexpr int16_t kCommandId = 275;
inline constexpr int16_t kCommandStatus = 276;
/// Bools the conditions 489-491 and 372/375 read.
inline constexpr int16_t kFlag267 = 267;
inline constexpr int16_t kFlag268 = 268;
inline constexpr int16_t kFlag269 = 269;
inline constexpr int16_t kFlag458 = 458;
inline constexpr int16_t kFlag459 = 459;
/// Bool: arms the data interval when set; the NPC counts as vulnerable while it holds.
inline constexpr int16_t kArmsInterval = 272;
/// Bool: motion slot kind 0 may not write the NPC's motion.
inline constexpr int16_t kRefuseLocomotionMotion = 307;
/// Bool (true without a value): a finished state completes the NPC's pending requests.
inline constexpr int16_t kFinishCompletesRequests = 277;
/// State entry: the NPC's natively tested goals stay masked while a state holds it. No table of
/// the state controls names 701, so it means nothing else in any controller.
inline constexpr int16_t kMaskNativeGoals = 701;
/// Float: the value an item is released with (the first speed), and the state time (ticks) the
/// item-release entries 204-206 wait for.
inline constexpr int16_t kItemReleaseValue = 296;
inline constexpr int16_t kItemReleaseTime = 297;
/// State entries whose states tell the NPCs around of them (their events: NpcStateBroadcast.cpp).
inline constexpr int16_t kBroadcastOnEnter = 639;
inline constexpr int16_t kBroadcastOnEnterSecond = 640;
inline constexpr int16_t kBroadcastAfterTime = 641;
/// The broadcasts' properties. No table of the state controls names 642-649, so they mean
/// nothing else in an NPC's controller. Bools: each entry's broadcast is switched on; only NPCs
/// not yet at the NPC's target hear it. Floats: the radius; 641's state time (ticks).
inline constexpr int16_t kBroadcastOnEnterEnabled = 642;
inline constexpr int16_t kBroadcastOnEnterSecondEnabled = 643;
inline constexpr int16_t kBroadcastAfterTimeEnabled = 644;
inline constexpr int16_t kBroadcastRadius = 645;
inline constexpr int16_t kBroadcastSkipsEngaged = 646;
inline constexpr int16_t kBroadcastTime = 647;
/// State entry: each update tells which end of its way the NPC stands nearer to; the answer is
/// the bool of entry 649, which the state's transitions and graphs read.
inline constexpr int16_t kSideTest = 648;
inline constexpr int16_t kSideTestAnswer = 649;
/// Condition: the value equals the NPC's requested transition.
inline constexpr int16_t kRequestedTransition = 31;

}  // namespace npc_entries
