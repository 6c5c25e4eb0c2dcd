#pragma once
// Scripts' Flash movies ("scaleformmovie"): a movie resource (the record whose first word is
// the movie's name) and the instance a script loaded from it. Values are plain copies, so
// the value holds the instance's 32-bit live id, never its address: a copy whose movie was
// unloaded through another copy finds no movie and acts as one without.
//
//   zyn::InstallNativeDescriptor("NtScaleformMovie", &NewHeapDescriptor<ScaleformMovieNativeType>);

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class IScaleformMovieInstance;
struct ScaleformMovieDesc;

/// A movie value's row.
struct ScaleformMovieValue {
  uint32_t movieId;   ///< live id of the loaded instance, 0 for none
  uint32_t resource;  ///< word of the movie resource record, 0 for none
};
static_assert(sizeof(ScaleformMovieValue) == 8, "the script's 8-byte value row");

/// The text native 4 gives with neither a resource nor a movie.
inline constexpr const char* kInvalidMovieName = "invalid movie";

class ScaleformMovieNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// The resource from the initial value, no movie.
  void Construct(uint8_t* value, const void* initialValue) override;
  /// Unloads the movie.
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// The live instance a movie value holds, or null.
IScaleformMovieInstance* ScaleformMovieOf(const uint8_t* value);
const ScaleformMovieDesc* ScaleformMovieResourceOf(const uint8_t* value);

/// The natives of "scaleformmovie", by position.
std::span<const BuiltNative> ScaleformMovieNatives();

}  // namespace zyn
