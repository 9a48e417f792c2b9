// The trace lines the screens write as they go (gd::trace). Tests wait for them and read them
// back through the driver's `log` query, so their wording lives here once.
#pragma once

namespace gumdrop::traces {

// Formats, for gd::trace.
inline constexpr const char kNewPosition[] = "NEW POS : %f, %f";
inline constexpr const char kScreenSize[] = "Size of screen : %f, %f";
inline constexpr const char kInnerLayerScale[] = "INNNER LAYER SCALE : %f";
// Whole lines, for gd::traceLine.
inline constexpr const char kScreenReady[] = "Got here";  // the title and the path choice are up
inline constexpr const char kToMachine[] = "going to layer machine";
inline constexpr const char kToSugar[] = "going to layer sugar";

}  // namespace gumdrop::traces
