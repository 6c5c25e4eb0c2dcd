// The rigid-body objects' atoms handled as pieces: hidden and shown by index and read back as
// the save writer reads them, faded out, and taken out of the world.

#include "game/components/parts/PieceAtomParts.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace piece_atom_parts_test {

/// Keeps the fade values set, by instance.
class AtomFades final : public RenderNeighbour {
 public:
  SkinOverlay* CreateSkinOverlay(Instance&, uint32_t, const uint8_t[4]) override { return nullptr; }
  void DestroySkinOverlay(SkinOverlay*) override {}
  void SetSkinOverlayChannel(SkinOverlay&, uint32_t, int32_t, float) override {}
  void StopEffects(Instance&, int32_t) override {}
  bool FindEffectFade(Instance&, float&) override { return false; }
  void SetEffectFade(Instance& instance, float fade) override { fades[&instance] = fade; }
  std::map<Instance*, float> fades;
};

class PieceAtomPartsTest : public testing::Test {
 protected:
  PieceAtomPartsTest() {
    DrawableTable().Construct("DrawableArray");
    InitCollideComponentArray();
    for (uint32_t i = 0; i < 2; ++i) {
      Instance& atom = scene_.world.Add(20 + i);
      InstanceDrawable::Create(atom);
      CreateCollideComponent(atom.handle.slotIndex, atom.handle.uniqueId, nullptr);
      state_.atoms[i] = &atom;
    }
    state_.atomCount = 2;
  }
  ~PieceAtomPartsTest() override {
    for (Instance* atom : state_.atoms) {
      if (atom != nullptr) RemoveCollideComponent(atom->handle.slotIndex, atom->handle.uniqueId);
    }
    InitCollideComponentArray();
    DrawableTable().Construct("DrawableArray");
  }

  ::test::FamilyScene scene_;
  Instance& object_ = scene_.world.Add(1);
  RigidBodyObjectState state_{object_, RigidBodyFamilyView{}};
  PieceAtomParts parts_;
};

TEST_F(PieceAtomPartsTest, AnAtomIsHiddenAndShownByItsIndexAsThePieceIs) {
  parts_.HideAtom(object_, state_, 1, true);
  EXPECT_FALSE(parts_.AtomHidden(*state_.atoms[0]));
  EXPECT_TRUE(parts_.AtomHidden(*state_.atoms[1]));
  // An empty slot and an index past the atoms are left alone.
  Instance* first = state_.atoms[0];
  state_.atoms[0] = nullptr;
  parts_.HideAtom(object_, state_, 0, true);
  parts_.HideAtom(object_, state_, kRigidBodyMaxAtoms, true);
  state_.atoms[0] = first;
  EXPECT_FALSE(parts_.AtomHidden(*first));
  parts_.HideAtom(object_, state_, 1, false);
  EXPECT_FALSE(parts_.AtomHidden(*state_.atoms[1]));
}

TEST_F(PieceAtomPartsTest, AnAtomLetGoFadesOutAndLeavesTheWorld) {
  AtomFades fades;
  ScopedService<RenderNeighbour> useFades(RenderNeighbourSlot(), fades);
  Instance& atom = *state_.atoms[1];
  const InstanceHandle handle = atom.handle;
  RemoveCollideComponent(handle.slotIndex, handle.uniqueId);
  state_.atoms[1] = nullptr;
  parts_.FadeOutAtom(atom);
  EXPECT_FLOAT_EQ(fades.fades[&atom], 1.0f);
  parts_.RemoveAtomInstance(atom);
  EXPECT_EQ(FindInstance(handle.slotIndex, handle.uniqueId), nullptr);
}

}  // namespace piece_atom_parts_test
}  // namespace zyn
