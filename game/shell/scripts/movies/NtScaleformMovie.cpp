/*
 * A script's movie value is an 8-byte row of two words, a live instance id and a resource, and
 * this code gives it its life cycle and its natives. Loading creates an instance from the resource
 * and keeps its id; unloading or destroying the value closes the instance and clears the id but
 * keeps the resource, so the value can load again. The natives look the instance up by id on each
 * call, and those that work on the movie's contents pass it on to the shared script movie calls.
 */
#include "game/shell/scripts/movies/NtScaleformMovie.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/shell/scripts/movies/ScriptMovieCalls.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieDesc.h"

namespace zyn {
namespace {

// Script values are raw bytes, so the row is copied out rather than read through a cast pointer. A
// null value reads as a row of zeros, meaning no movie and no resource.
ScaleformMovieValue MovieReadValue(const uint8_t* value) {
  ScaleformMovieValue row{};
  if (value != nullptr) std::memcpy(&row, value, sizeof row);
  return row;
}

void MovieWriteValue(uint8_t* value, const ScaleformMovieValue& row) { std::memcpy(value, &row, sizeof row); }

void UnloadMovie(uint8_t* value) {
  ScaleformMovieValue row = MovieReadValue(value);
  // The instance must be looked up before the id is cleared, because the lookup reads the same
  // value. Other copies of the value keep the old id, which finds nothing once the instance is
  // gone.
  GetScaleformManager().CloseInstance(ScaleformMovieOf(value));
  row.movieId = 0;
  MovieWriteValue(value, row);
}

}  // namespace

IScaleformMovieInstance* ScaleformMovieOf(const uint8_t* value) {
  const uint32_t id = MovieReadValue(value).movieId;
  return id != 0 ? GetScaleformManager().FindInstance(id) : nullptr;
}

const ScaleformMovieDesc* ScaleformMovieResourceOf(const uint8_t* value) {
  return Ptr32<const ScaleformMovieDesc>::FromWord(MovieReadValue(value).resource).Get();
}

void ScaleformMovieNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  ScaleformMovieValue row{};
  // The initial value holds just the resource word, which goes into the second field of the row;
  // movieId stays 0 until a load.
  if (initialValue != nullptr) std::memcpy(&row.resource, initialValue, sizeof row.resource);
  MovieWriteValue(value, row);
}

void ScaleformMovieNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) UnloadMovie(value);
}

// Both words are copied, so after an assignment the two values name the same live instance, and
// unloading through either ends it for both.
void ScaleformMovieNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination != nullptr && source != nullptr) MovieWriteValue(destination, MovieReadValue(source));
}

namespace {

uint8_t* MovieSelf(void* self) { return static_cast<uint8_t*>(self); }
IScaleformMovieInstance* MovieHeld(void* self) { return ScaleformMovieOf(MovieSelf(self)); }

// Only the resource words are compared: two values with separate instances of one resource count
// as the same. A missing other value leaves the result unwritten.
void MovieSameResource(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  StoreBoolResult(result, MovieReadValue(MovieSelf(self)).resource == MovieReadValue(other).resource);
}

void MovieLoad(void* self, uint32_t, const uint32_t*, void*) {
  uint8_t* value = MovieSelf(self);
  const ScaleformMovieDesc* resource = ScaleformMovieResourceOf(value);
  // A value whose movie is alive keeps it, so a second load does nothing. An id left over from a
  // movie closed through another copy does not block a new load.
  if (resource == nullptr || ScaleformMovieOf(value) != nullptr) return;
  IScaleformMovieInstance* movie = GetScaleformManager().CreateMovieInstance(resource, nullptr, nullptr, 0);
  ScaleformMovieValue row = MovieReadValue(value);
  // A failed creation stores 0, which also replaces any left-over id.
  row.movieId = movie != nullptr ? movie->Id() : 0;
  MovieWriteValue(value, row);
}

void MovieUnload(void* self, uint32_t, const uint32_t*, void*) { UnloadMovie(MovieSelf(self)); }

void MovieName(void* self, uint32_t, const uint32_t*, void* result) {
  const ScaleformMovieDesc* resource = ScaleformMovieResourceOf(MovieSelf(self));
  IScaleformMovieInstance* movie = MovieHeld(self);
  const char* name = kInvalidMovieName;
  // The resource's name comes first, then the name of the loaded movie, and the fixed text only
  // when neither can be had.
  if (resource != nullptr && resource->name.Get() != nullptr) name = resource->name.Get();
  else if (movie != nullptr && movie->Movie() != nullptr) name = movie->Movie()->Name();
  StoreTextResult(result, name);
}

void MovieLocalizedText(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieSetLocalizedText(MovieHeld(self), n, a, result);
}

void MovieNeverTrue(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }

void MovieSetVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieSetVariable(MovieHeld(self), n, a, result);
}

void MovieGetVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieGetVariable(MovieHeld(self), n, a, result, true);
}

void MovieCallFunction(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieCallFunction(MovieHeld(self), n, a, result);
}

void MovieInvokeWithNumber(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieInvokeWithNumber(MovieHeld(self), n, a, result);
}

// Positions 2 and 3 share one function, and position 6 answers false whatever its arguments are.
constexpr BuiltNative kScaleformMovieNatives[] = {
    {0, &MovieSameResource}, {1, &MovieLoad},          {2, &MovieUnload},       {3, &MovieUnload},
    {4, &MovieName},         {5, &MovieLocalizedText}, {6, &MovieNeverTrue},    {7, &MovieSetVariable},
    {8, &MovieGetVariable},  {9, &MovieCallFunction},  {10, &MovieInvokeWithNumber},
};

}  // namespace

std::span<const BuiltNative> ScaleformMovieNatives() { return kScaleformMovieNatives; }

}  // namespace zyn
