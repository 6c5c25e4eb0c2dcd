#pragma once
// What a cell can show to one view: the view directions from one eye point through which the
// cell is seen, as a binary tree of planes through the eye whose leaves are visible or
// blocked. A volume is built from the volume of the cell one looks from and the portals one
// looks through, and the views through several portal groups are merged into one.
//
//   zyn::ViewVolume* volume = ...;                       // arena memory, no constructor
//   volume->Init(&lasting);                              // nodes come in blocks of 16 from it
//   if (volume->BuildFromPortals(source, group, count, targetCellVolume)) ...
//   volume->Reset();                                     // gives every node block back
//
// Nodes are never freed one by one; a build reuses the blocks the volume holds. Not safe for
// concurrent use: only a target cell's merged volume is shared, under that cell's lock.

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/CullingArray.h"
#include "engine/scene/culling/Plane.h"
#include "engine/scene/volumes/ConvexPolygon.h"

namespace zyn {

struct BasicCullingVolume;
struct CentreExtentBox;
struct Frustum;
struct Matrix;
struct PackedOcclusionTree;
struct PolytopeBlock;
struct ProjectionWindow;
struct RenderParams;
struct SceneOccluder;
struct ScenePortal;

struct ViewVolumeNode {
  static constexpr uint32_t kLeaf = 0x01;
  /// Nothing is seen through this leaf (with kOccluder: only behind the leaf's plane).
  static constexpr uint32_t kBlocked = 0x02;
  /// The leaf's plane is an occluder's.
  static constexpr uint32_t kOccluder = 0x04;
  /// An occluder leaf that portals into a subcell pass; its inner pointer may hold their subtree.
  static constexpr uint32_t kSubcell = 0x08;
  /// Filled by a portal of the build in progress.
  static constexpr uint32_t kFilled = 0x10;

  Plane plane;
  ViewVolumeNode* inner;  ///< distance <= 0
  ViewVolumeNode* outer;  ///< distance > 0
  uint32_t flags;

  bool IsLeaf() const { return (flags & kLeaf) != 0; }
};

/// A box by its centre and half extent.
struct PortalBox {
  Vector4 centre;
  Vector4 halfExtent;
};

struct ViewVolume {
  static constexpr uint8_t kPerspective = 0x01;
  static constexpr uint8_t kDepthRange = 0x02;
  static constexpr uint8_t kUserPlane = 0x04;
  static constexpr uint8_t kKeepScreenBounds = 0x08;
  static constexpr uint8_t kScreenBoundsValid = 0x10;
  static constexpr uint8_t kViewParameters = 0x20;
  static constexpr uint8_t kMergeTarget = 0x40;
  static constexpr uint8_t kKept = 0x80;
  /// Nodes a block holds.
  static constexpr uint32_t kNodesPerBlock = 16;

  CullingAllocator* allocator;
  CullingArray nodeBlocks;  ///< pointers to blocks of 16 nodes, in the order taken
  int32_t blockCursor;
  int32_t nodeCursor;
  ViewVolumeNode* root;
  uint8_t flags;
  float nearDistance;
  float farDistance;
  float screenMinX, screenMaxX, screenMinY, screenMaxY;
  uint32_t userWord;
  int32_t userIndex;
  Vector4 eye;
  Vector4 forward;
  Vector4 right;
  Vector4 up;
  Vector4 viewPoint;  ///< moved by origin shifts; subtracted by the polytope form
  Plane userPlane;
  int32_t useCount;

  /// An empty volume over `allocator`: perspective, no nodes, eye and view point 0.
  void Init(CullingAllocator* allocator);
  /// The root volume of a view (after Init): the four screen edges through the eye as a
  /// chain of nodes whose outer children are blocked, the innermost node a visible leaf;
  /// the screen bounds widened to the window's tile when one is given.
  void InitFromView(const RenderParams& view, const ProjectionWindow* window);
  /// A zeroed node from the blocks, taking a new block when they are used up.
  ViewVolumeNode* AllocNode();
  /// Takes one block of `nodes` nodes, growing the block list when full.
  void AddNodeBlock(uint32_t nodes);
  /// Gives every block and the list back; no root after.
  void ReleaseNodes();
  void Reset() { ReleaseNodes(); }

  /// This volume as a copy of `source` (its allocator, parameters and tree).
  void CopyFrom(const ViewVolume& source);
  /// The same with the tree's nodes from `nodes`, which stays this volume's allocator.
  void CopyFrom(const ViewVolume& source, CullingAllocator* nodes);
  /// Copies the subtree at `source` into `destination`, taking nodes from this volume.
  void CopySubtree(ViewVolumeNode* destination, const ViewVolumeNode* source);
  /// A copy of this volume in storage from `from` whose nodes come from `from` and whose
  /// allocator afterwards is `keep`.
  ViewVolume* CloneInto(CullingAllocator* from, CullingAllocator* keep) const;

  /// This volume as `source` seen through each of `count` portals (their union). With
  /// `previous`, each part that reaches a blocked leaf of it is merged in. True when
  /// anything is visible.
  bool BuildFromPortals(const ViewVolume& source, const ScenePortal* const* portals, uint32_t count,
                        ViewVolume* previous);
  void InsertPortal(ViewVolumeNode* node, const ViewVolumeNode* sourceRoot, const ConvexPolygon& polygon,
                    const ScenePortal& portal, ViewVolume* previous);
  void ClipPortalToSource(ViewVolumeNode* destination, const ViewVolumeNode* source, const ConvexPolygon& polygon,
                          const ScenePortal& portal, ViewVolume* previous);
  /// Turns each blocked leaf of this tree that the polygon reaches into the polygon's cone.
  void AddPortalCone(ViewVolumeNode* node, const ConvexPolygon& polygon, const PortalBox& box);

  /// The plane through the edge a -> b and the eye (perspective) or the view direction.
  Plane EdgePlane(const Vector4& a, const Vector4& b) const;
  /// Widens the screen rectangle by the polygon's projected vertices.
  void ExtendScreenBounds(const ConvexPolygon& polygon);
  /// Collapses interior nodes whose two children are equal leaves; clears the filled marks.
  void Simplify(ViewVolumeNode* node);

  /// Carves the occluder's shape in: a polygon, each region of facing parts of a polygon set,
  /// or a convex hull's silhouette. False at once without a shape; true when the tree changed.
  bool AddOccluder(const SceneOccluder& occluder);
  /// The outline of a convex hull as the eye sees it, wound to face the eye, at most `limit`
  /// vertices; false when no edge parts a face that faces the eye from one that does not.
  bool ConvexSilhouette(ConvexPolygon* out, const SceneOccluder& shape, uint32_t limit) const;
  /// A polygon occluder's outline wound to face the eye; of a polygon set, the outline of the
  /// region of facing parts that part `part` belongs to, from edges not yet in `usedEdges`
  /// (which it marks). False when the part faces away or its outline was walked before.
  bool PolygonSetSilhouette(ConvexPolygon* out, const SceneOccluder& shape, uint32_t part,
                            std::vector<uint8_t>* usedEdges, uint32_t limit) const;
  /// Whether the plane's front faces the eye (parallel: faces against the view direction).
  bool FacesEye(const Plane& plane) const;
  /// Carves a silhouette wound to face the eye in, blocked beyond `plane` (which faces it).
  bool CarveSilhouette(const ConvexPolygon& silhouette, const Plane& plane, bool subcell);

  /// Carves the polygon in as an occluder: what lies beyond it is blocked. Ignored unless the
  /// polygon faces the eye (or, parallel, against the view direction). True when the tree changed.
  bool AddOccluderPolygon(const Vector4* vertices, uint32_t count);
  /// Inserts the silhouette's cone below `node`, for the edges set in `edgeMask`, ending in a
  /// leaf blocked beyond `plane`. True when a leaf was replaced.
  bool InsertOccluder(ViewVolumeNode* node, const ConvexPolygon& silhouette, const PortalBox& box, const Plane& plane,
                      bool subcell);
  /// Adds what `other` shows (through its screen rectangle) to this volume.
  void MergeFrom(ViewVolume& other);
  /// Walks this tree with a piece of another volume's screen quad; every visible or occluder
  /// leaf it reaches unions its part into `target`.
  void UnionWalk(const ViewVolumeNode* node, const ConvexPolygon& piece, ViewVolume* target) const;
  /// Every blocked leaf the polygon reaches becomes the polygon's cone.
  void UnionPolygon(const ConvexPolygon& polygon);
  /// This volume as `source` moved by `matrix` (a rotation with translation).
  void CopyTransformed(const ViewVolume& source, const Matrix& matrix);
  void CopyTransformedSubtree(ViewVolumeNode* destination, const ViewVolumeNode* source, const Matrix& matrix);

  /// False when the frustum's corners lie wholly outside the depth range or, unless
  /// `skipPlaneTest`, wholly behind the user plane.
  bool FrustumWithinLimits(const Frustum& frustum, bool skipPlaneTest) const;
  /// Whether any visible direction of the subtree at `node` meets the frustum's corners.
  bool TreeMeetsFrustum(const ViewVolumeNode* node, const Frustum& frustum) const;

  /// Bytes of the packed form: 80 for no tree or a single leaf, else 48 + 32 per node.
  uint32_t SerialisedSize() const;
  // Lights' volumes (ViewVolumeLights.cpp).
  /// A point volume at `point` (perspective) or a direction volume along it: no depth range
  /// or user plane, one open leaf as tree.
  void SetPointOrDirection(const Vector4& point, bool perspective);
  /// The four-sided pyramid round a cone (kind 1) from its apex: perspective with a depth
  /// range along the cone's axis.
  void SetSpot(const BasicCullingVolume& cone);
  /// Whether some open part of the volume reaches the culling volume: the depth range, the
  /// user plane (unless skipped), then the tree.
  bool ReachesVolume(const BasicCullingVolume& volume, bool skipUserPlane) const;
  /// The same for an axis-aligned box.
  bool ReachesBox(const CentreExtentBox& box, bool skipUserPlane) const;
  /// Moves the eye, the view point, the depth range, the user plane and every plane of the
  /// tree by delta.
  void Shift(const Vector4& delta);

  /// Writes the packed form (SerialisedSize bytes); returns the node count written.
  uint32_t Serialise(PackedOcclusionTree* out) const;
  /// The volume bounded by the frustum's silhouette as seen from this volume's eye (at most
  /// 8 vertices), with the given forward axis: one node per silhouette edge, blocked outside
  /// it, and a visible innermost leaf. Returns 16 x (the silhouette's vertices - 1), or -1
  /// when there is no silhouette (and no tree).
  int32_t InitFromSilhouette(const Frustum& frustum, const Vector4& forwardAxis, bool perspectiveView);
  /// The screen rectangle between the near and far limits as a convex block (room of
  /// PolytopeBlock::ViewBytes), its verts relative to the view point.
  void ToPolytope(PolytopeBlock* out) const;

  /// Replaces `leaf` by the cone of the polygon's flagged edges, each with a blocked outer
  /// leaf; returns the innermost node.
  ViewVolumeNode* BuildEdgeCone(ViewVolumeNode* leaf, const ConvexPolygon& polygon);
};

/// Sorts the occluders by their squared-distance key, nearest first; equal keys keep their order.
void SortOccludersByDistance(uint32_t count, SceneOccluder** occluders);

/// Nodes of the tree below `node`, itself included.
uint32_t CountViewVolumeNodes(const ViewVolumeNode* node);

/// True when the box reaches past the leaf's occluder plane (its far side is visible).
bool OccluderLeafPasses(const ViewVolumeNode& leaf, const PortalBox& box);

/// Widens a screen rectangle of one tile to the whole display the window is a tile of;
/// nothing without an enabled window (or with a tile of no size).
void ExtendWindow(const ProjectionWindow* window, float* minX, float* minY, float* maxX, float* maxY);

}  // namespace zyn
