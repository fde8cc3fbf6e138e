/*
 * Turns shapes, transforms, path data and gradients into SVG text that callers join with +. Shape
 * functions return complete elements, and their order in the joined string is the painting order.
 * Colours and ids are inserted as given, without escaping, so they must be valid inside an
 * attribute. Gradients are returned separately for a sheet's defs, and shapes refer to them
 * through a fill made with Url.
 */
#include "Svg.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace art {

std::string Num(double v) {
  // Tiny magnitudes are caught before formatting, as -0.004 would print as "-0.00" and trim down
  // to "-0".
  if (std::fabs(v) < 0.005) return "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  // The point stops the zero trimming, so "100.00" becomes "100." and then "100", keeping its own
  // zeros.
  if (s.back() == '.') s.pop_back();
  return s;
}

namespace {

std::string PaintAttributes(const Paint& p) {
  // The fill is written even when empty, because SVG paints a shape without a fill attribute
  // black.
  std::string s = " fill=\"" + (p.fill.empty() ? std::string("none") : p.fill) + "\"";
  if (!p.stroke.empty() && p.width > 0) {
    s += " stroke=\"" + p.stroke + "\" stroke-width=\"" + Num(p.width) +
         "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
  }
  if (p.opacity < 1) s += " opacity=\"" + Num(p.opacity) + "\"";
  return s;
}

std::string Stops(const std::vector<std::pair<double, std::string>>& stops) {
  std::string s;
  for (const auto& [offset, colour] : stops) {
    // "#rrggbbaa" is split into colour and opacity; rsvg reads both forms, but this keeps files plain.
    std::string c = colour;
    std::string opacity;
    if (c.size() == 9) {
      // The last two digits are read as hex: "cc" is 204, and 204 / 255 gives 0.8. A
      // nine-character colour that has no hex digit at that place makes stoi throw.
      opacity = " stop-opacity=\"" + Num(std::stoi(c.substr(7, 2), nullptr, 16) / 255.0) + "\"";
      c = c.substr(0, 7);
    }
    s += "<stop offset=\"" + Num(offset) + "\" stop-color=\"" + c + "\"" + opacity + "/>";
  }
  return s;
}

}  // namespace

std::string Circle(double cx, double cy, double r, const Paint& p) {
  return "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\"" + PaintAttributes(p) + "/>";
}

std::string Ellipse(double cx, double cy, double rx, double ry, const Paint& p) {
  return "<ellipse cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" rx=\"" + Num(rx) + "\" ry=\"" + Num(ry) + "\"" +
         PaintAttributes(p) + "/>";
}

std::string Rect(double x, double y, double w, double h, double radius, const Paint& p) {
  return "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) +
         "\" rx=\"" + Num(radius) + "\"" + PaintAttributes(p) + "/>";
}

std::string PathShape(const std::string& d, const Paint& p) {
  return "<path d=\"" + d + "\"" + PaintAttributes(p) + "/>";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& colour, double width,
                 double outline) {
  auto one = [&](const std::string& c, double w) {
    return "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) +
           "\" stroke=\"" + c + "\" stroke-width=\"" + Num(w) + "\" stroke-linecap=\"round\"/>";
  };
  std::string s;
  // The outline shows on both sides, so it counts twice: width 7 with outline 2.5 puts a 12-wide
  // line beneath.
  if (outline > 0) s += one(kOutline, width + 2 * outline);
  return s + one(colour, width);
}

std::string Polygon(const std::vector<std::pair<double, double>>& points, const Paint& p) {
  std::string pts;
  for (const auto& [x, y] : points) pts += Num(x) + "," + Num(y) + " ";
  if (!pts.empty()) pts.pop_back();
  return "<polygon points=\"" + pts + "\"" + PaintAttributes(p) + "/>";
}

// The opacity applies to the group as a whole, so overlapping shapes inside do not show through
// one another.
std::string Group(const std::string& content, const std::string& transform, double opacity) {
  std::string s = "<g";
  if (!transform.empty()) s += " transform=\"" + transform + "\"";
  if (opacity < 1) s += " opacity=\"" + Num(opacity) + "\"";
  return s + ">" + content + "</g>";
}

std::string Translate(double x, double y) { return "translate(" + Num(x) + " " + Num(y) + ")"; }

std::string Rotate(double degrees, double cx, double cy) {
  return "rotate(" + Num(degrees) + " " + Num(cx) + " " + Num(cy) + ")";
}

std::string Scale(double sx, double sy) { return "scale(" + Num(sx) + " " + Num(sy) + ")"; }

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string at -O2.
Path& Path::Command(char letter, std::initializer_list<double> numbers) {
  // Writes the letter, the numbers parted by spaces, and a closing space: M(32, 50) gives "M32 50
  // ".
  d += letter;
  bool first = true;
  for (double n : numbers) {
    if (!first) d += ' ';
    d += Num(n);
    first = false;
  }
  d += ' ';
  return *this;
}
Path& Path::M(double x, double y) { return Command('M', {x, y}); }
Path& Path::L(double x, double y) { return Command('L', {x, y}); }
Path& Path::Q(double cx, double cy, double x, double y) { return Command('Q', {cx, cy, x, y}); }
Path& Path::C(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  return Command('C', {c1x, c1y, c2x, c2y, x, y});
}
Path& Path::A(double rx, double ry, double rotation, bool large, bool sweep, double x, double y) {
  // The flags travel as doubles to fit the list, and Num prints them as the plain 1 or 0 that SVG
  // requires.
  return Command('A', {rx, ry, rotation, large ? 1.0 : 0.0, sweep ? 1.0 : 0.0, x, y});
}
Path& Path::Z() {
  d += "Z";
  return *this;
}

std::string StarPath(double cx, double cy, double outer, double inner, int points, double turnDegrees) {
  Path p;
  for (int i = 0; i < points * 2; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    // Corners alternate between the radii every 180 / points degrees, 36 for a five-pointed star.
    // The -90 puts the first at the top, since y grows downwards; a turn of 18 moves it clockwise
    // to -72.
    double a = (turnDegrees - 90.0 + 180.0 * i / points) * std::numbers::pi / 180.0;
    double x = cx + r * std::cos(a);
    double y = cy + r * std::sin(a);
    if (i == 0) p.M(x, y); else p.L(x, y);
  }
  return p.Z().str();
}

// With userSpaceOnUse the coordinates are those of the shape that uses the gradient, not fractions
// of its box. Each frame has its own nested coordinates, so one gradient fits every frame of a
// strip.
std::string LinearGradient(const std::string& id, double x1, double y1, double x2, double y2,
                           const std::vector<std::pair<double, std::string>>& stops) {
  return "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Num(x1) + "\" y1=\"" +
         Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) + "\">" + Stops(stops) + "</linearGradient>";
}

std::string RadialGradient(const std::string& id, double cx, double cy, double r,
                           const std::vector<std::pair<double, std::string>>& stops) {
  return "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + Num(cx) + "\" cy=\"" +
         Num(cy) + "\" r=\"" + Num(r) + "\">" + Stops(stops) + "</radialGradient>";
}

}  // namespace art
