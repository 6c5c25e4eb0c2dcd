#pragma once
// Small text helpers shared across the engine: wide (UTF-16) text into a caller's UTF-8
// buffer, and a heap copy of a C string kept in a one-pointer holder.
//
//   char name[64];
//   if (zyn::WideToUtf8(wideName, name, sizeof(name)) == nullptr) ...   // size 0, no room
//   char* copy = nullptr;
//   zyn::NewCString(&copy, "text");   // delete[] copy later

#include <cstddef>

namespace zyn {

/// Converts zero-terminated wide text to UTF-8, terminator included, when the converted
/// length (terminator included) is less than size; otherwise writes an empty text when
/// size is not 0. Returns the buffer, or null when size is 0.
char* WideToUtf8(const char16_t* text, char* buffer, size_t size);

/// Stores in *holder a copy of text made with new[] (length + 1 bytes), or null for null
/// text; returns the copy. The holder's previous value is not freed.
char* NewCString(char** holder, const char* text);

}  // namespace zyn
