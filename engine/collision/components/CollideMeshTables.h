#pragma once
// The instance layer's view of the collide components' tables (MeshCollisionTables.h),
// answered from "CollideComponentArray".
//
//   zyn::MeshCollisionTablesSlot().Install(zyn::CollideMeshTables());   // start-up

namespace zyn {

class MeshCollisionTables;

MeshCollisionTables& CollideMeshTables();

}  // namespace zyn
