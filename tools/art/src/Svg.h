#pragma once
// Small SVG writing helpers. Every number goes through Num, which prints a fixed precision, so the same
// drawing code always writes the same text and rsvg-convert always paints the same pixels.
#include <initializer_list>
#include <string>
#include <vector>

namespace art {

// Fixed-precision number text (two decimals, trailing zeros dropped, never "-0").
std::string Num(double v);

// Fill, outline and opacity of one shape. An empty colour means "none".
struct Paint {
  std::string fill;
  std::string stroke;
  double width = 0;
  double opacity = 1;
};

// The outline every character, item and icon shares: a dark plum that reads on sky and earth alike.
inline constexpr const char* kOutline = "#2a1b2e";

inline Paint Fill(const std::string& colour, double opacity = 1) { return {colour, "", 0, opacity}; }
inline Paint Outlined(const std::string& colour, double width = 3) { return {colour, kOutline, width, 1}; }
inline Paint Stroke(const std::string& colour, double width) { return {"", colour, width, 1}; }

std::string Circle(double cx, double cy, double r, const Paint& p);
std::string Ellipse(double cx, double cy, double rx, double ry, const Paint& p);
std::string Rect(double x, double y, double w, double h, double radius, const Paint& p);
std::string PathShape(const std::string& d, const Paint& p);
// A round-capped line; with an outline width the line is drawn twice (outline beneath), like a limb.
std::string Line(double x1, double y1, double x2, double y2, const std::string& colour, double width,
                 double outline = 0);
std::string Polygon(const std::vector<std::pair<double, double>>& points, const Paint& p);
std::string Group(const std::string& content, const std::string& transform, double opacity = 1);
std::string Translate(double x, double y);
std::string Rotate(double degrees, double cx = 0, double cy = 0);
std::string Scale(double sx, double sy);

// Path data builder: Path().M(0,0).L(10,0).Z().str()
class Path {
 public:
  Path& M(double x, double y);
  Path& L(double x, double y);
  Path& Q(double cx, double cy, double x, double y);
  Path& C(double c1x, double c1y, double c2x, double c2y, double x, double y);
  Path& A(double rx, double ry, double rotation, bool large, bool sweep, double x, double y);
  Path& Z();
  const std::string& str() const { return d; }

 private:
  Path& Command(char letter, std::initializer_list<double> numbers);
  std::string d;
};

// A star of `points` tips between the two radii, first tip pointing up.
std::string StarPath(double cx, double cy, double outer, double inner, int points, double turnDegrees = 0);

// Gradients go into a sheet's shared <defs>; the id must be unique within the sheet.
std::string LinearGradient(const std::string& id, double x1, double y1, double x2, double y2,
                           const std::vector<std::pair<double, std::string>>& stops);
std::string RadialGradient(const std::string& id, double cx, double cy, double r,
                           const std::vector<std::pair<double, std::string>>& stops);
inline std::string Url(const std::string& id) { return "url(#" + id + ")"; }

}  // namespace art
