#pragma once
// A resource that a debugging highlight can stand in for: materials, textures and shader
// libraries answer what is drawn in their place. Without a highlight source a resource
// answers itself.
//
//   const zyn::IHighlightableResource* drawn = resource->GetHighlighted();

namespace zyn {

class IHighlightableResource {
 public:
  virtual ~IHighlightableResource() = default;
  /// What is drawn in place of this resource; itself unless a highlight source answers.
  virtual const IHighlightableResource* GetHighlighted() const { return this; }
  /// True when a highlight source is attached.
  virtual bool HasHighlight() const { return false; }
};

}  // namespace zyn
