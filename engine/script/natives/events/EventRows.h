#pragma once
// Events that native code raises on script objects are script methods at fixed positions
// of a native base's method list. When the base binds, the signature at each position names
// a state-handler row; raising the event runs the method the object's current state gives
// that row, so a subclass's override runs.
//
//   row = zyn::EventRowOf(boundBase, kClockEventMethod);         // when the base binds
//   zyn::RunEventRow(object, row, 1, &argument);                // when the event happens

#include <cstdint>

namespace zyn {

class ScriptObject;
struct TypeRecord;

/// No row: the position is past the method list or holds no script method.
inline constexpr int32_t kNoEventRow = -1;

/// The state-handler row of the method at `position` of a bound type.
int32_t EventRowOf(const TypeRecord& record, uint32_t position);
/// Runs the object's handler of `row` with the argument words (script addresses for values);
/// nothing for kNoEventRow, a null object, one without members or a state without a handler.
void RunEventRow(ScriptObject* object, int32_t row, uint32_t argumentCount, const uint32_t* arguments,
                 void* result = nullptr);

}  // namespace zyn
