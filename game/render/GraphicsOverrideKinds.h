#pragma once
// The thirteen override classes, one per kind: each is a GraphicsOverride made for its kind,
// and those whose data the block's setters write read it back as their record.
//
//   std::unique_ptr<zyn::GraphicsOverride> entry = zyn::MakeGraphicsOverride(zyn::kOverrideAmbient);
//   if (auto* ambient = zyn::AsOverrideOf<zyn::AmbientOverride>(entry.get()))
//     float intensity = ambient->Read().ambientIntensity;

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "game/render/GraphicsOverride.h"

namespace zyn {

/// True when the record is the kind's data bytes (a kind read as bytes only always fits).
template <typename Record>
constexpr bool RecordFitsKind(GraphicsOverrideKind kind) {
  if constexpr (std::is_void_v<Record>) {
    return true;
  } else {
    return sizeof(Record) == kGraphicsOverrideDataBytes[kind];
  }
}

/// An override of one kind; `Record` is the layout of its data (void: read as bytes only).
template <GraphicsOverrideKind Kind, typename Record = void>
class KindOverride final : public GraphicsOverride {
 public:
  static constexpr GraphicsOverrideKind kKind = Kind;
  static_assert(RecordFitsKind<Record>(Kind));

  KindOverride() : GraphicsOverride(Kind) {}

  /// The data as its record (a copy: the bytes carry no alignment of their own).
  template <typename R = Record>
    requires(!std::is_void_v<R>)
  R Read() const {
    R record;
    memcpy(&record, GetData(), sizeof(record));
    return record;
  }
};

using ColorCorrectOverride = KindOverride<kOverrideColorCorrect>;
using DepthBlurOverride = KindOverride<kOverrideDepthBlur, ThresholdOverrideData>;
using DepthOfFieldOverride = KindOverride<kOverrideDepthOfField, DepthOfFieldOverrideData>;
using BlurVignetteOverride = KindOverride<kOverrideBlurVignette, ThresholdOverrideData>;
using ColorVignetteOverride = KindOverride<kOverrideColorVignette, ColorVignetteOverrideData>;
using MotionBlurOverride = KindOverride<kOverrideMotionBlur, MotionBlurOverrideData>;
using ScatterBloomOverride = KindOverride<kOverrideScatterBloom>;
using NLHFogOverride = KindOverride<kOverrideNLHFog>;
using SSAOOverride = KindOverride<kOverrideSSAO>;
using AmbientOverride = KindOverride<kOverrideAmbient, AmbientOverrideData>;
using TonemapOverride = KindOverride<kOverrideTonemap>;
using RimRenderOverride = KindOverride<kOverrideRimRender>;
using LODScaleOverride = KindOverride<kOverrideLODScale, float>;

/// The override class of the kind (0-12); null for any other kind.
std::unique_ptr<GraphicsOverride> MakeGraphicsOverride(int32_t kind);

/// The override as its kind's class; null when it is of another kind (or null).
template <typename Class>
Class* AsOverrideOf(GraphicsOverride* entry) {
  return entry != nullptr && entry->GetKind() == Class::kKind ? static_cast<Class*>(entry) : nullptr;
}

}  // namespace zyn
