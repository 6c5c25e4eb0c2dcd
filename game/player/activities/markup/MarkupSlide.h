#pragma once
// Entry 351's slide: with a markup of type byte 7 as her target, while her state control's
// target distance lies below her object data's slide limit, she moves along the markup's Y
// axis, taken the upward (or level) way, at her slide speed (units a frame), booked as
// integrated forces.
//
//   records: {351, nullptr, nullptr, nullptr, &MarkupSlide_Update, ...}

namespace zyn {

class StateControl;

void MarkupSlide_Update(StateControl* ctx);  // 351 Update

}  // namespace zyn
