#pragma once
// Thunks for natives whose engine side is not built: a call logs once per native
// ("[Script] unimplemented native gamebase.40") and leaves the default of its result kind;
// a latent one gives nothing to wait for. One thunk per native of the type table, so each
// knows which type and position it stands for.
//
//   descriptor->BindNative(position, zyn::UnimplementedNativeThunk(index));

#include <cstdint>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

/// `index` counts natives over the type table in order (row by row, position by position).
NativeThunk UnimplementedNativeThunk(uint32_t index);
LatentThunk UnimplementedLatentThunk(uint32_t index);
/// The table index of the first native of a row.
uint32_t FirstNativeIndex(uint32_t row);
/// Lets every unimplemented native log again (registration starts afresh).
void ForgetUnimplementedNativeReports();

}  // namespace zyn
