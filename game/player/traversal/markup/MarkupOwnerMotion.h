#pragma once
// How the owner of a markup moved since the last frame: the transform that takes a point
// from its markup bone's pose of the last frame to its pose of this frame.
//
//   zyn::Matrix motion;
//   if (zyn::GetMarkupOwnerMotion(*crane, &motion)) carried = zyn::TransformPoint(p, motion);

namespace zyn {

struct Markup;
struct Matrix;

/// The owner bone's motion (the bone of the markup's data, 0 without data); false without an
/// owner or its two poses.
bool GetMarkupOwnerMotion(const Markup& markup, Matrix* motion);

}  // namespace zyn
