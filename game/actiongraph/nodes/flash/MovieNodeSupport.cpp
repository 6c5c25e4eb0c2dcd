/*
 * Turns movie handles into usable movies, node placements into Flash placement requests, and graph
 * values into Flash values and back. A node starts from a handle each time it acts: LiveMovie
 * filters out missing and fading movies, and PlaceableMovie builds on it to rule out child movies.
 * ApplyPlacement then takes the movie by reference, so callers must have checked for null first.
 * The functions here keep no state between calls.
 */
#include "game/actiongraph/nodes/flash/MovieNodeSupport.h"

#include <bit>
#include <cstdio>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovie.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformWorldPlacement.h"

namespace zyn::nodes {

IScaleformMovieInstance* LiveMovie(uint32_t handle) {
  IScaleformMovieInstance* movie = handle != kNoMovie ? GetScaleformManager().FindInstance(handle) : nullptr;
  // A closed movie fades out before it goes: it takes no more calls.
  return movie != nullptr && movie->Movie() != nullptr && !movie->Movie()->IsFading(movie) ? movie : nullptr;
}

ScaleformMovieInstance* PlaceableMovie(uint32_t handle) {
  IScaleformMovieInstance* movie = LiveMovie(handle);
  // Child movies are drawn inside their parent: only a movie of its own stands in the world.
  return movie != nullptr && !movie->IsChild() ? static_cast<ScaleformMovieInstance*>(movie) : nullptr;
}

void ApplyPlacement(ScaleformMovieInstance& movie, const MoviePlacement& placement) {
  ScaleformPlacementRequest request;
  request.instanceId = placement.attachId;
  // A marker word of 0 places the movie on the instance itself.
  request.hasAttachment = placement.marker != 0;
  // Compiles only while MarkerRef is trivially copyable and exactly as large as the 32-bit word.
  request.attachment = std::bit_cast<MarkerRef>(placement.marker);
  // All three transforms are passed on, including those a caller left at zero, as the camera
  // placements do with the second and third.
  for (int i = 0; i < 3; ++i) {
    const float* p = placement.positions[i];
    const float* r = placement.rotations[i];
    request.positions[i] = Vector3{p[0], p[1], p[2], 0.0f};
    request.rotations[i].FromEuler(Euler{r[0], r[1], r[2], kEulerOrderDefault});
  }
  // Fixed orientation overrides both facing flags: with faceCamera and fixedOrientation set,
  // billboard is false.
  request.billboard = placement.faceCamera && !placement.fixedOrientation;
  request.billboardOnce = placement.faceCameraOnce && !placement.fixedOrientation;
  request.cameraAttached = placement.cameraSpace;
  request.localSpace = placement.detached;
  movie.SetWorldPlacement(request);
}

bool ToFlashValue(const AGValue& value, flashkit::Value* out) {
  switch (value.kind) {
    case AGValue::kSignal: out->SetUndefined(); return true;
    case AGValue::kBool: out->SetBoolean(value.words[0] != 0); return true;
    case AGValue::kInt: out->SetNumber(value.AsInt()); return true;
    case AGValue::kFloat: out->SetNumber(value.AsFloat()); return true;
    case AGValue::kString: out->SetOwnedString(value.string != nullptr ? value.string->Text() : ""); return true;
    // Leaves out as it was, so callers may ignore the result and go on with the value they already
    // had.
    default: return false;
  }
}

bool FromFlashValue(const flashkit::Value& value, AGValue* out) {
  switch (value.GetKind()) {
    case flashkit::Value::kBoolean: out->Assign(AGValue::Bool(value.GetBool())); return true;
    // Narrows a double to a float, so large whole numbers lose precision: 16777217 arrives as
    // 16777216.
    case flashkit::Value::kNumber: out->Assign(AGValue::Float(static_cast<float>(value.GetNumber()))); return true;
    case flashkit::Value::kString: {
      AGValue text = AGValue::String(value.GetString());
      out->Assign(text);
      // Released only after Assign, once out has taken the string.
      text.Release();
      return true;
    }
    case flashkit::Value::kUndefined:
    // A Flash function that answers undefined therefore still gives its node a value to send.
    case flashkit::Value::kNull: out->Assign(AGValue::Bool(false)); return true;
    default: return false;
  }
}

std::string FlashValueText(const flashkit::Value& value) {
  switch (value.GetKind()) {
    case flashkit::Value::kUndefined: return "undefined";
    case flashkit::Value::kNull: return "null";
    case flashkit::Value::kBoolean: return value.GetBool() ? "true" : "false";
    case flashkit::Value::kNumber: {
      // Fifteen significant digits, the most a double keeps of every decimal it is given.
      char text[32];
      // The longest result has a sign, 15 digits, a point and an exponent such as e-308, 22
      // characters in all, so it fits the buffer. The rounding also hides binary noise: 0.1 + 0.2
      // reads "0.3".
      std::snprintf(text, sizeof text, "%.15g", value.GetNumber());
      return text;
    }
    case flashkit::Value::kString: return value.GetString();
    default: return value.ObjectPath();
  }
}

}  // namespace zyn::nodes
