#pragma once
// The eight alpha values of a BC3 (DXT5) block from its two end points, by the published
// rule: entries 0 and 1 are the end points; when the first is greater, entries 2-7 are six
// interpolations, else entries 2-5 are four interpolations and entries 6 and 7 are 0 and
// 255. Each interpolation is rounded to the nearest integer.
//
//   uint8_t palette[8];
//   zyn::ExpandBc3AlphaPalette(palette, block);   // block: the 16 bytes of one BC3 block

#include <cstdint>

namespace zyn {

void ExpandBc3AlphaPalette(uint8_t palette[8], const uint8_t* block);

}  // namespace zyn
