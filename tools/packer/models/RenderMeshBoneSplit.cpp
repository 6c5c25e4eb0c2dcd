#include "tools/packer/models/RenderMeshBoneSplit.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace packer {

namespace {

constexpr uint32_t kBoneSplitWordBytes = 4;
constexpr uint32_t kBoneSplitTriangleCorners = 3;
/// Element types 0-3 are one to four floats.
constexpr uint8_t kBoneSplitLastFloatType = 3;

/// Where a buffer's blend indices lie in each vertex, in words; none when they are not floats.
struct BlendIndexWords {
  uint32_t vertexWords = 0;
  uint32_t first = 0;
  uint32_t count = 0;
};

BlendIndexWords FindBlendIndexWords(const RenderMeshBufferSource& buffer) {
  const std::vector<uint8_t> format = RenderMeshFormatBytes(buffer);
  const auto* decl = reinterpret_cast<const zyn::VertexDecl*>(format.data());
  const uint16_t element = decl->FindElement(zyn::VertexDecl::SemanticId("BlendIndices"));
  BlendIndexWords words;
  if (element == zyn::VertexDecl::kNotFound) return words;
  const zyn::VertexDeclElement& blend = decl->Elements()[element];
  if (blend.type > kBoneSplitLastFloatType || blend.offset % kBoneSplitWordBytes != 0) return words;
  words.vertexWords = decl->stride0 / kBoneSplitWordBytes;
  words.first = blend.offset / kBoneSplitWordBytes;
  words.count = blend.type + 1u;
  return words;
}

bool IsHairGroup(const RenderMeshGroupSource& group) { return (group.flags & zyn::PrimitiveGroup::kHair) != 0; }

/// A buffer too long for one draw whose groups can be cut along their triangles.
bool NeedsSplit(const RenderMeshBufferSource& buffer, const BlendIndexWords& words) {
  if (buffer.boneList.size() <= kMeshBonesPerBuffer || words.count == 0 || words.vertexWords == 0) return false;
  return std::none_of(buffer.groups.begin(), buffer.groups.end(), IsHairGroup);
}

/// One run of a group's triangles being gathered into a buffer of its own.
class BoneSplitPiece {
 public:
  BoneSplitPiece(const RenderMeshBufferSource& from, const BlendIndexWords& words) : from_(&from), words_(&words) {}

  /// Adds the triangle when its bones fit beside the piece's; false (nothing added) when not.
  bool TryAdd(const uint16_t* corners) {
    std::vector<uint32_t> fresh;
    for (uint32_t c = 0; c < kBoneSplitTriangleCorners; ++c) {
      for (uint32_t k = 0; k < words_->count; ++k) {
        const uint32_t bone = BoneOf(corners[c], k);
        if (localBones_.count(bone) == 0 && std::find(fresh.begin(), fresh.end(), bone) == fresh.end()) {
          fresh.push_back(bone);
        }
      }
    }
    if (localBones_.size() + fresh.size() > kMeshBonesPerBuffer) return false;
    for (uint32_t bone : fresh) {
      localBones_.emplace(bone, static_cast<uint32_t>(buffer_.boneList.size()));
      buffer_.boneList.push_back(bone < from_->boneList.size() ? from_->boneList[bone] : uint16_t{0});
    }
    for (uint32_t c = 0; c < kBoneSplitTriangleCorners; ++c) indices_.push_back(LocalVertex(corners[c]));
    return true;
  }

  bool Empty() const { return indices_.empty(); }

  /// The piece as a buffer with one group like `group`, its indices appended to `indices`.
  RenderMeshBufferSource Finish(const RenderMeshGroupSource& group, std::vector<uint16_t>& indices) {
    buffer_.elements = from_->elements;
    buffer_.fadeIndex = from_->fadeIndex;
    RenderMeshGroupSource& own = buffer_.groups.emplace_back(group);
    own.firstIndex = static_cast<uint32_t>(indices.size());
    own.triangleCount = static_cast<uint32_t>(indices_.size() / kBoneSplitTriangleCorners);
    indices.insert(indices.end(), indices_.begin(), indices_.end());
    return std::move(buffer_);
  }

 private:
  /// The k-th blend index of the source vertex, a position in the source's bone list.
  uint32_t BoneOf(uint16_t vertex, uint32_t k) const {
    const size_t at = size_t{vertex} * words_->vertexWords + words_->first + k;
    const float value = at < from_->vertices.size() ? from_->vertices[at] : 0.0f;
    return value > 0.0f ? static_cast<uint32_t>(std::lround(value)) : 0u;
  }

  uint16_t LocalVertex(uint16_t vertex) {
    const auto found = localVertices_.find(vertex);
    if (found != localVertices_.end()) return found->second;
    const auto local = static_cast<uint16_t>(localVertices_.size());
    localVertices_.emplace(vertex, local);
    const size_t first = size_t{vertex} * words_->vertexWords;
    for (uint32_t w = 0; w < words_->vertexWords; ++w) {
      buffer_.vertices.push_back(first + w < from_->vertices.size() ? from_->vertices[first + w] : 0.0f);
    }
    float* blend = &buffer_.vertices[buffer_.vertices.size() - words_->vertexWords + words_->first];
    for (uint32_t k = 0; k < words_->count; ++k) blend[k] = static_cast<float>(localBones_.at(BoneOf(vertex, k)));
    return local;
  }

  const RenderMeshBufferSource* from_;
  const BlendIndexWords* words_;
  RenderMeshBufferSource buffer_;
  std::map<uint32_t, uint32_t> localBones_;  // source list position -> position in this piece's list
  std::map<uint16_t, uint16_t> localVertices_;
  std::vector<uint16_t> indices_;
};

/// Cuts one group into pieces whose bones fit, each appended to `out` as a buffer.
void SplitGroup(const RenderMeshSource& source, const RenderMeshBufferSource& buffer, const BlendIndexWords& words,
                const RenderMeshGroupSource& group, RenderMeshSource& out) {
  BoneSplitPiece piece(buffer, words);
  bool emitted = false;
  const size_t end = std::min(source.indices.size(), size_t{group.firstIndex} +
                                                         size_t{group.triangleCount} * kBoneSplitTriangleCorners);
  for (size_t i = group.firstIndex; i + kBoneSplitTriangleCorners <= end; i += kBoneSplitTriangleCorners) {
    if (piece.TryAdd(&source.indices[i])) continue;
    out.buffers.push_back(piece.Finish(group, out.indices));
    emitted = true;
    piece = BoneSplitPiece(buffer, words);
    piece.TryAdd(&source.indices[i]);  // one triangle names at most 12 bones
  }
  // A group without triangles still keeps its place (and its material) among the groups.
  if (!piece.Empty() || !emitted) out.buffers.push_back(piece.Finish(group, out.indices));
}

/// Copies a buffer that fits, its groups' indices appended in order.
void CopyBuffer(const RenderMeshSource& source, const RenderMeshBufferSource& buffer, RenderMeshSource& out) {
  RenderMeshBufferSource& copy = out.buffers.emplace_back(buffer);
  for (RenderMeshGroupSource& group : copy.groups) {
    if (IsHairGroup(group)) continue;  // its first index is its first vertex
    const size_t begin = std::min<size_t>(group.firstIndex, source.indices.size());
    const size_t end = std::min(source.indices.size(), begin + size_t{group.triangleCount} * kBoneSplitTriangleCorners);
    group.firstIndex = static_cast<uint32_t>(out.indices.size());
    out.indices.insert(out.indices.end(), source.indices.begin() + static_cast<std::ptrdiff_t>(begin),
                       source.indices.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

uint32_t CountGroups(const RenderMeshSource& mesh) {
  uint32_t count = 0;
  for (const RenderMeshBufferSource& buffer : mesh.buffers) count += static_cast<uint32_t>(buffer.groups.size());
  return count;
}

}  // namespace

RenderMeshSource SplitBoneListsToFit(const RenderMeshSource& source) {
  if ((source.flags & zyn::MeshHeader::kSkinned) == 0) return source;
  std::vector<BlendIndexWords> words;
  bool any = false;
  for (const RenderMeshBufferSource& buffer : source.buffers) {
    words.push_back(FindBlendIndexWords(buffer));
    any = any || NeedsSplit(buffer, words.back());
  }
  if (!any) return source;

  RenderMeshSource out = source;
  out.buffers.clear();
  out.indices.clear();
  // newGroupStart[g] is where old group g's pieces begin; one past the end closes the table.
  std::vector<uint32_t> newGroupStart;
  for (size_t b = 0; b < source.buffers.size(); ++b) {
    const RenderMeshBufferSource& buffer = source.buffers[b];
    if (!NeedsSplit(buffer, words[b])) {
      for (size_t g = 0; g < buffer.groups.size(); ++g) newGroupStart.push_back(CountGroups(out) + static_cast<uint32_t>(g));
      CopyBuffer(source, buffer, out);
      continue;
    }
    for (const RenderMeshGroupSource& group : buffer.groups) {
      newGroupStart.push_back(CountGroups(out));
      SplitGroup(source, buffer, words[b], group, out);
    }
  }
  newGroupStart.push_back(CountGroups(out));
  const auto renumber = [&](uint32_t group) {
    return newGroupStart[std::min<size_t>(group, newGroupStart.size() - 1)];
  };
  for (zyn::MeshLodLevel& level : out.levels) {
    const uint32_t first = renumber(level.firstGroup);
    level.groupCount = renumber(level.firstGroup + level.groupCount) - first;
    level.firstGroup = first;
  }
  return out;
}

}  // namespace packer
