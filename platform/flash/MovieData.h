#pragma once
// What a movie file holds once read: the kit's header (stage rectangle, rate, frames) and the
// declarative body that stands in for the movie's shapes and scripts: display objects,
// starting variables and arrays, the answers of its functions, hit areas, timeline calls,
// frame labels, fonts, images and the labels of its items.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/flash/KitValue.h"

namespace flashkit {

/// A value written in a movie body; strings are kept here, so values made from it point at them.
struct LiteralValue {
  Value::Kind kind = Value::kUndefined;
  double number = 0.0;
  bool boolean = false;
  std::string text;
  /// A plain value over this literal (its text stays owned here).
  Value ToValue() const;
};

struct MovieVariable {
  std::string path;
  LiteralValue value;
  bool textField = false;  ///< a text field: "$" keys go through the translator
};

struct MovieArray {
  std::string path;
  std::vector<LiteralValue> elements;
};

struct MovieFunction {
  std::string path;
  std::string firstArgument;  ///< answers only calls whose first argument reads so (empty: any)
  bool byFirstArgument = false;
  LiteralValue answer;
};

struct MovieHitArea {
  float x0, y0, x1, y1;  ///< movie pixels
  int32_t item;
  std::string target;
};

/// The most values a timeline call passes.
inline constexpr uint32_t kMaxTimelineArgs = 6;

struct MovieTimelineCall {
  uint32_t frame;  ///< 1-based
  std::string method;
  std::vector<LiteralValue> args;
};

struct MovieLabel {
  std::string name;
  uint32_t frame;
};

struct MovieItemLabel {
  int32_t item;
  std::string label;
};

struct MovieData {
  uint8_t version = 0;
  bool compressed = false;
  uint32_t fileLength = 0;
  /// The stage rectangle in twips (20 a pixel).
  int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  float frameRate = 0.0f;
  uint16_t frameCount = 0;
  bool loops = false;

  std::vector<std::string> clips;
  std::vector<MovieVariable> variables;
  std::vector<MovieArray> arrays;
  std::vector<MovieFunction> functions;
  std::vector<MovieHitArea> hitAreas;
  std::vector<MovieTimelineCall> timeline;
  std::vector<MovieLabel> labels;
  std::vector<std::string> fonts;
  std::vector<std::string> images;
  std::vector<MovieItemLabel> items;
};

}  // namespace flashkit
