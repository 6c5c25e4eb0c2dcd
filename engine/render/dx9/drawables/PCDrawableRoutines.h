#pragma once
// The draw routines and draw orders the Direct3D 9 device registers per drawable kind and
// pass. Passes share function sets, so each kind's routine looks up the pass being drawn:
// model drawables run their pass routine in passes 1, 2, 4, 5, 6, 7, 10 and 12 and their own
// Draw elsewhere; terrain and batch drawables run theirs in passes 1, 2, 4, 5, 6, 7 and 10.
//
//   zyn::RegisterPCDrawableFunctions(*device->GetPassTable(), device->GetDrawableTypes());

#include <cstdint>

namespace zyn {

class IRenderDrawable;
class RenderPassTable;
struct PCDrawableTypes;

/// True for the passes a kind has a pass routine in.
bool ModelDrawsInPass(uint32_t pass);
bool BatchDrawsInPass(uint32_t pass);
bool TerrainDrawsInPass(uint32_t pass);
void DrawModelRoutine(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous);
void DrawTerrainRoutine(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous);
void DrawBatchRoutine(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous);
/// Sets the model, terrain and batch kinds' routines and orders in the function sets of their passes
/// (a function set that several passes share takes the order of the sorted one among them).
void RegisterPCDrawableFunctions(RenderPassTable& table, const PCDrawableTypes& types);

}  // namespace zyn
