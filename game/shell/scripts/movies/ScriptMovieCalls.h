#pragma once
// What scripts' menu and Flash movie values do to the movie they hold: localized texts, Flash
// variables, function calls and calls with one number. Every call takes the movie that is
// live now (null when none, then nothing is asked of it) and a native's arguments.
//
//   ScriptMovieSetVariable(movie, n, a, result);   // (path, Flash value) -> bool

#include <cstdint>

namespace zyn {

class IScaleformMovieInstance;

/// The longest path + ".text" a localized text is read at.
constexpr uint32_t kMaxLocalizedTextPath = 128;

/// Sets the string at `path` + ".text" to the localized text of a string index; false when
/// the index has no text or the variable holds no string.
bool SetLocalizedMovieText(IScaleformMovieInstance* movie, const char* path, int32_t stringIndex);

/// (path, string index) -> bool: SetLocalizedMovieText.
void ScriptMovieSetLocalizedText(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result);
/// (path, Flash value) -> bool; a missing value sets nothing.
void ScriptMovieSetVariable(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result);
/// (path) -> Flash value: the variable; without a movie undefined, or the number 0 when
/// `zeroWithoutMovie`.
void ScriptMovieGetVariable(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result,
                            bool zeroWithoutMovie);
/// (name, array of Flash values) -> Flash value; nothing is called when an argument is
/// undefined, and the result stays undefined.
void ScriptMovieCallFunction(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result);
/// (name, int) -> bool: the function called with the number.
void ScriptMovieInvokeWithNumber(IScaleformMovieInstance* movie, uint32_t n, const uint32_t* a, void* result);

}  // namespace zyn
