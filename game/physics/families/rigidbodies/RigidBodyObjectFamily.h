#pragma once
// Registers the routines of rigid-body objects (family 34) that live here: the per-frame
// process, the query routine and the message routine (the family's handler first, then the
// instance default's hiding). The gameplay layer adds the birth, removal and per-frame routines
// that make the state and the atoms (JointedObjectFamily.h).
//
//   zyn::RegisterRigidBodyObjectFamily();   // once, with the other families

namespace zyn {

void RegisterRigidBodyObjectFamily();

}  // namespace zyn
