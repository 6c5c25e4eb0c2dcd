/*
 * Turns cloth descriptions held in vectors into flat byte images with pointer words, and can build
 * a rectangular sheet to feed them. A public writer creates a ByteLayout, appends the leading
 * record first, then appends the arrays behind it and uses Point to tie a pointer word to an
 * array's offset. Positions are kept as offsets and not as addresses, since an append can move the
 * byte vector. An empty array is skipped and gets no pointer. ClothGridPiece stands apart: it
 * produces source data, which WriteClothModelDef or WriteModelClothEntry can then serialise.
 */
#include "tools/packer/objects/physics/ClothDefWriter.h"

#include <cmath>

namespace packer {
namespace {

/// Room reserved up front: g++ 12 at -O3 misreads the first growth of an empty layout
/// (-Warray-bounds).
constexpr size_t kClothFirstBlock = 4096;

// Appends the values on a 16-byte boundary when wide; returns their offset.
template <typename T>
uint32_t AppendWide(ByteLayout& out, const std::vector<T>& values) {
  // The data pointer is fetched after the append, because growing the layout may move its bytes.
  // The values are copied raw, so T has to be trivially copyable.
  const uint32_t at = out.Append(values.size() * sizeof(T), true);
  if (!values.empty()) memcpy(out.bytes.data() + at, values.data(), values.size() * sizeof(T));
  return at;
}

// Writes the particle records as one block and then, in a second pass, the weights and incident
// lists behind it. The single block keeps the records at a fixed stride, so one pointer in the
// piece record reaches them. The piece record at pieceAt must already be in the layout.
void WriteParticles(ByteLayout& out, uint32_t pieceAt, const ClothPieceSource& piece) {
  const uint32_t particlesAt = out.Append(piece.particles.size() * sizeof(zyn::ClothParticleDef), true);
  out.Point(pieceAt + offsetof(zyn::ClothPieceDef, particles), particlesAt);
  for (size_t i = 0; i < piece.particles.size(); ++i) {
    const ClothParticleSource& p = piece.particles[i];
    const auto at = static_cast<uint32_t>(particlesAt + i * sizeof(zyn::ClothParticleDef));
    // The three floats go to bytes 0, 4 and 8, which relies on the rest position being the
    // record's first member.
    for (int c = 0; c < 3; ++c) out.Put<float>(at + 4 * c, p.rest[c]);
    out.Put<uint16_t>(at + offsetof(zyn::ClothParticleDef, weightCount), static_cast<uint16_t>(p.weights.size()));
    out.Put<int16_t>(at + offsetof(zyn::ClothParticleDef, pinned), p.pinned);
    out.Put<uint16_t>(at + offsetof(zyn::ClothParticleDef, bone), p.bone);
    out.Put<uint16_t>(at + offsetof(zyn::ClothParticleDef, level), p.level);
  }
  for (size_t i = 0; i < piece.particles.size(); ++i) {
    const ClothParticleSource& p = piece.particles[i];
    const auto at = static_cast<uint32_t>(particlesAt + i * sizeof(zyn::ClothParticleDef));
    if (!p.weights.empty()) {
      std::vector<zyn::ClothBoneWeight> weights(p.weights.size());
      for (size_t w = 0; w < weights.size(); ++w) {
        // Zeroing the whole record gives padding and members not set below a fixed value.
        memset(&weights[w], 0, sizeof weights[w]);
        for (int c = 0; c < 3; ++c) weights[w].offset[c] = p.weights[w].offset[c];
        weights[w].weight = p.weights[w].weight;
        weights[w].bone = p.weights[w].bone;
      }
      out.Point(at + offsetof(zyn::ClothParticleDef, weights), AppendWide(out, weights));
    }
    if (!p.incident.empty()) {
      // One extra entry leads the list and holds the count. A grid corner has two directions and
      // two cross products, so its count is 4 and five entries are written.
      std::vector<zyn::ClothIncidentEntry> entries(p.incident.size() + 1);
      memset(&entries[0], 0, sizeof entries[0]);
      const auto count = static_cast<uint32_t>(p.incident.size());
      // The count goes in as raw 32-bit integer bits, not converted to a float, so a reader has to
      // take it back the same way.
      memcpy(&entries[0], &count, sizeof count);
      for (size_t j = 0; j < p.incident.size(); ++j) {
        entries[j + 1] = {p.incident[j].x, p.incident[j].y, p.incident[j].z, p.incident[j].edge};
      }
      out.Point(at + offsetof(zyn::ClothParticleDef, incident), AppendWide(out, entries));
    }
  }
}

}  // namespace

// Builds particles, then edges, then incident lists, since edges hold particle indices and the
// lists hold edge indices. The product of columns and rows has to fit in 16 bits, and spacing must
// not be zero, because the incident directions are divided by their length.
ClothPieceSource ClothGridPiece(uint16_t columns, uint16_t rows, float spacing, uint16_t pinnedRows,
                                uint16_t firstBone) {
  ClothPieceSource piece;
  piece.levelCount = rows;
  // Numbers run along the rows: with 3 columns, column 2 of row 1 is particle 5. Added to
  // firstBone, the same number gives the particle's bone.
  const auto index = [columns](uint32_t c, uint32_t r) { return static_cast<uint16_t>(r * columns + c); };
  for (uint16_t r = 0; r < rows; ++r) {
    for (uint16_t c = 0; c < columns; ++c) {
      ClothParticleSource p;
      p.rest[0] = c * spacing;
      p.rest[2] = -(r * spacing);
      p.pinned = r < pinnedRows ? 1 : 0;
      p.bone = static_cast<uint16_t>(firstBone + index(c, r));
      p.level = r;
      piece.particles.push_back(p);
    }
  }
  for (uint16_t r = 0; r < rows; ++r) {
    for (uint16_t c = 0; c < columns; ++c) {
      // A particle adds just the edge to its right and the one below, so a neighbouring pair is
      // joined once. A 3 x 4 sheet gets 2 * 4 = 8 edges along rows and 3 * 3 = 9 down columns, 17
      // together.
      if (c + 1 < columns) piece.edges.push_back({spacing, index(c, r), index(c + 1, r)});
      if (r + 1 < rows) piece.edges.push_back({spacing, index(c, r), index(c, r + 1)});
    }
  }
  // Incident lists: up to four edges' rest directions away from the particle, then the cross
  // products of consecutive directions (the last with the first).
  for (uint16_t i = 0; i < piece.particles.size(); ++i) {
    std::vector<ClothIncidentSource> directions;
    // Scanning in index order fixes the order of the directions: an inner particle finds up, left,
    // right, down. A grid particle has at most four edges, so the limit drops none.
    for (size_t e = 0; e < piece.edges.size() && directions.size() < 4; ++e) {
      const ClothEdgeSource& edge = piece.edges[e];
      if (edge.a != i && edge.b != i) continue;
      const uint16_t other = edge.a == i ? edge.b : edge.a;
      const float* from = piece.particles[i].rest;
      const float* to = piece.particles[other].rest;
      const float d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
      const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // The edge's index travels as a float beside the unit direction; the cross products below
      // carry 0 in that place.
      directions.push_back({d[0] / length, d[1] / length, d[2] / length, static_cast<float>(e)});
    }
    // Fixed before the loop, which appends to the vector it reads, so that products are formed
    // from directions alone. A lone direction is paired with itself and gives a zero vector.
    const size_t k = directions.size();
    for (size_t j = 0; j < k; ++j) {
      // The references are taken afresh on each pass, and the product is computed in full before
      // push_back may move the storage they refer to.
      const ClothIncidentSource& u = directions[j];
      const ClothIncidentSource& v = directions[(j + 1) % k];
      directions.push_back({u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x, 0.0f});
    }
    piece.particles[i].incident = directions;
  }
  return piece;
}

namespace {

// The definition's pieces and their arrays, for the ClothModelDef record at `model`.
void FillClothModelDef(ByteLayout& out, uint32_t model, const ClothModelSource& source) {
  // The record may stand alone or be embedded in a ModelClothEntry, hence the offset parameter.
  // Without pieces, just the zero count is written.
  out.Put<uint16_t>(model + offsetof(zyn::ClothModelDef, pieceCount), static_cast<uint16_t>(source.pieces.size()));
  if (source.pieces.empty()) return;
  // The piece records are appended together, ahead of their particle and edge arrays, so piece p
  // sits at piecesAt + p * sizeof(ClothPieceDef).
  const uint32_t piecesAt = out.Append(source.pieces.size() * sizeof(zyn::ClothPieceDef), true);
  out.Point(model + offsetof(zyn::ClothModelDef, pieces), piecesAt);
  for (size_t p = 0; p < source.pieces.size(); ++p) {
    const ClothPieceSource& piece = source.pieces[p];
    const auto at = static_cast<uint32_t>(piecesAt + p * sizeof(zyn::ClothPieceDef));
    out.Put<int32_t>(at + offsetof(zyn::ClothPieceDef, rootBone), piece.rootBone);
    out.Put<uint16_t>(at + offsetof(zyn::ClothPieceDef, particleCount), static_cast<uint16_t>(piece.particles.size()));
    out.Put<uint16_t>(at + offsetof(zyn::ClothPieceDef, edgeCount), static_cast<uint16_t>(piece.edges.size()));
    out.Put<uint16_t>(at + offsetof(zyn::ClothPieceDef, levelCount), piece.levelCount);
    if (!piece.particles.empty()) WriteParticles(out, at, piece);
    if (!piece.edges.empty()) {
      std::vector<zyn::ClothEdgeDef> edges(piece.edges.size());
      for (size_t e = 0; e < edges.size(); ++e) edges[e] = {piece.edges[e].restLength, piece.edges[e].a, piece.edges[e].b};
      out.Point(at + offsetof(zyn::ClothPieceDef, edges), AppendWide(out, edges));
    }
  }
}

}  // namespace

ByteLayout WriteClothModelDef(const ClothModelSource& source) {
  ByteLayout out;
  out.bytes.reserve(kClothFirstBlock);
  FillClothModelDef(out, out.Append(sizeof(zyn::ClothModelDef)), source);
  return out;
}

// The definition is a member of the entry, so FillClothModelDef receives the member's offset. The
// bone table comes after the pieces' arrays, and its length is not written here.
ByteLayout WriteModelClothEntry(const ClothModelSource& source, const std::vector<zyn::ClothBoneBind>& bones) {
  ByteLayout out;
  out.bytes.reserve(kClothFirstBlock);
  const uint32_t entry = out.Append(sizeof(zyn::ModelClothEntry));
  FillClothModelDef(out, entry + offsetof(zyn::ModelClothEntry, definition), source);
  if (!bones.empty()) out.Point(entry + offsetof(zyn::ModelClothEntry, bones), AppendWide(out, bones));
  return out;
}

namespace {

// Fills the plain values and the two array lengths but not the array pointers: AppendClothData
// sets those when it appends the arrays. The record must already be in the layout.
void WriteParams(ByteLayout& out, uint32_t at, const ClothParamsSource& s) {
  using zyn::ClothParams;
  out.Put<float>(at + offsetof(ClothParams, gravity), s.gravity);
  out.Put<float>(at + offsetof(ClothParams, damping), s.damping);
  out.Put<uint32_t>(at + offsetof(ClothParams, velocityIterations), s.velocityIterations);
  out.Put<uint32_t>(at + offsetof(ClothParams, positionIterations), s.positionIterations);
  out.Put<uint32_t>(at + offsetof(ClothParams, substepMultiplier), s.substepMultiplier);
  out.Put<float>(at + offsetof(ClothParams, windScale), s.windScale);
  out.Put<uint8_t>(at + offsetof(ClothParams, edgeWind), s.edgeWind ? 1 : 0);
  out.Put<float>(at + offsetof(ClothParams, posePull), s.posePull);
  out.Put<uint32_t>(at + offsetof(ClothParams, orientationMode), s.orientationMode);
  out.Put<int32_t>(at + offsetof(ClothParams, stretchPinnedHundredths), s.stretchPinnedHundredths);
  out.Put<int32_t>(at + offsetof(ClothParams, stretchFreeHundredths), s.stretchFreeHundredths);
  out.Put<int32_t>(at + offsetof(ClothParams, compressionHundredths), s.compressionHundredths);
  out.Put<float>(at + offsetof(ClothParams, massScale), s.massScale);
  out.Put<float>(at + offsetof(ClothParams, timeScale), s.timeScale);
  out.Put<uint32_t>(at + offsetof(ClothParams, pieceCount), static_cast<uint32_t>(s.pieces.size()));
  out.Put<uint32_t>(at + offsetof(ClothParams, colliderSetCount), static_cast<uint32_t>(s.colliderSets.size()));
}

// Like WriteParams, this covers the fixed fields and the row count; the rowPieces and curve
// pointers are left to the caller.
void WriteBurn(ByteLayout& out, uint32_t at, const ClothBurnSource& s) {
  using zyn::ClothBurnSettings;
  out.Put<uint32_t>(at + offsetof(ClothBurnSettings, rowCount), static_cast<uint32_t>(s.rowPieces.size()));
  out.Put<float>(at + offsetof(ClothBurnSettings, shortestLife), s.shortestLife);
  out.Put<float>(at + offsetof(ClothBurnSettings, longestLife), s.longestLife);
  out.Put<uint8_t>(at + offsetof(ClothBurnSettings, spreads), s.spreads ? 1 : 0);
  out.Put<float>(at + offsetof(ClothBurnSettings, smallestSpread), s.smallestSpread);
  out.Put<float>(at + offsetof(ClothBurnSettings, largestSpread), s.largestSpread);
  out.Put<int32_t>(at + offsetof(ClothBurnSettings, igniteEffect), s.igniteEffect);
  out.Put<int32_t>(at + offsetof(ClothBurnSettings, state3Effect), s.state3Effect);
  out.Put<int32_t>(at + offsetof(ClothBurnSettings, state4Effect), s.state4Effect);
}

}  // namespace

namespace {

// The cloth data record appended to `out`, and its tables after it.
void AppendClothData(ByteLayout& out, const ClothDataSource& source) {
  using zyn::ClothData;
  // Later writes are relative to this offset because it varies: 0 from WriteClothData, 4 behind
  // the leading word of the component definition. The tables follow in the order configurations,
  // parameter sets, collider sets, burn settings.
  const uint32_t data = out.Append(sizeof(ClothData));
  out.Put<int32_t>(data + offsetof(ClothData, defaultConfiguration), source.defaultConfiguration);
  out.Put<int32_t>(data + offsetof(ClothData, burnSettingsIndex), source.burnSettingsIndex);
  out.Put<float>(data + offsetof(ClothData, nearDistance), source.nearDistance);
  out.Put<float>(data + offsetof(ClothData, farDistance), source.farDistance);
  out.Put<uint8_t>(data + offsetof(ClothData, burningEnabled), source.burningEnabled ? 1 : 0);
  out.Put<uint32_t>(data + offsetof(ClothData, configurationCount), static_cast<uint32_t>(source.configurations.size()));
  out.Put<uint32_t>(data + offsetof(ClothData, paramSetCount), static_cast<uint32_t>(source.paramSets.size()));
  out.Put<uint32_t>(data + offsetof(ClothData, colliderSetCount), static_cast<uint32_t>(source.colliderSets.size()));
  out.Put<uint32_t>(data + offsetof(ClothData, burnSettingsCount), static_cast<uint32_t>(source.burnSettings.size()));
  if (!source.configurations.empty()) {
    const uint32_t at = out.Append(source.configurations.size() * sizeof(zyn::ClothConfiguration));
    out.Point(data + offsetof(ClothData, configurations), at);
    for (size_t i = 0; i < source.configurations.size(); ++i) {
      const auto entry = static_cast<uint32_t>(at + i * sizeof(zyn::ClothConfiguration));
      // An entry is a 32-bit count with its pointer word at byte 4. Configurations {0} and {1, 2}
      // get counts 1 and 2 and a list each; an empty one keeps count 0 and no pointer.
      out.Put<uint32_t>(entry, static_cast<uint32_t>(source.configurations[i].size()));
      if (!source.configurations[i].empty()) out.Point(entry + 4, out.AppendArray(source.configurations[i]));
    }
  }
  if (!source.paramSets.empty()) {
    const uint32_t at = out.Append(source.paramSets.size() * sizeof(zyn::ClothParams));
    out.Point(data + offsetof(ClothData, paramSets), at);
    for (size_t i = 0; i < source.paramSets.size(); ++i) {
      const auto entry = static_cast<uint32_t>(at + i * sizeof(zyn::ClothParams));
      const ClothParamsSource& s = source.paramSets[i];
      WriteParams(out, entry, s);
      if (!s.pieces.empty()) out.Point(entry + offsetof(zyn::ClothParams, pieces), out.AppendArray(s.pieces));
      if (!s.colliderSets.empty()) {
        out.Point(entry + offsetof(zyn::ClothParams, colliderSets), out.AppendArray(s.colliderSets));
      }
    }
  }
  if (!source.colliderSets.empty()) {
    const uint32_t at = out.Append(source.colliderSets.size() * sizeof(zyn::ClothColliderSet));
    out.Point(data + offsetof(ClothData, colliderSets), at);
    for (size_t i = 0; i < source.colliderSets.size(); ++i) {
      const auto entry = static_cast<uint32_t>(at + i * sizeof(zyn::ClothColliderSet));
      // Written before the empty test, so an empty set still has its record, with count 0.
      out.Put<uint32_t>(entry, static_cast<uint32_t>(source.colliderSets[i].size()));
      if (source.colliderSets[i].empty()) continue;
      std::vector<zyn::ClothColliderDef> defs(source.colliderSets[i].size());
      for (size_t c = 0; c < defs.size(); ++c) {
        memset(&defs[c], 0, sizeof defs[c]);
        defs[c].type = source.colliderSets[i][c].type;
        defs[c].mode = source.colliderSets[i][c].mode;
        defs[c].a = source.colliderSets[i][c].a;
        defs[c].b = source.colliderSets[i][c].b;
        defs[c].radius = source.colliderSets[i][c].radius;
      }
      out.Point(entry + 4, out.AppendArray(defs));
    }
  }
  if (!source.burnSettings.empty()) {
    const uint32_t at = out.Append(source.burnSettings.size() * sizeof(zyn::ClothBurnSettings));
    out.Point(data + offsetof(ClothData, burnSettings), at);
    for (size_t i = 0; i < source.burnSettings.size(); ++i) {
      const auto entry = static_cast<uint32_t>(at + i * sizeof(zyn::ClothBurnSettings));
      const ClothBurnSource& s = source.burnSettings[i];
      WriteBurn(out, entry, s);
      if (!s.rowPieces.empty()) {
        out.Point(entry + offsetof(zyn::ClothBurnSettings, rowPieces), out.AppendArray(s.rowPieces));
      }
      // The curve header is appended even without points, so a burn setting's curve pointer is set
      // in either case and a reader finds a count of 0 there. The default source curve has two
      // points and gives count 2.
      const uint32_t curve = out.Append(sizeof(zyn::ClothCurve));
      out.Point(entry + offsetof(zyn::ClothBurnSettings, curve), curve);
      out.Put<uint32_t>(curve, static_cast<uint32_t>(s.curve.size()));
      if (!s.curve.empty()) out.Point(curve + 4, out.AppendArray(s.curve));
    }
  }
}

}  // namespace

ByteLayout WriteClothData(const ClothDataSource& source) {
  ByteLayout out;
  out.bytes.reserve(kClothFirstBlock);
  AppendClothData(out, source);
  return out;
}

// Offsets in this layout count from the leading word and not from the data record, so the word
// cannot simply be put in front of a WriteClothData result.
ByteLayout WriteClothComponentDefinition(const ClothDataSource& source) {
  ByteLayout out;
  out.bytes.reserve(kClothFirstBlock);
  out.Put<uint32_t>(out.Append(sizeof(uint32_t)), kClothDefinitionPresent);
  AppendClothData(out, source);  // right after the word: the component takes the data from there
  return out;
}

}  // namespace packer
