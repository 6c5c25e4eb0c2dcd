/*
 * Finds the getter that answers an animation graph variable by its name. Two constant tables pair
 * names with getters, and a lookup walks them in order, the camera table first for a replica, and
 * returns a pointer into static data that stays valid for the whole run.
 */
#include "game/player/handlers/PlayerGraphProviders.h"

#include <cstring>

#include "game/player/handlers/PlayerGraphValues.h"

namespace zyn {

namespace {

using namespace PlayerVars;

// Each of these three builders fills one getter and leaves the other two null, so the pointer that
// is set also tells the variable's type.
constexpr PlayerGraphProvider Float(const char* name, VariableSlot::FloatGetter g) { return {name, g, nullptr, nullptr}; }
constexpr PlayerGraphProvider Vector(const char* name, VariableSlot::VectorGetter g) { return {name, nullptr, g, nullptr}; }
constexpr PlayerGraphProvider Truth(const char* name, VariableSlot::BoolGetter g) { return {name, nullptr, nullptr, g}; }

// Several names share one getter, such as the two stick axes or the three attach target kinds, so
// a getter alone does not identify its variable.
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
};

// The camera names of a player her network object drives.
constexpr PlayerGraphProvider kReplicaCamera[] = {
    Float("player_camera_worldpitch", &GetNetCameraValue),
    Float("player_camera_yawoffset", &GetNetCameraValue),
    Float("player_camera_inputpitchrotation", &GetNetCameraValue),
    Float("player_camera_inputyawrotation", &GetNetCameraValue),
    Float("player_aim_pitch", &GetNetCameraValue),
};

template <size_t N>
const PlayerGraphProvider* Find(const PlayerGraphProvider (&table)[N], const char* name) {
  // The match is exact and case-sensitive, the first hit wins, and the name must not be null.
  for (const PlayerGraphProvider& p : table) {
    if (std::strcmp(p.name, name) == 0) return &p;
  }
  return nullptr;
}

}  // namespace

const PlayerGraphProvider* FindPlayerGraphProvider(const char* name, bool replica) {
  // A replica still finds the common names, because a miss in the camera table falls through. For
  // a player that is not a replica, a camera name returns null.
  if (replica) {
    if (const PlayerGraphProvider* camera = Find(kReplicaCamera, name)) return camera;
  }
  return Find(kProviders, name);
}

}  // namespace zyn
