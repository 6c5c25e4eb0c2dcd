#pragma once
// The game's markup manager: classifies markup types, counts and checks segments, computes
// normals, decides which segments the player may use, gives rope markups a visible rope
// (rope table sorted by markup address) and their navigation links at level start, builds
// and re-boxes the markups that instances and players carry, and answers box tests.
//
//   zyn::VNMarkupManager::Create();                  // the object-model set-up installs it
//   manager->AddMarkups(&ropeRecord, 1, kRopeBit, nullptr); // a rope renderable appears
//   manager->CreateInstanceBoxMarkup(&cart, &record->markup, typeBits);
//   manager->UpdateInstanceBox(&cart);               // follows the cart
//   zyn::GetVNMarkupManager()->OnLevelStart();       // level-start ropes join the AI world
//   zyn::VNMarkupManager::Destroy();

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/collision/broadphase/MarkupVolumeTreeIndex.h"
#include "engine/core/containers/SortedPairArray.h"
#include "engine/world/markup/MarkupManager.h"

namespace zyn {

class InstanceMarkups;
class RopeRenderable;
struct CarriedMarkupRecord;

/// What a rope markup's renderable is drawn from: the game extra data of its data record.
struct RopeData {
  uint8_t levelStart = 0;  // 1: the rope becomes a navigation link at level start
  float slack = 0.0f;
  float radius = 0.0f;
};

class VNMarkupManager : public MarkupManager {
 public:
  /// Markups waiting for level start are reserved for this many.
  static constexpr uint32_t kLevelStartReserve = 64;
  /// The flag of a rope markup (type 7).
  static constexpr uint32_t kRopeBit = 0x1000000u;

  VNMarkupManager();
  /// Frees the level-start list and the rope table.
  ~VNMarkupManager() override;

  /// Allocates, constructs and installs the manager (as the game's and the engine's), its
  /// markup volume tree (as the world's markup volume index) and the markup components'
  /// view of it; once.
  static VNMarkupManager* Create();
  /// Uninstalls them (the ones in force before come back) and frees them.
  static void Destroy();

  /// Any of 0x4480010, or the player layer's first test.
  bool IsTypeGroupA(const Markup& markup) override;
  /// Any of 0x6187E000, or the player layer's second test.
  bool IsTypeGroupB(const Markup& markup) override;
  /// The plane normal of type 2 and 9 markups, else the segment's direction turned about Z
  /// (world points: the frame has turned them already).
  void GetNormal(Vector3* out, const Markup& markup, int32_t segment) override;
  /// Every player holding a markup lets go of it.
  void ResetPlayerMarkupState(StreamUnit* unit) override;
  /// The markup held by the player owning the instance, while the markup's owner lives.
  Markup* GetHeldMarkupOwner(Instance* instance) override;
  /// Point count - 1 with the types' rules; a count that does not suit the type disables
  /// the record.
  int32_t CountSegments(MarkupData& data) override;
  /// Places the instance's carried markup by its record and the instance's place and turn.
  void UpdateInstanceBox(Instance* instance) override;
  /// The collision bodies overlapping the volume's box, placed and turned as asked.
  uint32_t TestBox(const MarkupBounds& volume, const IntroPlacement& placement, CollisionBoxHits* out,
                   bool withOffset, bool withRotation) override;
  /// The flag of a type number (0 for 17 and unknown numbers).
  uint32_t GetTypeFlags(uint32_t type) override;
  /// Disabled outside 1 to 19, 0 for 10 and 17, else 1.
  uint32_t GetTypeExtraFlags(uint32_t type) override;
  /// A rope markup gets its renderable (once) and, when asked, waits for level start.
  void OnMarkupAdded(Markup* markup) override;
  /// A rope markup loses its navigation links and renderable.
  void OnMarkupRemoved(Markup* markup) override;
  /// Builds and links the box markup of the instance's dynamic-markup record.
  void CreateInstanceBoxMarkup(Instance* instance, Markup** outHolder, uint32_t flags) override;
  /// Builds and links the owning player's markup, when the instance's intro asks.
  void CreateOwnerSegmentMarkup(Instance* instance, Markup** outHolder, uint32_t flags) override;
  /// A rope markup's renderable follows it.
  void OnMarkupMoved(Markup* markup) override;
  /// IsMarkupSegmentUsable.
  bool IsSegmentTraversable(const Markup& markup, int32_t segment) override;

  /// Makes the waiting ropes navigation links (from the battle conductor's link template, on
  /// planner layer 1) and empties the list.
  void OnLevelStart();
  /// Shows the markup's rope.
  void ShowRope(const Markup* markup);
  /// Hides the markup's rope.
  void HideRope(const Markup* markup);
  /// The markup's rope renderable, or null.
  RopeRenderable* FindRope(const Markup* markup);
  /// Ropes in the table.
  uint32_t GetRopeCount() const { return ropes_.Count(); }
  /// Ropes waiting for level start.
  uint32_t GetLevelStartCount() const { return levelStart_.Count(); }

 private:
  uint32_t FindRopeIndex(const Markup* markup);
  void BuildCarriedMarkup(Instance& carrier, CarriedMarkupRecord& record, Markup** outHolder, uint32_t flags);
  void SetRopeVisible(const Markup* markup, int visible);

  SortedPairArray<const Markup*, RopeRenderable*> ropes_;
  Array<Markup*> levelStart_;
  /// The markup volume tree, made with the manager and gone with it.
  MarkupVolumeTreeIndex volumes_;
  /// The index and the components' markups that were in force before Create.
  MarkupVolumeIndex* previousVolumes_ = nullptr;
  InstanceMarkups* previousInstanceMarkups_ = nullptr;
};

/// The game's markup manager, or null before Create.
VNMarkupManager* GetVNMarkupManager();

/// Whether the player may use the markup's segment (asked by the engine's markup search).
bool IsMarkupSegmentUsable(const Markup& markup, int32_t segment);
/// One of the bits 0xE000000 and one of the player layer's two tests.
bool IsSpecialMarkup(const Markup& markup);
/// The 3-float attach offset in the general bank's data for the markup's kind; null when
/// the bank is not loaded or too short for it.
const float* GetMarkupAttachOffset(const Markup& markup);

}  // namespace zyn
