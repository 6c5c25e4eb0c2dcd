#pragma once
// The links the render core's IMF trees keep per node: each ties a unit (and maybe a second
// unit) and a key to a listener and a receiver whose value word the part streaming sets.
// Link records come from a pool that grows by blocks of 128 and is freed whenever every link
// is gone. The tree code reaches the one listener through GetImfTreeProcessListener().
//
//   zyn::GetImfTreeProcessListener()->AddTreeLink(unit, key, other, listener, receiver, 1);
//   zyn::SetTreeLinkValue(unit, part, 0);          // part switched off
//   zyn::RemoveTreeLinksOfUnit(unit);              // unit unloading
//
// Main thread only.

#include <cstdint>

namespace zyn {

struct StreamUnit;
struct UnitImfRecord;

/// The object that receives a link's value.
class ImfTreeLinkReceiver {
 public:
  virtual ~ImfTreeLinkReceiver() = default;
  virtual void SetValue(uint32_t value) = 0;
};

/// The tree-side owner of links; told to detach a receiver before the receiver is destroyed.
class ImfTreeLinkListener {
 public:
  virtual ~ImfTreeLinkListener() = default;
  virtual void Detach(ImfTreeLinkReceiver& receiver) = 0;
};

/// The render core's IMF tree calls back through this.
class IIMFTreeProcessListener {
 public:
  virtual ~IIMFTreeProcessListener() = default;
  /// Records a link (the receiver is owned by the link from now on); false when no record
  /// could be had (the receiver is destroyed at once).
  virtual bool AddTreeLink(StreamUnit* unit, uint32_t key, StreamUnit* otherUnit, ImfTreeLinkListener* listener,
                           ImfTreeLinkReceiver* receiver, uint32_t value) = 0;
  /// Creates the IMF object drawable of a tree node's record at once.
  virtual void CreateNodeDrawable(UnitImfRecord& node, StreamUnit& unit) = 0;
};

/// The one listener.
IIMFTreeProcessListener* GetImfTreeProcessListener();

/// Links per pool block.
inline constexpr uint32_t kImfTreeLinkBlock = 128;

void SetTreeLinkValue(const StreamUnit& unit, uint32_t key, uint32_t value);
void RemoveTreeLinksOfListener(const ImfTreeLinkListener* listener);
/// First the unit's IMF drawables and collision lists of records outside its ready set, then
/// the links whose unit or other unit is `unit`, then those of the listeners of the unit's
/// cell group (`listeners`, `count`).
void RemoveTreeLinksOfUnit(StreamUnit& unit, ImfTreeLinkListener* const* listeners = nullptr, uint32_t count = 0);
void RemoveTreeLinksOfKey(const StreamUnit& unit, uint32_t key);

/// Live links and pool blocks (for the main job and tests).
uint32_t ImfTreeLinkCount();
uint32_t ImfTreeLinkBlockCount();
/// Makes the next pool growths fail (tests of a refused block).
void FailImfTreeLinkBlocks(bool fail);

}  // namespace zyn
