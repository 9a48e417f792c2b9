#include "gd/render/BlendFunc.h"

namespace gd {

namespace {

struct FactorName {
  BlendFactor factor;
  const char* name;
};

constexpr FactorName kFactors[] = {
    {BlendFactor::Zero, "ZERO"},          {BlendFactor::One, "ONE"},
    {BlendFactor::SrcColor, "SRC_COLOR"}, {BlendFactor::OneMinusSrcColor, "ONE_MINUS_SRC_COLOR"},
    {BlendFactor::SrcAlpha, "SRC_ALPHA"}, {BlendFactor::OneMinusSrcAlpha, "ONE_MINUS_SRC_ALPHA"},
    {BlendFactor::DstAlpha, "DST_ALPHA"}, {BlendFactor::OneMinusDstAlpha, "ONE_MINUS_DST_ALPHA"},
    {BlendFactor::DstColor, "DST_COLOR"}, {BlendFactor::OneMinusDstColor, "ONE_MINUS_DST_COLOR"},
};

}  // namespace

const char* blendFactorName(BlendFactor f) {
  for (const auto& entry : kFactors)
    if (entry.factor == f) return entry.name;
  return "UNKNOWN";
}

bool blendFactorFromInt(int value, BlendFactor* out) {
  for (const auto& entry : kFactors) {
    if (static_cast<int>(entry.factor) == value) {
      if (out) *out = entry.factor;
      return true;
    }
  }
  return false;
}

}  // namespace gd
