/*
 * Carries a native's arguments to the Flash movie that is live now and writes the movie's answer
 * back as the native's result. Arguments are read by position from `a`, and a null movie is caught
 * before anything is asked of it. A result is stored on every path, so a script sees false,
 * undefined or 0 where there is no movie. Nothing is kept between calls.
 */
#include "game/shell/scripts/movies/ScriptMovieCalls.h"

#include <cstdio>

#include "engine/file/LocalizedText.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/shell/scripts/natives/ScaleformValueNatives.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/IScaleformMovieInstance.h"

namespace zyn {
namespace {

constexpr const char* kNoPrefix = "";
constexpr double kNoMovieNumber = 0.0;

}  // namespace

bool SetLocalizedMovieText(IScaleformMovieInstance* movie, const char* path, int32_t stringIndex) {
  if (movie == nullptr || path == nullptr) return false;
  bool found = false;
  const char* text = GetLocalizedString(stringIndex, &found);
  if (!found || text == nullptr) return false;
  // Holds 128 characters and the terminator. snprintf cuts what does not fit, so with the five
  // characters of ".text" a path may have at most 123; a longer one would name another variable.
  char textPath[kMaxLocalizedTextPath + 1];
  std::snprintf(textPath, sizeof(textPath), "%s.text", path);
  NtScaleformValue current;
  // Reading first keeps the write from touching a variable that is missing or holds something
  // other than text.
  if (!movie->GetVariable(&current, textPath, kNoPrefix) || !current.IsString()) return false;
  return movie->SetVariable(textPath, NtScaleformValue(text), kNoPrefix);
}

void ScriptMovieSetLocalizedText(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, SetLocalizedMovieText(movie, TextArgument(n, a, 0), IntArgument(n, a, 1)));
}

void ScriptMovieSetVariable(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* row = ScriptAddress(WordArgument(n, a, 1));
  if (movie == nullptr || row == nullptr) {
    StoreBoolResult(result, false);
    return;
  }
  StoreBoolResult(result, movie->SetVariable(TextArgument(n, a, 0), *ScaleformValueOfRow(row), kNoPrefix));
}

void ScriptMovieGetVariable(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result,
                            bool zeroWithoutMovie) {
  // Starts undefined, and stays so without a movie unless the caller wants the number 0.
  NtScaleformValue value;
  if (movie != nullptr) movie->GetVariable(&value, TextArgument(n, a, 0), kNoPrefix);
  else if (zeroWithoutMovie) value.SetNumber(kNoMovieNumber);
  StoreFlashValueResult(result, value);
}

void ScriptMovieCallFunction(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result) {
  const ConvertedFlashValues values(WordArgument(n, a, 1));
  bool defined = true;
  // An empty array leaves `defined` true, so the function is still called, with no arguments.
  for (uint32_t i = 0; i < values.Count(); ++i) defined = defined && !values.Values()[i].IsUndefined();
  NtScaleformValue answer;
  if (movie != nullptr && defined)
    movie->Invoke(TextArgument(n, a, 0), &answer, values.Values(), values.Count(), kNoPrefix);
  StoreFlashValueResult(result, answer);
}

void ScriptMovieInvokeWithNumber(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result) {
  const char* name = TextArgument(n, a, 0);
  StoreBoolResult(result, movie != nullptr && name != nullptr &&
                              MenuManagerImpl::InvokeWithNumber(movie, name, IntArgument(n, a, 1)));
}

}  // namespace zyn
