/*
 * Draws shapes and sprites through SDL's renderer. Filled shapes and outlines are reduced to lists
 * of triangles that end in one SDL_RenderGeometry call, circles and pies first becoming point
 * lists. Sprites are copied as rectangles, except for the radial fill, which is a textured
 * triangle fan. Angles for pies start at the top and grow clockwise on screen, where y points
 * down.
 */
#include "engine/render/Draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;

SDL_Vertex Vertex(Vec2 p, SDL_Color color, SDL_FPoint uv = {0, 0}) { return {{p.x, p.y}, color, uv}; }

void Triangles(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices) {
  if (vertices.empty()) return;
  // No index list is passed, so every three vertices in a row form one triangle.
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

// Quads along each segment; corners overlap, which a solid colour does not show.
void Strip(SDL_Renderer* renderer, const std::vector<Vec2>& points, bool closed, float thickness, const Color& color) {
  if (points.size() < 2 || thickness <= 0) return;
  SDL_Color c = color.ToSdl();
  std::vector<SDL_Vertex> vertices;
  // A closed path has one more segment, and the modulo below joins its last point to the first.
  std::size_t count = closed ? points.size() : points.size() - 1;
  vertices.reserve(count * 6);
  float half = thickness / 2;
  for (std::size_t i = 0; i < count; ++i) {
    Vec2 a = points[i];
    Vec2 b = points[(i + 1) % points.size()];
    Vec2 direction = (b - a).Normalized();
    Vec2 normal{-direction.y * half, direction.x * half};
    // Both ends are lengthened by half the thickness so that corners are filled. A line from (0,0)
    // to (10,0) with thickness 2 covers x from -1 to 11 and y from -1 to 1.
    a -= direction * half;
    b += direction * half;
    SDL_Vertex v0 = Vertex(a + normal, c), v1 = Vertex(b + normal, c), v2 = Vertex(b - normal, c),
               v3 = Vertex(a - normal, c);
    vertices.insert(vertices.end(), {v0, v1, v2, v0, v2, v3});
  }
  Triangles(renderer, nullptr, vertices);
}

std::vector<Vec2> CirclePoints(Vec2 center, float radius, int segments) {
  std::vector<Vec2> points;
  // Fewer than three points would enclose no area. The first point is not repeated at the end,
  // since fills and closed outlines join the ends themselves.
  segments = std::max(3, segments);
  for (int i = 0; i < segments; ++i) {
    float angle = static_cast<float>(i) / static_cast<float>(segments) * 2 * std::numbers::pi_v<float>;
    points.push_back({center.x + std::cos(angle) * radius, center.y + std::sin(angle) * radius});
  }
  return points;
}

// Point on the rectangle's bounding circle direction, clipped to the rectangle: used so radial fills cover
// the corners of a square image.
Vec2 PieEdge(const SDL_FRect& rect, float degrees) {
  float radians = degrees * DegToRad;
  Vec2 direction{std::sin(radians), -std::cos(radians)};
  float hw = rect.w / 2;
  float hh = rect.h / 2;
  // Distance along the direction to the nearer pair of sides. At 45 degrees in a 40 by 40
  // rectangle at the origin it is about 28.3, which lands on the top right corner (40,0). A
  // direction almost parallel to a pair of sides gets a huge distance, so the other pair decides
  // and nothing is divided by zero.
  float scale = std::min(std::fabs(direction.x) > 1e-6f ? hw / std::fabs(direction.x) : 1e9f,
                         std::fabs(direction.y) > 1e-6f ? hh / std::fabs(direction.y) : 1e9f);
  return {rect.x + hw + direction.x * scale, rect.y + hh + direction.y * scale};
}

}  // namespace

void Draw::FillRect(SDL_Renderer* renderer, const SDL_FRect& rect, const Color& color) {
  FillConvex(renderer, {{rect.x, rect.y}, {rect.x + rect.w, rect.y}, {rect.x + rect.w, rect.y + rect.h},
                        {rect.x, rect.y + rect.h}},
             color);
}

void Draw::OutlineRect(SDL_Renderer* renderer, const SDL_FRect& rect, float thickness, const Color& color) {
  // The centre line moves inward by half the thickness, so the stroke's outer edge matches the
  // rectangle and nothing is painted outside it.
  float h = thickness / 2;
  Outline(renderer, {{rect.x + h, rect.y + h}, {rect.x + rect.w - h, rect.y + h},
                     {rect.x + rect.w - h, rect.y + rect.h - h}, {rect.x + h, rect.y + rect.h - h}},
          thickness, color);
}

void Draw::FillCircle(SDL_Renderer* renderer, Vec2 center, float radius, const Color& color, int segments) {
  FillConvex(renderer, CirclePoints(center, radius, segments), color);
}

void Draw::OutlineCircle(SDL_Renderer* renderer, Vec2 center, float radius, float thickness, const Color& color,
                         int segments) {
  Outline(renderer, CirclePoints(center, radius, segments), thickness, color);
}

void Draw::FillConvex(SDL_Renderer* renderer, const std::vector<Vec2>& points, const Color& color) {
  if (points.size() < 3) return;
  SDL_Color c = color.ToSdl();
  std::vector<SDL_Vertex> vertices;
  vertices.reserve((points.size() - 2) * 3);
  // A fan around the first point: 5 points give 3 triangles and 9 vertices. Each triangle stays
  // inside the shape when the points are convex, or when the whole shape is visible from the first
  // point, as with FillPie's centre.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    vertices.push_back(Vertex(points[0], c));
    vertices.push_back(Vertex(points[i], c));
    vertices.push_back(Vertex(points[i + 1], c));
  }
  Triangles(renderer, nullptr, vertices);
}

void Draw::Outline(SDL_Renderer* renderer, const std::vector<Vec2>& points, float thickness, const Color& color) {
  Strip(renderer, points, true, thickness, color);
}

void Draw::Line(SDL_Renderer* renderer, Vec2 from, Vec2 to, float thickness, const Color& color) {
  Strip(renderer, {from, to}, false, thickness, color);
}

void Draw::FillPie(SDL_Renderer* renderer, Vec2 center, float radius, float startDegrees, float sweepDegrees,
                   const Color& color) {
  if (sweepDegrees <= 0) return;
  // One step for every 6 degrees, at least two: a 90 degree sweep takes 15 steps.
  int steps = std::max(2, static_cast<int>(std::ceil(sweepDegrees / 6)));
  // The centre has to come first, because FillConvex fans out from the first point; this is also
  // what lets sweeps above 180 degrees work.
  std::vector<Vec2> points{center};
  // Both ends of the arc are included, so 15 steps add 16 points.
  for (int i = 0; i <= steps; ++i) {
    float radians = (startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(steps)) * DegToRad;
    points.push_back({center.x + std::sin(radians) * radius, center.y - std::cos(radians) * radius});
  }
  FillConvex(renderer, points, color);
}

void Draw::SpriteRect(SDL_Renderer* renderer, const Sprite& sprite, const SDL_FRect& dest, float degrees,
                      SDL_FPoint pivot, bool flipX, bool flipY, const Color& tint) {
  if (!sprite.valid()) return;
  SDL_Color c = tint.ToSdl();
  SDL_Texture* texture = sprite.texture->sdl();
  // The tint is state of the texture, which several sprites may share, so it is set again before
  // each copy.
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL takes the pivot relative to the top left corner of dest, and degrees turn clockwise.
  SDL_RenderCopyExF(renderer, texture, &sprite.region, &dest, degrees, &pivot, static_cast<SDL_RendererFlip>(flip));
}

void Draw::SpritePart(SDL_Renderer* renderer, const Sprite& sprite, const SDL_FRect& part, const SDL_FRect& dest,
                      const Color& tint) {
  if (!sprite.valid() || part.w <= 0 || part.h <= 0) return;
  // The part is given in fractions of the sprite's region: x 0.5 and w 0.5 of a region 64 wide at
  // 128 select 32 pixels from 160. A very thin part still yields one pixel.
  SDL_Rect source{sprite.region.x + static_cast<int>(std::lround(part.x * static_cast<float>(sprite.region.w))),
                  sprite.region.y + static_cast<int>(std::lround(part.y * static_cast<float>(sprite.region.h))),
                  std::max(1, static_cast<int>(std::lround(part.w * static_cast<float>(sprite.region.w)))),
                  std::max(1, static_cast<int>(std::lround(part.h * static_cast<float>(sprite.region.h))))};
  SDL_Color c = tint.ToSdl();
  SDL_SetTextureColorMod(sprite.texture->sdl(), c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(sprite.texture->sdl(), c.a);
  SDL_RenderCopyF(renderer, sprite.texture->sdl(), &source, &dest);
}

void Draw::SpriteSliced(SDL_Renderer* renderer, const Sprite& sprite, const SDL_FRect& dest, float borderScale,
                        const Color& tint) {
  if (!sprite.valid()) return;
  const SDL_Rect& r = sprite.region;
  // Source pixels, in the order left, top, right, bottom.
  int left = sprite.border[0], top = sprite.border[1], right = sprite.border[2], bottom = sprite.border[3];
  // Borders shrink together when the destination is smaller than they are.
  float scale = borderScale;
  float wantW = static_cast<float>(left + right) * scale;
  float wantH = static_cast<float>(top + bottom) * scale;
  if (wantW > dest.w && wantW > 0) scale *= dest.w / wantW;
  // wantH was measured at borderScale, so the height's limit starts from that and not from the
  // already reduced scale. With borders of 20 each way at scale 2, a 20 by 10 target gives 1 for
  // the width and 0.5 for the height; the smaller is used on both axes, so corners keep their
  // proportions.
  if (wantH > dest.h && wantH > 0) scale = std::min(scale, borderScale * dest.h / wantH);
  // Four cut positions on each axis bound three columns and three rows. Corners scale evenly,
  // edges stretch along one axis and the centre along both.
  int sx[4] = {r.x, r.x + left, r.x + r.w - right, r.x + r.w};
  int sy[4] = {r.y, r.y + top, r.y + r.h - bottom, r.y + r.h};
  // Whole-pixel edges, so that neighbouring pieces meet without a seam.
  float dx[4] = {std::round(dest.x), std::round(dest.x + static_cast<float>(left) * scale),
                 std::round(dest.x + dest.w - static_cast<float>(right) * scale), std::round(dest.x + dest.w)};
  float dy[4] = {std::round(dest.y), std::round(dest.y + static_cast<float>(top) * scale),
                 std::round(dest.y + dest.h - static_cast<float>(bottom) * scale), std::round(dest.y + dest.h)};
  SDL_Color c = tint.ToSdl();
  SDL_Texture* texture = sprite.texture->sdl();
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      SDL_Rect source{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
      SDL_FRect target{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
      // A zero border leaves an empty piece, so a sprite without borders is drawn as one stretched
      // centre.
      if (source.w <= 0 || source.h <= 0 || target.w <= 0 || target.h <= 0) continue;
      SDL_RenderCopyF(renderer, texture, &source, &target);
    }
  }
}

void Draw::SpritePie(SDL_Renderer* renderer, const Sprite& sprite, const SDL_FRect& dest, float startDegrees,
                     float sweepDegrees, const Color& tint) {
  if (sweepDegrees <= 0 || dest.w <= 0 || dest.h <= 0) return;
  SDL_Color c = tint.ToSdl();
  // Without a valid sprite the pie is drawn in the plain tint, and the sizes of 1 only stand in
  // for the texture's.
  SDL_Texture* texture = sprite.valid() ? sprite.texture->sdl() : nullptr;
  float tw = sprite.valid() ? static_cast<float>(sprite.texture->width()) : 1;
  float th = sprite.valid() ? static_cast<float>(sprite.texture->height()) : 1;
  auto uv = [&](Vec2 p) -> SDL_FPoint {
    if (!texture) return {0, 0};
    float u = (p.x - dest.x) / dest.w;
    float v = (p.y - dest.y) / dest.h;
    // SDL expects coordinates as fractions of the whole texture, so the place within the region is
    // converted to texture pixels and then divided by the texture's size.
    return {(static_cast<float>(sprite.region.x) + u * static_cast<float>(sprite.region.w)) / tw,
            (static_cast<float>(sprite.region.y) + v * static_cast<float>(sprite.region.h)) / th};
  };
  Vec2 center{dest.x + dest.w / 2, dest.y + dest.h / 2};
  int steps = std::max(2, static_cast<int>(std::ceil(sweepDegrees / 3)));
  std::vector<SDL_Vertex> vertices;
  Vec2 previous = PieEdge(dest, startDegrees);
  for (int i = 1; i <= steps; ++i) {
    Vec2 next = PieEdge(dest, startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(steps));
    // Geometry ignores the texture's colour and alpha modulation, so here the tint travels in the
    // vertices.
    vertices.push_back(Vertex(center, c, uv(center)));
    vertices.push_back(Vertex(previous, c, uv(previous)));
    vertices.push_back(Vertex(next, c, uv(next)));
    // Neighbouring triangles share this exact point, which leaves no gap between them.
    previous = next;
  }
  Triangles(renderer, texture, vertices);
}

}  // namespace engine
