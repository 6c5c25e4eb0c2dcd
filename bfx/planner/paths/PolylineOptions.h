#pragma once
// The option bytes of a polyline request.

#include <cstdint>

namespace bfx {

struct PolylineOptions {
  /// Try the straight path before searching.
  uint8_t tryDirect = 0;
  /// Handed to the corridor corner search: reroute round inner vertices where the line catches.
  uint8_t reroute = 0;
};

}  // namespace bfx
