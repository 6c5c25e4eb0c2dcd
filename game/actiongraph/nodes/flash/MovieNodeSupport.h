#pragma once
// What the Flash movie nodes share. A movie handle on a port is the movie instance's id, looked
// up at every use: a movie that has gone reads as none, so a node never calls into a dead one.
// Values cross between graph values and Flash values by the nodes' one rule, and the world
// placements every placing node gives are made in one place.
//
//   if (IScaleformMovieInstance* movie = zyn::nodes::LiveMovie(handle_)) movie->Invoke(...);

#include <cstdint>
#include <string>

#include "engine/core/events/ActionGraphValue.h"
#include "platform/flash/KitValue.h"

namespace zyn {
class IScaleformMovieInstance;
class ScaleformMovieInstance;
}  // namespace zyn

namespace zyn::nodes {

/// The text of a string input ("" before any).
inline const char* InputText(const AGRCString* text) { return text != nullptr ? text->Text() : ""; }

/// The handle no movie has.
inline constexpr uint32_t kNoMovie = 0;

/// The live movie of a handle, or null (no handle, or its movie has gone or is fading out).
IScaleformMovieInstance* LiveMovie(uint32_t handle);
/// The live movie of a handle when it can stand in the world, or null.
ScaleformMovieInstance* PlaceableMovie(uint32_t handle);

/// A world placement as the nodes give it: three transforms of a position and an Euler rotation
/// each (x, y, z; the fourth word unread), on an instance or one of its markers, before the
/// camera, or detached from anything.
struct MoviePlacement {
  uint32_t attachId = 0;  ///< intro id of the instance it stands on (0: none)
  uint32_t marker = 0;    ///< the instance's marker reference word (0: none)
  float positions[3][4] = {};
  float rotations[3][4] = {};
  bool faceCamera = false, faceCameraOnce = false, cameraSpace = false, fixedOrientation = false, detached = false;
};

/// Places the movie; a fixed orientation never turns to the camera.
void ApplyPlacement(ScaleformMovieInstance& movie, const MoviePlacement& placement);

/// The Flash form of a graph value: signal undefined, bool a boolean, int and float a number,
/// string a string (a copy of its own, so the Flash value may outlive the graph value).
/// False, with `out` untouched, for kinds that have none.
bool ToFlashValue(const AGValue& value, flashkit::Value* out);
/// The graph form of a Flash value: boolean a bool, number a float, string a new string,
/// undefined and null bool false. False, with `out` untouched, for objects and arrays.
bool FromFlashValue(const flashkit::Value& value, AGValue* out);
/// A Flash value read as text, as the player converts it: numbers in their shortest form
/// ("3", "0.5"), "true" and "false", "undefined", "null", objects by their path.
std::string FlashValueText(const flashkit::Value& value);

}  // namespace zyn::nodes
