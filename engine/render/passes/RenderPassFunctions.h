#pragma once
// The per-type functions of a render pass's function set: how a drawable type draws and
// how two drawables of it order within a sorted pass.

#include <cstdint>

namespace zyn {

class IRenderDrawable;

/// Draws `drawable`; `previous` is the one drawn just before when it is of the same type
/// and class, else null.
using RenderDrawFunction = void (*)(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous);
/// True when `a` may stay before `b`.
using RenderCompareFunction = bool (*)(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);

}  // namespace zyn
