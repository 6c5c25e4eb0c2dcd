#pragma once
// The draw orders of the device's drawable kinds within a pass: less-than tests that compare
// their keys in order as unsigned values (objects by address), decide by the first key that
// differs (the smaller goes first) and answer yes when all are equal.
//   S1 (model drawables): the material's opaque blend word, the Direct3D vertex buffer, the
//      first primitive group.
//   S2: the material.
//   S3: pass slot 3's pixel shader table, the material, the first primitive group.
//   S4: the Direct3D vertex buffer, pass slot 7's pixel shader table, the material, the first
//      primitive group.
//   T1 (terrain drawables): the group material's opaque blend word, the view's matrices, the
//      group record.
//   T2: the group's material, the light set, the group's vertex-buffer index.
//   T3: the group's material, the group's vertex-buffer index.
//   B (batch drawables): the material (none first), the batch record.
//
//   table->SetCompareFunction(types.model, functionSet, &zyn::ModelOrderS4);

#include <cstdint>

namespace zyn {

class IRenderDrawable;

bool ModelOrderS1(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);
bool ModelOrderS2(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);
bool ModelOrderS3(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);
bool ModelOrderS4(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);
bool TerrainOrderT1(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);
bool TerrainOrderT2(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);
bool TerrainOrderT3(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);
bool BatchOrderB(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);

}  // namespace zyn
