/*
 * Draws the icon from formulas instead of an image, at whatever size is asked for. Each pixel is
 * sampled at 16 points mapped to the 32-unit square; the points inside the rounded square set its
 * opacity, and the share of those inside the letter sets its colour.
 */
#include "config/window_icon.hpp"

#include <algorithm>
#include <cmath>

namespace pelvar::config {
namespace {

// Shapes are described on a 32-unit square and scaled to the requested size.
constexpr double kUnits = 32.0;
constexpr int kSamples = 4;  // per axis, for anti-aliased edges

struct Rgb {
  double r, g, b;
};
constexpr Rgb kBackground{15, 118, 110};
constexpr Rgb kLetter{255, 255, 255};

bool in_rounded_square(double x, double y) {
  constexpr double low = 1.0, high = 31.0, radius = 7.0;
  if (x < low || x > high || y < low || y > high) return false;
  // The nearest point of the inner square from 8 to 24. Only near a corner does the distance
  // exceed 7: the point (1, 1) is about 9.9 from (8, 8) and falls outside.
  const double cx = std::clamp(x, low + radius, high - radius);
  const double cy = std::clamp(y, low + radius, high - radius);
  return std::hypot(x - cx, y - cy) <= radius;
}

// The letter's bowl: a half disc on the right joined to a rectangle on the left.
bool in_bowl(double x, double y, double half_height, double left) {
  constexpr double centre_x = 16.0, centre_y = 12.5;
  if (x < left) return false;
  if (x <= centre_x) return std::abs(y - centre_y) <= half_height;
  return std::hypot(x - centre_x, y - centre_y) <= half_height;
}

bool in_letter(double x, double y) {
  const bool stem = x >= 10.0 && x <= 14.0 && y >= 7.0 && y <= 25.0;
  // The smaller bowl is cut out of the larger, leaving a stroke of 5.5 - 2.0 = 3.5 units; the hole
  // starts at 14, the stem's right edge.
  const bool bowl = in_bowl(x, y, 5.5, 10.0) && !in_bowl(x, y, 2.0, 14.0);
  return stem || bowl;
}

}  // namespace

WindowIcon draw_application_icon(std::uint32_t size) {
  // Zeroed pixels are fully transparent, so those outside the shape need no writing. Widening size
  // first keeps the product out of 32-bit arithmetic.
  WindowIcon icon{size, size, std::vector<std::uint8_t>(std::size_t{size} * size * 4, 0)};
  const double unit = kUnits / size;
  for (std::uint32_t row = 0; row < size; ++row) {
    for (std::uint32_t column = 0; column < size; ++column) {
      int covered = 0, letter = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = (column + (sx + 0.5) / kSamples) * unit;
          const double y = (row + (sy + 0.5) / kSamples) * unit;
          if (!in_rounded_square(x, y)) continue;
          ++covered;
          if (in_letter(x, y)) ++letter;
        }
      }
      // Also keeps the division below from dividing by zero.
      if (covered == 0) continue;
      // Divides by the covered samples, not by 16, so edge pixels keep their full colour and only
      // alpha fades: 8 covered samples give 127.5, rounded to 128.
      const double share = static_cast<double>(letter) / covered;
      const auto mix = [&](double background, double fore) {
        return static_cast<std::uint8_t>(std::lround(background + (fore - background) * share));
      };
      auto* pixel = &icon.rgba[(std::size_t{row} * size + column) * 4];
      pixel[0] = mix(kBackground.r, kLetter.r);
      pixel[1] = mix(kBackground.g, kLetter.g);
      pixel[2] = mix(kBackground.b, kLetter.b);
      pixel[3] = static_cast<std::uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
    }
  }
  return icon;
}

}  // namespace pelvar::config
