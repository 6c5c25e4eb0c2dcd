/*
 * Returns an indicator record to its blank state and copies one record onto another. Both work
 * field by field, so a field added to the struct has to be added to both. A copy takes the
 * remembered writes along with the display objects they describe, so the next draw still skips
 * what those clips already show.
 */
#include "game/ui/hud/HudIndicator.h"

namespace zyn {

void HudIndicator::ReleaseValues() {
  for (flashkit::Value& clip : clips) clip.SetUndefined();
}

void HudIndicator::Reset() {
  ReleaseValues();
  movie = 0;
  control = {0, 0};
  controlId = 0;
  kind = kIndicatorReset;
  markerState = fadeState = anchor = secondWord = 0;
  nextSightCheck = 0;
  sightCheck = traitGated = hidden = false;
  // 255 equals neither false nor true, so the next comparison fails whichever way it goes and the
  // flag is written.
  arrowShown = nameShown = healthBarShown = carryState = carrySight = kNotWritten;
  visible = true;
  lastHealth = kNoHealth;
  arrowRest[0] = arrowRest[1] = 0.0f;
  holdTimer = 0.0f;
  for (float& word : fixedPoint) word = 0.0f;
  displayCount = 0;
  placedX = placedY = kNoPlace;
  // Frames count from 1, so 0 lets the first frame request through.
  headingFrame = arrowFrame = 0;
}

void HudIndicator::CopyFrom(const HudIndicator& other) {
  if (this == &other) return;
  const HudIndicator& from = other;
  movie = from.movie;
  control = from.control;
  controlId = from.controlId;
  kind = from.kind;
  markerState = from.markerState;
  fadeState = from.fadeState;
  anchor = from.anchor;
  secondWord = from.secondWord;
  nextSightCheck = from.nextSightCheck;
  sightCheck = from.sightCheck;
  traitGated = from.traitGated;
  arrowShown = from.arrowShown;
  nameShown = from.nameShown;
  healthBarShown = from.healthBarShown;
  visible = from.visible;
  hidden = from.hidden;
  lastHealth = from.lastHealth;
  arrowRest[0] = from.arrowRest[0];
  arrowRest[1] = from.arrowRest[1];
  holdTimer = from.holdTimer;
  for (uint32_t i = 0; i < 4; ++i) fixedPoint[i] = from.fixedPoint[i];
  carryState = from.carryState;
  carrySight = from.carrySight;
  displayCount = from.displayCount;
  placedX = from.placedX;
  placedY = from.placedY;
  headingFrame = from.headingFrame;
  arrowFrame = from.arrowFrame;
  for (uint32_t i = 0; i < kIndicatorClipCount; ++i) clips[i] = from.clips[i];
}

}  // namespace zyn
