#pragma once
// Signature shapes: two method signatures have one shape when their arguments and results
// are of the same types, so a call verified against one method can safely reach the other.
// Shapes are numbered from 1 for the life of the program; linking writes each method's
// shape into its link bits, and each named call carries the shape it was verified with.
//
//   const uint32_t shape = zyn::SignatureShape(*method.signature);   // 0: table full
//   if (zyn::MethodShape(*found) == shape) ...call found... else ...drop ShapeWords(shape)...

#include <cstdint>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

/// Link bits above this shift hold the method's signature shape.
inline constexpr uint32_t kShapeShift = 4;
/// The most shapes the link bits can number.
inline constexpr uint32_t kMaxShapes = (1u << (16 - kShapeShift)) - 1;

/// The shape of a signature (1 to kMaxShapes), or 0 when the table is full or the types
/// nest too deep to compare.
uint32_t SignatureShape(const SignatureRecord& signature);

namespace shape_detail {
/// Stack words of each shape, by shape (entry 0: no shape).
extern uint16_t g_words[kMaxShapes + 1];
}  // namespace shape_detail

/// The stack words (arguments and result address) a call of a shape consumes; 0 for shape 0.
inline uint32_t ShapeWords(uint32_t shape) { return shape <= kMaxShapes ? shape_detail::g_words[shape] : 0; }

/// The shape written into a linked method's link bits (0 before linking).
inline uint32_t MethodShape(const MethodRecord& method) { return method.linkBits >> kShapeShift; }

}  // namespace zyn
