#pragma once
// Global containers are built by static initialisers before the program's entry function
// (the memory system sets itself up on the first allocation), each with its exit-time
// destructor, so their first use needs no set-up. The construction kinds:
//
//   zyn::HashMap<uint32_t, Camera*> g_cameras;          // default: 17 buckets allocated and in use
//   zyn::HashMap<uint32_t, Section*> g_sections(12289); // reserved: the first tabled prime of at
//                                                       // least 12289 allocated, 17 in use
//   zyn::Array<Request> g_requests = zyn::PresizedArray<Request>(1012);  // storage from the game
//                                                       // heap for 1012 entries, count 0
//   zyn::Symbol g_lastScript;                           // cleared symbol (no symbol)
//   zyn::SharedString g_label;                          // shares the empty block
//
// Sizes given in bytes for 32-bit entries are kept as entry counts: the storage is the
// count times sizeof, so entries holding pointers get room for them.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/text/SharedString.h"

namespace zyn {

/// An empty array with storage for exactly count entries.
template <class T>
Array<T> PresizedArray(uint32_t count) {
  Array<T> array;
  array.Reserve(count);
  return array;
}

/// The engine core's shared empty string.
extern SharedString g_coreEmptyString;

}  // namespace zyn
