#pragma once
// Markup data records as loaded data holds them (on the heap, at low addresses): a data
// record with its point block, and a markup over it that is not a pool record; and a
// volume index that keeps its volumes in a list, for tests below the volume tree.
//
//   ::test::MarkupDataBlock ledge({{0, 0, 1}, {2, 0, 1}}, 16);
//   zyn::Markup markup = ::test::MarkupOver(ledge, 0x10);

#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupVolumeIndex.h"

namespace test {

class MarkupDataBlock {
 public:
  // The point block starts on a 16-byte boundary after the record.
  static constexpr size_t kPointsAt = (sizeof(zyn::MarkupData) + 15) / 16 * 16;

  explicit MarkupDataBlock(std::initializer_list<std::initializer_list<float>> points = {}, uint8_t type = 0,
                           uint32_t flags = 0)
      : count_(points.size()),
        bytes_(new uint8_t[kPointsAt + sizeof(zyn::MarkupPointBlock) + 16 * points.size()]()) {
    zyn::MarkupData& data = Data();
    data.type = type;
    data.flags = flags;
    if (count_ == 0) return;
    auto* block = reinterpret_cast<zyn::MarkupPointBlock*>(bytes_.get() + kPointsAt);
    block->count = static_cast<int32_t>(count_);
    size_t i = 0;
    for (const auto& point : points) {
      float* lanes = &block->Points()[i++].x;
      size_t c = 0;
      for (float value : point) lanes[c++] = value;
    }
    data.points = block;
  }
  zyn::MarkupData& Data() { return *reinterpret_cast<zyn::MarkupData*>(bytes_.get()); }
  zyn::Vector3* Points() { return Data().points.Get()->Points(); }
  size_t PointCount() const { return count_; }

 private:
  size_t count_;
  std::unique_ptr<uint8_t[]> bytes_;
};

/// A markup over the block with the flags (segments: one fewer than its points).
inline zyn::Markup MarkupOver(MarkupDataBlock& block, uint32_t flags) {
  zyn::Markup markup;
  markup.data = &block.Data();
  markup.flags = flags;
  markup.segmentCount = block.PointCount() > 0 ? static_cast<int32_t>(block.PointCount()) - 1 : 0;
  return markup;
}

}  // namespace test

namespace test {

/// A volume of ListedMarkupVolumes (the index hands them out as its opaque volumes).
struct ListedVolume {
  uint32_t key = 0;
  zyn::MarkupBox box = {};
  bool sensor = false;
  ListedVolume* next = nullptr;
  std::vector<uint32_t> pairs;  // keys a sensor lists, as the test sets them
};

/// Keeps volumes in a list up to a capacity; counts moves, updates and shifts.
class ListedMarkupVolumes final : public zyn::MarkupVolumeIndex {
 public:
  static ListedVolume* Of(const zyn::MarkupVolume* volume) {
    return reinterpret_cast<ListedVolume*>(const_cast<zyn::MarkupVolume*>(volume));
  }
  static zyn::MarkupVolume* As(ListedVolume* volume) { return reinterpret_cast<zyn::MarkupVolume*>(volume); }

  explicit ListedMarkupVolumes(size_t capacity = 9000) : capacity_(capacity) {}
  ~ListedMarkupVolumes() override {
    for (ListedVolume* volume : volumes) delete volume;
  }
  zyn::MarkupVolume* AddVolume(uint32_t key, const zyn::MarkupBox& box, bool sensor) override {
    if (volumes.size() >= capacity_) return nullptr;
    volumes.push_back(new ListedVolume{key, box, sensor, nullptr, {}});
    return As(volumes.back());
  }
  void RemoveVolume(zyn::MarkupVolume* volume) override {
    for (size_t i = 0; i < volumes.size(); ++i) {
      if (volumes[i] != Of(volume)) continue;
      delete volumes[i];
      volumes.erase(volumes.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
  void QueueMoved(zyn::MarkupVolume* volume, const zyn::MarkupBox& box) override {
    Of(volume)->box = box;
    ++moves;
  }
  zyn::MarkupVolume* NextVolume(const zyn::MarkupVolume* volume) override { return As(Of(volume)->next); }
  void LinkVolumes(zyn::MarkupVolume* volume, zyn::MarkupVolume* next) override { Of(volume)->next = Of(next); }
  uint32_t VolumeKey(const zyn::MarkupVolume* volume) override { return Of(volume)->key; }
  zyn::MarkupBox VolumeBox(const zyn::MarkupVolume* volume) override { return Of(volume)->box; }
  uint32_t PairKeys(const zyn::MarkupVolume* sensor, uint32_t* out, uint32_t capacity) override {
    const std::vector<uint32_t>& pairs = Of(sensor)->pairs;
    for (size_t i = 0; i < pairs.size() && i < capacity; ++i) out[i] = pairs[i];
    return static_cast<uint32_t>(pairs.size());
  }
  uint32_t VolumeCount() override { return static_cast<uint32_t>(volumes.size()); }
  void UpdateIfUsed() override { updates += volumes.empty() ? 0 : 1; }
  /// Offers, in list order, every listed volume whose box meets the segment's box; records
  /// the segments asked.
  void VisitSegment(const zyn::Vector3& start, const zyn::Vector3& end, SegmentVisitor visitor, void* data) override {
    segments.push_back({start, end});
    const zyn::Vector3 vector = {end.x - start.x, end.y - start.y, end.z - start.z, 0.0f};
    const float lo[3] = {std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z)};
    const float hi[3] = {std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z)};
    for (size_t i = 0; i < volumes.size(); ++i) {
      const zyn::MarkupBox& box = volumes[i]->box;
      const float boxLo[3] = {box.minimum.x, box.minimum.y, box.minimum.z};
      const float boxHi[3] = {box.maximum.x, box.maximum.y, box.maximum.z};
      bool meets = true;
      for (int axis = 0; axis < 3; ++axis) meets = meets && boxLo[axis] <= hi[axis] && lo[axis] <= boxHi[axis];
      if (meets) visitor(volumes[i]->key, start, vector, data);
    }
  }
  void ShiftOrigin(const zyn::Vector3& offset) override {
    ++shifts;
    for (ListedVolume* volume : volumes) {
      volume->box.minimum += offset;
      volume->box.maximum += offset;
    }
  }

  std::vector<ListedVolume*> volumes;
  std::vector<zyn::MarkupBox> segments;  // the segments VisitSegment was asked, as {start, end}
  uint32_t moves = 0, updates = 0, shifts = 0;

 private:
  size_t capacity_;
};

}  // namespace test
