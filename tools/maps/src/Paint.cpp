/*
 * Turns a shape function into the pictures of a map, one pixel at a time. MakeMask samples the
 * shape and flood-fills the open air; PaintTerrain and PaintBackground both read that mask, while
 * PaintTerrainBack takes the finished terrain picture and so has to run after PaintTerrain. Image
 * rows count down from the top while world heights count up from the bottom, so each conversion
 * flips y. Textures repeat through Tiled, and layers are blended through Mix, which keeps the
 * lower colour's alpha.
 */
#include "Paint.h"

#include <algorithm>
#include <vector>

namespace mapgen {
namespace {

// The art's outline colour.
constexpr Rgba Outline{59, 36, 24, 255};

// Adding 0.5 before the cast rounds to nearest: 200 towards 59 at 0.8 gives 87.2, stored as 87. t
// has to stay within 0 to 1, or the result can leave the byte's range.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
  return static_cast<std::uint8_t>(a + (b - a) * t + 0.5f);
}

Rgba Mix(Rgba a, Rgba b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), a.a}; }

// `top` over `under` by its alpha; the result keeps the under colour's alpha.
Rgba Over(Rgba under, Rgba top) { return Mix(under, top, top.a / 255.0f); }

// A tileable texture, repeated in both directions.
const Rgba& Tiled(const Image& texture, int x, int y) {
  // The remainder of a negative number is negative in C++, hence the second step: x = -1 in a
  // texture 4 wide gives -1, then 3. The texture must not be empty, as its size is the divisor.
  return texture.At(((x % texture.width) + texture.width) % texture.width,
                    ((y % texture.height) + texture.height) % texture.height);
}

}  // namespace

Mask MakeMask(const Shape& shape, int widthPx, int heightPx, float ppu) {
  Mask mask;
  mask.width = widthPx;
  mask.height = heightPx;
  mask.solid.resize(static_cast<std::size_t>(widthPx) * heightPx);
  mask.open.resize(mask.solid.size());
  for (int y = 0; y < heightPx; ++y) {
    for (int x = 0; x < widthPx; ++x) {
      // Samples the pixel's centre with y flipped: at 48 rows and 8 pixels per unit, row 0 is
      // height 47.5 / 8 = 5.94.
      mask.solid[static_cast<std::size_t>(y) * widthPx + x] = shape((x + 0.5f) / ppu, (heightPx - y - 0.5f) / ppu) ? 1 : 0;
    }
  }
  std::vector<std::pair<int, int>> queue;
  // The bounds test comes first because Solid and Open index unchecked. Marking a pixel as it is
  // pushed lets it enter the queue only once.
  const auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= widthPx || y >= heightPx || mask.Solid(x, y) || mask.Open(x, y)) return;
    mask.open[static_cast<std::size_t>(y) * widthPx + x] = 1;
    queue.emplace_back(x, y);
  };
  // Only the top row seeds the fill, so a hollow that merely touches the map's side still counts
  // as closed.
  for (int x = 0; x < widthPx; ++x) reach(x, 0);
  while (!queue.empty()) {
    // Copied, not referenced: pop_back and the pushes in reach would invalidate a reference.
    auto [x, y] = queue.back();
    queue.pop_back();
    reach(x - 1, y);
    reach(x + 1, y);
    reach(x, y - 1);
    reach(x, y + 1);
  }
  return mask;
}

Image PaintTerrain(const Mask& mask, float ppu, const MapArt& art, const TerrainLook& look, std::uint32_t seed) {
  const int widthPx = mask.width, heightPx = mask.height;
  const auto index = [widthPx](int x, int y) { return static_cast<std::size_t>(y) * widthPx + x; };
  std::vector<std::uint8_t> patch(mask.solid.size());
  for (int y = 0; y < heightPx; ++y) {
    for (int x = 0; x < widthPx; ++x) {
      float wx = (x + 0.5f) / ppu, wy = (heightPx - y - 0.5f) / ppu;
      // Noise is sampled in world units, so pockets keep their size in metres when ppu changes.
      patch[index(x, y)] = ValueNoise(wx * 0.45f, wy * 0.45f, seed + 5) > look.patchThreshold ? 1 : 0;
    }
  }
  // The map's sides and bottom count as ground, so no outline or crust runs along them; its top is open.
  const auto isSolid = [&](int x, int y) {
    if (y < 0) return false;
    if (x < 0 || x >= widthPx || y >= heightPx) return true;
    return mask.Solid(x, y);
  };
  // Clamping repeats the border pixel outwards, so no seam is drawn along the picture's edge.
  const auto isPatch = [&](int x, int y) {
    return patch[index(std::clamp(x, 0, widthPx - 1), std::clamp(y, 0, heightPx - 1))] != 0;
  };
  // Rows of ground above each pixel up to the open air (0 on the surface), and below it down to the air.
  std::vector<int> fromTop(mask.solid.size()), fromBottom(mask.solid.size());
  for (int x = 0; x < widthPx; ++x) {
    int run = 0;
    for (int y = 0; y < heightPx; ++y) {
      run = isSolid(x, y - 1) ? run + 1 : 0;
      fromTop[index(x, y)] = run;
    }
    // Ground that reaches the map's bottom is deep there, so no crust forms along it.
    run = heightPx;
    // The bottom row gets heightPx + 1, more than any fromTop value, so the top face wins there.
    for (int y = heightPx - 1; y >= 0; --y) {
      run = isSolid(x, y + 1) ? run + 1 : 0;
      fromBottom[index(x, y)] = run;
    }
  }
  const int grassRows = art.grass.image.height - art.grass.surface;
  const int crustRows = art.crust.image.height - art.crust.surface;

  Image image(widthPx, heightPx);
  for (int y = 0; y < heightPx; ++y) {
    for (int x = 0; x < widthPx; ++x) {
      if (!isSolid(x, y)) continue;
      const bool inPatch = isPatch(x, y);
      // Alpha is forced to 255 here and the blends below preserve it, which keeps the terrain's
      // alpha equal to the shape.
      Rgba colour = Tiled(inPatch ? *look.patch : *look.fill, x, y);
      colour.a = 255;
      // Pockets are outlined like the art's shapes.
      bool seam = false;
      // Pixels on both sides of a border see the other material, so the line is two pixels wide on
      // each side.
      for (int d = 1; d <= 2 && !seam; ++d) {
        seam = isPatch(x - d, y) != inPatch || isPatch(x + d, y) != inPatch || isPatch(x, y - d) != inPatch ||
               isPatch(x, y + d) != inPatch;
      }
      if (seam) colour = Mix(colour, Outline, 0.55f);

      const int top = fromTop[index(x, y)], bottom = fromBottom[index(x, y)];
      // The nearer face chooses the strip, and a tie goes to the top.
      if (top <= bottom) {
        // y - top is the row where this run of ground starts: y = 23 with top = 3 gives row 20,
        // and Open is asked about row 19. The zero test must come first, since there is no row
        // above row 0.
        const bool underSky = y - top == 0 || mask.Open(x, y - top - 1);
        const bool grass = look.grassOnTop && underSky && !isPatch(x, y - top);
        const EdgeStrip& edge = grass ? art.grass : art.crust;
        if (top < (grass ? grassRows : crustRows)) colour = Over(colour, Tiled(edge.image, x, edge.surface + top));
      } else if (bottom < crustRows) {
        // Counting rows up from the underside paints the crust upside down, its surface row on the
        // face.
        colour = Over(colour, Tiled(art.crust.image, x, art.crust.surface + bottom));
      }
      bool rim = false;
      for (int d = 1; d <= 2 && !rim; ++d) {
        rim = !isSolid(x - d, y) || !isSolid(x + d, y) || !isSolid(x, y - d) || !isSolid(x, y + d);
      }
      // Blended after the strips so the outline also darkens grass and crust.
      if (rim) colour = Mix(colour, Outline, 0.8f);
      image.At(x, y) = colour;
    }
  }
  return image;
}

Image PaintTerrainBack(const Image& terrain, const MapArt& art) {
  Image back(terrain.width, terrain.height);
  for (int y = 0; y < terrain.height; ++y) {
    for (int x = 0; x < terrain.width; ++x) {
      if (terrain.At(x, y).a < 128) continue;
      back.At(x, y) = Tiled(art.tunnel, x, y);
      back.At(x, y).a = 255;
    }
  }
  return back;
}

Image PaintBackground(const Mask& mask, float ppu, const MapArt& art, float horizon, std::uint32_t seed) {
  const int widthPx = mask.width, heightPx = mask.height;
  const Image& sky = art.sky;
  // The sky's own gradient is the darkest pixel of each row (clouds are lighter).
  std::vector<Rgba> gradient(sky.height);
  // Brightness is compared as the sum of the three channels.
  for (int y = 0; y < sky.height; ++y) {
    gradient[y] = sky.At(0, y);
    for (int x = 1; x < sky.width; ++x) {
      const Rgba& p = sky.At(x, y);
      if (p.r + p.g + p.b < gradient[y].r + gradient[y].g + gradient[y].b) gradient[y] = p;
    }
  }
  const int hillsBottom = heightPx - static_cast<int>(horizon * ppu);
  // The mountains stand a little behind the hills' foot, which hides theirs.
  const int mountainsBottom = hillsBottom - static_cast<int>(3 * ppu);
  const int shift = static_cast<int>(Hash01(static_cast<int>(seed), 0, 9) * 1024);
  // Stands a picture on `bottom` and repeats its last row below that. With height 4 and bottom 40,
  // y = 36 is row 0, y = 46 is held at row 3, and y = 35 is above the picture.
  const auto layer = [](const Image& picture, int x, int y, int bottom) {
    int row = std::min(picture.height - 1, y - (bottom - picture.height));
    return row < 0 ? Rgba{} : Tiled(picture, x, row);
  };

  Image image(widthPx, heightPx);
  for (int y = 0; y < heightPx; ++y) {
    // Stretches the gradient from the top down to the hills' foot; the max avoids dividing by zero
    // when the horizon reaches the map's top.
    const int skyRow = std::clamp(y * (sky.height - 1) / std::max(1, hillsBottom), 0, sky.height - 1);
    const Rgba base = gradient[skyRow];
    // Clouds at their own size, every tile row shifted its own way so the pattern does not stack.
    const int tileRow = y / sky.height, inTile = y % sky.height;
    const int rowShift = shift + static_cast<int>(Hash01(tileRow, 1, seed) * sky.width);
    for (int x = 0; x < widthPx; ++x) {
      // Neither solid nor open means a closed cave.
      if (!mask.Solid(x, y) && !mask.Open(x, y)) {
        image.At(x, y) = Tiled(art.tunnel, x, y);
        image.At(x, y).a = 255;
        continue;
      }
      const Rgba& cloud = Tiled(sky, x + rowShift, inTile);
      const Rgba& clear = gradient[inTile];
      // Adds only what the cloud has beyond its own row's gradient: base 100, cloud 180 and clear
      // 150 give 130. The sum is an int and may leave the byte range, so it is clamped before the
      // cast.
      Rgba colour{static_cast<std::uint8_t>(std::clamp(base.r + cloud.r - clear.r, 0, 255)),
                  static_cast<std::uint8_t>(std::clamp(base.g + cloud.g - clear.g, 0, 255)),
                  static_cast<std::uint8_t>(std::clamp(base.b + cloud.b - clear.b, 0, 255)), 255};
      colour = Over(colour, layer(art.mountains, x + shift / 2, y, mountainsBottom));
      colour = Over(colour, layer(art.hills, x + shift, y, hillsBottom));
      image.At(x, y) = colour;
    }
  }
  return image;
}

}  // namespace mapgen
