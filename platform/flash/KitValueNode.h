#pragma once
// The counted payloads of managed values: a movie's text copy, or the path of an object,
// array or display object in its movie, reached through the movie's link (which the movie
// clears when it goes, so a value can outlive its movie without dangling).

#include <string>

#include "platform/flash/KitObject.h"

namespace flashkit {

class MovieView;

/// A counted pointer to a movie view that the view clears at its destruction.
class ViewLink final : public RefCounted {
 public:
  explicit ViewLink(MovieView* view) : view_(view) {}
  MovieView* View() const { return view_; }
  void Clear() { view_ = nullptr; }

 private:
  MovieView* view_;
};

class ValueNode final : public RefCounted {
 public:
  /// A text copy (no link) or an object path of the linked movie.
  ValueNode(const char* text, ViewLink* link) : text_(text), link_(link) {}

  const std::string& Text() const { return text_; }
  /// Replaces the text, keeping the buffer when it is large enough.
  void SetText(const char* text) { text_.assign(text); }
  ViewLink* Link() const { return link_.Get(); }

 private:
  std::string text_;
  Ptr<ViewLink> link_;
};

}  // namespace flashkit
