#pragma once
// The joining of a newly loaded volume set to another set: wherever a volume of the new set
// and a volume of the other share a face (planes facing each other, equal polygons within
// 0.01 unit lengths), the new set makes a portal between them from a record of its own.
//
//   for (bfx::VolumeSet* other : sets) if (other != fresh) bfx::JoinVolumeSets(fresh, other);

namespace bfx {

class VolumeSet;

/// Joins every volume of `fresh` to the volumes of `other` it shares a face with.
void JoinVolumeSets(VolumeSet* fresh, VolumeSet* other);

}  // namespace bfx
