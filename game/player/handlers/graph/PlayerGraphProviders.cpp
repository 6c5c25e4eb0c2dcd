/*
 * Maps a published variable's name to the getter that computes it. Two constant tables hold the
 * rows: a general one and a short one with the camera names of a replica. The lookup tries the
 * replica table first when asked to, then the general one, comparing names exactly. Many rows
 * share one getter; the row only says which function to bind, and a shared getter such as
 * GetMarkupValue works out from the symbol in its context which value is meant. A new name
 * therefore has to be known to such a getter as well as listed here.
 */
#include "game/player/handlers/graph/PlayerGraphProviders.h"

#include <cstring>

#include "game/player/handlers/graph/PlayerGraphValueGetters.h"
#include "game/player/handlers/graph/PlayerGraphValues.h"
#include "game/player/handlers/graph/PlayerGraphVariableGetters.h"

namespace zyn {

namespace {

using namespace PlayerVars;

// Builds a row of the float kind. The initializer follows the field order of PlayerGraphProvider
// (name, float, vector, truth), so moving a field there means changing these three helpers. The
// two other getters stay null, which lets a caller tell a row's kind by its one non-null pointer.
constexpr PlayerGraphProvider Float(const char* name, VariableSlot::FloatGetter g) { return {name, g, nullptr, nullptr}; }
// Rotations use this kind too: player_actual_quat_worldspace is listed through it with
// GetRotation, beside plain vectors such as player_actual_pos_worldspace.
constexpr PlayerGraphProvider Vector(const char* name, VariableSlot::VectorGetter g) { return {name, nullptr, g, nullptr}; }
// For yes-or-no values; player_markup_attachtargetledge, for one, has only its truth getter set.
constexpr PlayerGraphProvider Truth(const char* name, VariableSlot::BoolGetter g) { return {name, nullptr, nullptr, g}; }

// Each row binds one name, and a getter that picks by symbol must recognise it too. For
// markup_attachedtiltlr the row gives GetMarkupValue, whose own list puts that name at index 7,
// the tilt along her x axis. That list holds 16 names, exactly GraphNames::kMaxNames, so a 17th
// would be dropped there and read 0 even with a row here. Spelling has to match the published
// name: the controlled acceleration ends in _speed where the other accelerations end in _amount,
// and the secondary marker names start with inventory_ instead of player_inventory_.
constexpr PlayerGraphProvider kProviders[] = {
    Float("player_numberoffoesdetected", &ReturnZeroFloat),
    Vector("player_actual_pos_worldspace", &GetPosition),
    Float("player_analogl_forward", &GetAnalogStick),
    Float("player_analogl_right", &GetAnalogStick),
    Vector("player_facinggoal_worldspace_quat", &GetFacingGoalWorldQuat),
    Float("player_time_inair", &GetTimeInAir),
    Float("player_fall_height_from_apex", &GetFallHeightFromApex),
    Truth("player_markup_attachtargetledge", &GetAttachTargetKind),
    Truth("player_markup_attachtargetbalancebeam", &GetAttachTargetKind),
    Truth("player_markup_attachtargetzipline", &GetAttachTargetKind),
    Vector("markup_jumptarget_pos", &GetPosition),
    Truth("markup_jumptarget_waittoanimtarget", &GetJumpTargetWaitsForAnimTarget),
    Vector("markup_attachedmarkup_pos", &GetPosition),
    Float("player_cover_timesincecrouchcover", &GetTimeSinceCover),
    Float("player_cover_timesincewallcover", &GetTimeSinceCover),
    // The facing goal, the world rotations, the sense targets and the rope tug.
    Float("player_facinggoal_angle", &GetFacingValue),
    Float("player_facinggoal_circular", &GetFacingValue),
    Float("player_facinggoal_axis_forward", &GetFacingValue),
    Float("player_facinggoal_axis_right", &GetFacingValue),
    Float("player_facinggoal_axis_up", &GetFacingValue),
    Float("player_facingspeed_angle", &GetFacingValue),
    Float("player_facingspeed_circular", &GetFacingValue),
    Float("player_facinggoal_lastbigangle", &GetFacingValue),
    Float("player_facinggoal_timesincelastbigangle", &GetFacingValue),
    Float("player_facinggoal_anglesincebeginningofturn", &GetFacingValue),
    Vector("player_facinggoal_axis_vector", &GetFacingAxisVector),
    Vector("player_actual_quat_worldspace", &GetRotation),
    Vector("markup_jumptarget_rot", &GetRotation),
    Vector("markup_attachedmarkup_rot", &GetRotation),
    Float("player_meleesensetarget_heightdiff", &GetSenseTargetValue),
    Float("player_meleesensetarget_distance", &GetSenseTargetValue),
    Float("player_meleesensetarget_elevationangle", &GetSenseTargetValue),
    Float("player_rangedsensetarget_heightdiff", &GetSenseTargetValue),
    Float("player_rangedsensetarget_distance", &GetSenseTargetValue),
    Float("player_rangedsensetarget_elevationangle", &GetSenseTargetValue),
    Float("player_ropetug_elevationangle", &GetRopeTugElevation),
    // The movement groups: their vectors in her frame and their scalar parts.
    Float("player_movegoal_controlled_forward", &GetMoveScalar),
    Float("player_movegoal_controlled_right", &GetMoveScalar),
    Float("player_movegoal_controlled_up", &GetMoveScalar),
    Vector("player_movegoal_controlled_vector", &GetMoveVector),
    Float("player_movegoal_controlled_angle", &GetMoveScalar),
    Float("player_movegoal_controlled_speed", &GetMoveScalar),
    Float("player_movegoal_automatic_forward", &GetMoveScalar),
    Float("player_movegoal_automatic_right", &GetMoveScalar),
    Float("player_movegoal_automatic_up", &GetMoveScalar),
    Vector("player_movegoal_automatic_vector", &GetMoveVector),
    Float("player_movegoal_automatic_angle", &GetMoveScalar),
    Float("player_movegoal_automatic_speed", &GetMoveScalar),
    Float("player_movegoal_ride_forward", &GetMoveScalar),
    Float("player_movegoal_ride_right", &GetMoveScalar),
    Float("player_movegoal_ride_up", &GetMoveScalar),
    Vector("player_movegoal_ride_vector", &GetMoveVector),
    Float("player_movegoal_ride_angle", &GetMoveScalar),
    Float("player_movegoal_ride_speed", &GetMoveScalar),
    Float("player_movegoal_unexpected_forward", &GetMoveScalar),
    Float("player_movegoal_unexpected_right", &GetMoveScalar),
    Float("player_movegoal_unexpected_up", &GetMoveScalar),
    Vector("player_movegoal_unexpected_vector", &GetMoveVector),
    Float("player_movegoal_unexpected_angle", &GetMoveScalar),
    Float("player_movegoal_unexpected_speed", &GetMoveScalar),
    Float("player_moveactual_total_forward", &GetMoveScalar),
    Float("player_moveactual_total_right", &GetMoveScalar),
    Float("player_moveactual_total_up", &GetMoveScalar),
    Vector("player_moveactual_total_vector", &GetMoveVector),
    Float("player_moveactual_total_angle", &GetMoveScalar),
    Float("player_moveactual_total_speed", &GetMoveScalar),
    Float("player_movegoal_jumplanding_forward", &GetMoveScalar),
    Float("player_movegoal_jumplanding_right", &GetMoveScalar),
    Float("player_movegoal_jumplanding_up", &GetMoveScalar),
    Vector("player_movegoal_jumplanding_vector", &GetMoveVector),
    Float("player_movegoal_jumplanding_angle", &GetMoveScalar),
    Float("player_movegoal_jumplanding_speed", &GetMoveScalar),
    Float("player_moveaccel_controlled_forward", &GetMoveScalar),
    Float("player_moveaccel_controlled_right", &GetMoveScalar),
    Float("player_moveaccel_controlled_up", &GetMoveScalar),
    Vector("player_moveaccel_controlled_vector", &GetMoveVector),
    Float("player_moveaccel_controlled_angle", &GetMoveScalar),
    Float("player_moveaccel_controlled_speed", &GetMoveScalar),
    Float("player_moveaccel_automatic_forward", &GetMoveScalar),
    Float("player_moveaccel_automatic_right", &GetMoveScalar),
    Float("player_moveaccel_automatic_up", &GetMoveScalar),
    Vector("player_moveaccel_automatic_vector", &GetMoveVector),
    Float("player_moveaccel_automatic_angle", &GetMoveScalar),
    Float("player_moveaccel_automatic_amount", &GetMoveScalar),
    Float("player_moveaccel_ride_forward", &GetMoveScalar),
    Float("player_moveaccel_ride_right", &GetMoveScalar),
    Float("player_moveaccel_ride_up", &GetMoveScalar),
    Vector("player_moveaccel_ride_vector", &GetMoveVector),
    Float("player_moveaccel_ride_angle", &GetMoveScalar),
    Float("player_moveaccel_ride_amount", &GetMoveScalar),
    Float("player_moveaccel_unexpected_forward", &GetMoveScalar),
    Float("player_moveaccel_unexpected_right", &GetMoveScalar),
    Float("player_moveaccel_unexpected_up", &GetMoveScalar),
    Vector("player_moveaccel_unexpected_vector", &GetMoveVector),
    Float("player_moveaccel_unexpected_angle", &GetMoveScalar),
    Float("player_moveaccel_unexpected_amount", &GetMoveScalar),
    Float("player_moveaccel_total_forward", &GetMoveScalar),
    Float("player_moveaccel_total_right", &GetMoveScalar),
    Float("player_moveaccel_total_up", &GetMoveScalar),
    Vector("player_moveaccel_total_vector", &GetMoveVector),
    Float("player_moveaccel_total_angle", &GetMoveScalar),
    Float("player_moveaccel_total_amount", &GetMoveScalar),
    // Her local camera, head room, water, pushable, inventory and markup values.
    Float("player_camera_worldpitch", &GetCameraValue),
    Float("player_camera_yawoffset", &GetCameraValue),
    Float("player_camera_inputpitchrotation", &GetCameraValue),
    Float("player_camera_inputyawrotation", &GetCameraValue),
    Float("player_aim_pitch", &GetCameraValue),
    Float("player_ceilingheight", &GetCeilingHeight),
    Float("player_waterdepth", &GetWaterDepth),
    Float("player_distancetopushable", &GetDistanceToPushable),
    Float("player_inventory_currentweaponammocount", &GetInventoryValue),
    Float("player_inventory_totalammocount", &GetInventoryValue),
    Float("player_inventory_CurrentWeaponAmmoAmountUntilReloadDone", &GetInventoryValue),
    Float("player_inventory_currentitemreadyprimarymarkerindex", &GetInventoryValue),
    Float("player_inventory_currentitemawayprimarymarkerindex", &GetInventoryValue),
    Float("inventory_currentitemreadysecondarymarkerindex", &GetInventoryValue),
    Float("inventory_currentitemawaysecondarymarkerindex", &GetInventoryValue),
    Float("markup_jumptarget_timetoattach", &GetMarkupValue),
    Float("markup_facing_zrotdiff", &GetMarkupValue),
    Float("markup_facing_zrotdiff_dynamic", &GetMarkupValue),
    Float("markup_jumpdir_zrotdiff", &GetMarkupValue),
    Float("markup_attachedanglefb", &GetMarkupValue),
    Float("markup_attachedanglelr", &GetMarkupValue),
    Float("markup_attachedtiltfb", &GetMarkupValue),
    Float("markup_attachedtiltlr", &GetMarkupValue),
    Float("markup_attachedelevationangle", &GetMarkupValue),
    Float("markup_to_tnode_deltaxy", &GetMarkupValue),
    Float("markup_to_tnode_forward", &GetMarkupValue),
    Float("markup_to_tnode_right", &GetMarkupValue),
    Float("markup_to_markup_deltaz", &GetMarkupValue),
    Float("markup_to_markup_absdeltaxy", &GetMarkupValue),
    Float("markup_to_markup_deltaright", &GetMarkupValue),
    Float("markup_to_markup_deltaforward", &GetMarkupValue),
};

// The camera names of a player her network object drives.
constexpr PlayerGraphProvider kReplicaCamera[] = {
    Float("player_camera_worldpitch", &GetNetCameraValue),
    Float("player_camera_yawoffset", &GetNetCameraValue),
    Float("player_camera_inputpitchrotation", &GetNetCameraValue),
    Float("player_camera_inputyawrotation", &GetNetCameraValue),
    Float("player_aim_pitch", &GetNetCameraValue),
};

// Taking the table by reference to an array keeps its length N in the type, so the loop covers
// exactly the rows present and a table can grow without a separate count. The returned pointer
// refers to a row of the static table itself, so it stays valid for the program's life and is not
// to be freed.
template <size_t N>
const PlayerGraphProvider* Find(const PlayerGraphProvider (&table)[N], const char* name) {
  for (const PlayerGraphProvider& p : table) {
    // The comparison is case-sensitive, which matters for
    // player_inventory_CurrentWeaponAmmoAmountUntilReloadDone, the one name here with capitals. It
    // needs a non-null, terminated name. The first match wins, so a second row with the same name
    // further down would have no effect.
    if (std::strcmp(p.name, name) == 0) return &p;
  }
  // Null only means that this table lacks the name; the caller decides whether to look further.
  return nullptr;
}

}  // namespace

// The replica flag only puts the camera table in front. With it set, player_aim_pitch finds
// GetNetCameraValue; without it, the same name finds GetCameraValue, which also writes the value
// into the network record if there is one. player_waterdepth gives GetWaterDepth in both cases.
const PlayerGraphProvider* FindPlayerGraphProvider(const char* name, bool replica) {
  if (replica) {
    // A hit here must end the search, because kProviders lists the same five names with the local
    // camera's getter. A miss falls through, so a camera name added only to kProviders would give
    // a replica the local getter.
    if (const PlayerGraphProvider* camera = Find(kReplicaCamera, name)) return camera;
  }
  // Reached for every lookup without the flag and for a replica's names outside the camera table,
  // such as player_time_inair, which has a single provider for both.
  return Find(kProviders, name);
}

}  // namespace zyn
