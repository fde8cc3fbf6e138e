/*
 * Lays a sheet's frames side by side as one SVG strip and collects finished sheets under unique
 * names. The viewBox stays in drawing units while width and height carry rasterScale, so scaling
 * changes the painted size and leaves frame coordinates alone.
 */
#include "Sheet.h"

#include <cmath>
#include <stdexcept>

#include "Svg.h"

namespace art {

int Sheet::PixelWidth() const { return static_cast<int>(std::lround(frameWidth * FrameCount() * rasterScale)); }

int Sheet::PixelHeight() const { return static_cast<int>(std::lround(frameHeight * rasterScale)); }

std::string Sheet::Document() const {
  const int width = frameWidth * FrameCount();
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(PixelWidth()) +
                  "\" height=\"" + std::to_string(PixelHeight()) + "\" viewBox=\"0 0 " + std::to_string(width) +
                  " " + std::to_string(frameHeight) + "\">\n";
  if (!defs.empty()) s += "<defs>" + defs + "</defs>\n";
  for (int i = 0; i < FrameCount(); ++i) {
    // A nested viewport clips its content, so a wide pose never bleeds into the next frame.
    s += "<svg x=\"" + std::to_string(i * frameWidth) + "\" y=\"0\" width=\"" + std::to_string(frameWidth) +
         "\" height=\"" + std::to_string(frameHeight) + "\" viewBox=\"0 0 " + std::to_string(frameWidth) + " " +
         std::to_string(frameHeight) + "\" overflow=\"hidden\">" + frames[static_cast<size_t>(i)] + "</svg>\n";
  }
  return s + "</svg>\n";
}

// A later Add can invalidate the returned reference, because push_back may reallocate the vector.
Sheet& Atlas::Add(Sheet sheet) {
  if (sheet.frames.empty()) throw std::logic_error("sheet " + sheet.name + " has no frames");
  for (const auto& other : sheets) {
    if (other.name == sheet.name) throw std::logic_error("sheet name used twice: " + sheet.name);
  }
  sheets.push_back(std::move(sheet));
  return sheets.back();
}

}  // namespace art
