#pragma once
// Reads a movie file: the kit's header, then the body.
//
// Header: "GFX" (plain) or "CFX" (the rest zlib-compressed), a version byte, the 32-bit
// little-endian length of the whole file once uncompressed; then the stage rectangle (5 bits
// of field width n, then x min, x max, y min, y max as signed n-bit fields, in twips, padded to
// a byte), the frame rate (16 bits, 8.8 fixed point) and the frame count (16 bits).
//
// Body: text lines, "#" starts a comment; tokens are words, numbers, true, false, null,
// undefined and "quoted text" (\" and \\ escape):
//   clip PATH                      a display object
//   var PATH VALUE                 a starting variable
//   text PATH VALUE                a text field ("$" keys go through the translator)
//   array PATH VALUE...            a starting array
//   function PATH [VALUE]          a function and its answer (undefined when absent)
//   answer PATH FIRST VALUE        its answer when the first argument reads FIRST
//   hit X0 Y0 X1 Y1 ITEM TARGET    a hit area (movie pixels): press, release, roll over and out
//   call FRAME METHOD VALUE...     a call to the host when the timeline enters FRAME (6 values at most)
//   label NAME FRAME               a frame label
//   font NAME / image NAME         a font or image the movie carries
//   item NUMBER LABEL              the label of an item, for logs
//   loop                           the timeline loops instead of stopping at its last frame

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/flash/MovieData.h"

namespace flashkit {

/// The largest movie file accepted (uncompressed).
inline constexpr uint32_t kMaxMovieFileBytes = 16u << 20;

/// Reads a movie file; false with a reason in `error` when it is broken.
bool ReadMovie(const uint8_t* bytes, size_t size, MovieData* out, std::string* error);

}  // namespace flashkit
