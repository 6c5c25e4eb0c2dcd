/*
 * Lays out a soft-body definition as one block of bytes: the fixed head first, then the set
 * records with their index lists, then the group records with their links. Blocks are tracked by
 * offset, which stays good when the buffer grows.
 */
#include "tools/packer/objects/physics/SoftBodyDefWriter.h"

#include "game/physics/cloth/SoftBodyComponent.h"

namespace packer {

namespace {
/// Room reserved up front (g++ 12 at -O3 misreads the first growth of an empty layout).
constexpr size_t kSoftBodyFirstBlock = 512;
}  // namespace

ByteLayout WriteSoftBodyDef(const SoftBodySource& source) {
  using zyn::SoftBodyDef;
  ByteLayout out;
  out.bytes.reserve(kSoftBodyFirstBlock);
  const uint32_t def = out.Append(sizeof(SoftBodyDef));
  out.Put<int32_t>(def + offsetof(SoftBodyDef, defaultActiveSet), source.defaultActiveSet);
  out.Put<int32_t>(def + offsetof(SoftBodyDef, setCount), static_cast<int32_t>(source.sets.size()));
  out.Put<int32_t>(def + offsetof(SoftBodyDef, groupCount), static_cast<int32_t>(source.groups.size()));
  out.Put<int32_t>(def + offsetof(SoftBodyDef, scratchSize), source.scratchSize);
  if (!source.sets.empty()) {
    // The set records are appended together before their lists, so they form one array that can be
    // indexed by `s`.
    const uint32_t sets = out.Append(source.sets.size() * sizeof(zyn::SoftBodySetDef));
    out.Point(def + offsetof(SoftBodyDef, sets), sets);
    for (size_t s = 0; s < source.sets.size(); ++s) {
      const auto at = static_cast<uint32_t>(sets + s * sizeof(zyn::SoftBodySetDef));
      // A record holds its count in the first word and its list pointer at byte 4. An empty set
      // has count 0 and no pointer.
      out.Put<int32_t>(at, static_cast<int32_t>(source.sets[s].size()));
      if (!source.sets[s].empty()) out.Point(at + 4, out.AppendArray(source.sets[s]));
    }
  }
  if (!source.groups.empty()) {
    const uint32_t groups = out.Append(source.groups.size() * sizeof(zyn::SoftBodyGroupDef));
    out.Point(def + offsetof(SoftBodyDef, groups), groups);
    for (size_t g = 0; g < source.groups.size(); ++g) {
      const auto at = static_cast<uint32_t>(groups + g * sizeof(zyn::SoftBodyGroupDef));
      out.Put<int32_t>(at, static_cast<int32_t>(source.groups[g].size()));
      // An empty group keeps its zero count and gets no link array.
      if (source.groups[g].empty()) continue;
      // The links are converted in a local vector so that they go into the layout as one unbroken
      // array.
      std::vector<zyn::SoftBodyLinkDef> links(source.groups[g].size());
      for (size_t l = 0; l < links.size(); ++l) {
        const SoftBodyLinkSource& s = source.groups[g][l];
        links[l] = zyn::SoftBodyLinkDef{s.boneA, s.boneB, s.inertiaFactor, s.omega, s.zeta, s.droop,
                                        s.baseCoupling, s.maxAngularSpeed, s.maxAngle};
      }
      out.Point(at + 4, out.AppendArray(links));
    }
  }
  return out;
}

}  // namespace packer
