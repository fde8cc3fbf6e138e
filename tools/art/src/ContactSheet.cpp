/*
 * Builds two self-contained SVG pictures from the atlas and its PNGs. SheetLibrary::Defs embeds
 * each sheet once under its name, and the drawing code then refers to that name with <use>, so
 * Defs must be written into the same document as anything SheetLibrary draws. ContactSheetSvg puts
 * the mock Scene on top and a wrapped grid of sheets below it; HeroesAndHatsSvg lays out a table
 * of heroes against hats. SVG paints in document order, so the order of the appended strings
 * decides what covers what.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "Svg.h"

namespace art {
namespace {

constexpr int kWidth = 2048;
constexpr int kSceneHeight = 900;
// The y of the ground surface. SVG's y grows downwards, so the earth fills the 260 pixels from
// here to the scene's bottom.
constexpr double kGround = 640;

// Turns three bytes into four characters of six bits each: "Man" becomes "TWFu". Empty input gives
// an empty string.
std::string Base64(const std::string& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap round for input shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts matter where char is signed: a byte above 127 would widen to a negative number and
    // spill ones over the other bytes.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int k = 3; k >= 0; --k) out += table[(v >> (6 * k)) & 63];
  }
  // One byte left gives two characters and "==", two left give three and "=": "M" becomes "TQ==",
  // "Ma" becomes "TWE=".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Finds sheets by name and returns SVG text that places their frames. It keeps a reference to the
// atlas, which must outlive it.
class SheetLibrary {
 public:
  SheetLibrary(const Atlas& atlas, const std::filesystem::path& assets) : atlas(atlas), assets(assets) {}

  // A linear search that throws on an unknown name, so a misspelt sheet stops the run instead of
  // leaving a hole in the picture.
  const Sheet& Find(const std::string& name) const {
    for (const Sheet& s : atlas.Sheets()) {
      if (s.name == name) return s;
    }
    throw std::logic_error("no sheet " + name);
  }

  // Reads each PNG whole and embeds it as a data URL, with the sheet's name as the id that Frame
  // refers to. A file that can't be opened throws.
  std::string Defs() const {
    std::string s;
    for (const Sheet& sheet : atlas.Sheets()) {
      std::ifstream in(assets / sheet.file, std::ios::binary);
      if (!in) throw std::runtime_error("missing " + (assets / sheet.file).string() + "; run tools/art/build");
      // The extra parentheses round the first iterator keep this from being parsed as a function
      // declaration.
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      s += "<image id=\"" + sheet.name + "\" width=\"" + std::to_string(sheet.PixelWidth()) + "\" height=\"" +
           std::to_string(sheet.PixelHeight()) + "\" href=\"data:image/png;base64," + Base64(bytes) + "\"/>\n";
    }
    return s;
  }

  // One frame with its top-left corner at (x, y), drawn `scale` times its pixel size.
  std::string Frame(const std::string& name, int frame, double x, double y, double scale = 1) const {
    const Sheet& s = Find(name);
    const double fw = s.frameWidth * s.rasterScale;
    const double fh = s.frameHeight * s.rasterScale;
    // The nested svg is a window onto the whole sheet, whose frames lie in one row. With a frame
    // width of 64 and a raster scale of 2, frame 3 starts at pixel 384.
    return "<svg x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(fw * scale) + "\" height=\"" +
           Num(fh * scale) + "\" viewBox=\"" + Num(frame * fw) + " 0 " + Num(fw) + " " + Num(fh) +
           "\"><use href=\"#" + name + "\"/></svg>";
  }

  // One frame with the sheet's pivot on (x, y).
  std::string At(const std::string& name, int frame, double x, double y, double scale = 1) const {
    const Sheet& s = Find(name);
    // The pivot is in unscaled frame units, so it takes both scales. A pivot of (32, 54) placed on
    // (100, 100) at scale 1 puts the corner at (68, 46).
    return Frame(name, frame, x - s.pivot.x * s.rasterScale * scale, y - s.pivot.y * s.rasterScale * scale, scale);
  }

  // A point given per frame wins over one given for the whole sheet; having neither throws. The
  // frame must be one that the per-frame list covers.
  Point PointOf(const std::string& name, const std::string& point, int frame) const {
    const Sheet& s = Find(name);
    const auto it = s.framePoints.find(point);
    if (it != s.framePoints.end()) return it->second[static_cast<size_t>(frame)];
    return s.points.at(point);
  }

  // A hero standing with its feet on (x, y), wearing a hat and holding its gun.
  std::string Hero(const std::string& hero, const std::string& anim, int frame, double x, double y, int hat,
                   const std::string& gun) const {
    const std::string name = hero + "_" + anim;
    const Sheet& s = Find(name);
    // Pivot and points are used unscaled here, so this fits hero sheets with a raster scale of 1.
    // Hat and gun follow the body and so lie over it.
    const double left = x - s.pivot.x;
    const double top = y - s.pivot.y;
    std::string out = Frame(name, frame, left, top);
    const Point hatAt = PointOf(name, "hat", frame);
    out += At("Hats", hat, left + hatAt.x, top + hatAt.y);
    const Point gunAt = PointOf(name, "gun", frame);
    out += At(gun, 0, left + gunAt.x, top + gunAt.y);
    return out;
  }

  // Where the gun's muzzle ends up when Hero draws with the same arguments: from the feet to the
  // frame's corner, on to the gun point, back by the gun's pivot, then out to its muzzle. Pass
  // exactly what Hero was given, or flash and bullets drift off the barrel.
  Point Muzzle(const std::string& hero, const std::string& anim, int frame, double x, double y,
               const std::string& gun) const {
    const std::string name = hero + "_" + anim;
    const Sheet& s = Find(name);
    const Point gunAt = PointOf(name, "gun", frame);
    const Sheet& g = Find(gun);
    const Point m = g.points.at("muzzle");
    return {x - s.pivot.x + gunAt.x - g.pivot.x + m.x, y - s.pivot.y + gunAt.y - g.pivot.y + m.y};
  }

 private:
  const Atlas& atlas;
  std::filesystem::path assets;
};

// The outline is painted before the fill, so its width of size / 6 does not eat into the letters.
// The text goes in as markup and must hold no & or <; y is the baseline.
std::string Text(double x, double y, const std::string& text, double size, const std::string& colour,
                 const std::string& anchor = "start") {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-family=\"DejaVu Sans\" font-weight=\"bold\" "
         "font-size=\"" + Num(size) + "\" text-anchor=\"" + anchor + "\" fill=\"" + colour + "\" stroke=\"" +
         kOutline + "\" stroke-width=\"" + Num(size / 6) + "\" paint-order=\"stroke\">" + text + "</text>";
}

// w and h are the image's pixel size. Tile and image grow by the same scale, so tiles meet without
// gaps: 256 at scale 2 repeats every 512.
std::string Pattern(const std::string& id, const std::string& image, int w, int h, double scale) {
  return "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" + Num(w * scale) + "\" height=\"" +
         Num(h * scale) + "\"><use href=\"#" + image + "\" transform=\"" + Scale(scale, scale) + "\"/></pattern>";
}

// Paints from back to front: sky and hills, ground, items and heroes, acid, then the HUD.
std::string Scene(const SheetLibrary& sheets) {
  std::string s;
  // In the mask white keeps and black hides, so the four overlapping circles cut one tunnel
  // through whatever is drawn with it.
  s += "<defs>" + Pattern("p-sky", "BgSky", 512, 512, 2) + Pattern("p-earth", "EarthFill", 256, 256, 2) +
       Pattern("p-tunnel", "TunnelWall", 256, 256, 2) + Pattern("p-rock", "RockFill", 256, 256, 2) +
       Pattern("p-grass", "GrassEdge", 256, 48, 2) + Pattern("p-acid", "Acid", 128, 128, 2) +
       "<mask id=\"dug\"><rect x=\"0\" y=\"0\" width=\"2048\" height=\"900\" fill=\"white\"/>"
       "<circle cx=\"1010\" cy=\"690\" r=\"80\" fill=\"black\"/><circle cx=\"1110\" cy=\"740\" r=\"90\" fill=\"black\"/>"
       "<circle cx=\"1230\" cy=\"750\" r=\"85\" fill=\"black\"/><circle cx=\"1320\" cy=\"735\" r=\"60\" "
       "fill=\"black\"/></mask></defs>";
  s += Rect(0, 0, kWidth, kSceneHeight, 0, Fill(Url("p-sky")));
  s += sheets.Frame("BgMountains", 0, 0, 130, 2);
  s += sheets.Frame("BgHills", 0, 0, 130, 2);
  // Ground: tunnel wall everywhere below the surface, earth on top with the dug holes masked out.
  s += Rect(0, kGround, kWidth, kSceneHeight - kGround, 0, Fill(Url("p-tunnel")));
  std::string ground = Rect(0, kGround, kWidth, kSceneHeight - kGround, 0, Fill(Url("p-earth")));
  // The strip is drawn at 0 inside a moved group so that its pattern starts at the strip's own
  // top. It is 96 high, one 48-pixel tile at scale 2.
  ground += "<g transform=\"translate(0 " + Num(kGround - 36) + ")\">" + Rect(0, 0, kWidth, 96, 0, Fill(Url("p-grass"))) +
            "</g>";
  ground += PathShape(Path().M(1560, kGround + 2).L(1600, 520).Q(1700, 470, 1840, 520).L(1880, kGround + 2).Z().str(),
                      Fill(Url("p-rock")));
  // Earth, grass and rock share the mask, so the tunnel wall painted earlier shows through the
  // holes.
  s += "<g mask=\"url(#dug)\">" + ground + "</g>";

  s += sheets.At("Portal", 2, 1720, 440);
  s += sheets.At("Crate", 0, 1420, kGround - 46);
  s += sheets.At("Crate", 1, 1500, kGround - 46);
  s += sheets.At("PickupHealth", 0, 1300, 560);
  s += sheets.At("PickupPowerUp", 1, 1610, 400);
  s += sheets.At("WeaponPickupSniperRifle", 0, 1860, 440);

  s += sheets.Hero("Mottlewhisk", "Idle", 0, 380, kGround, 0, "Shotgun");
  s += sheets.At("Emotes", 0, 420, 512);
  s += sheets.At("SpawnShield", 0, 380, kGround);
  s += sheets.At("TrainingDummy", 1, 250, kGround);
  s += sheets.At("JumpPad", 0, 560, kGround + 4);
  s += sheets.Hero("RolfEmber", "Run", 2, 700, kGround, 2, "BurstRifle");
  s += sheets.At("LandDust", 2, 680, kGround);
  // Repeats the arguments of the Hero call above, which keeps the flash and both bullets in line
  // with the barrel.
  const Point rifle = sheets.Muzzle("RolfEmber", "Run", 2, 700, kGround, "BurstRifle");
  s += sheets.At("MuzzleFlash", 0, rifle.x, rifle.y);
  s += sheets.At("Bullet", 0, rifle.x + 110, rifle.y);
  s += sheets.At("Bullet", 0, rifle.x + 190, rifle.y);
  // Feet at y 800 are 160 below the surface, inside the hole centred at (1110, 740) with radius
  // 90.
  s += sheets.Hero("TamsinVole", "Jump", 0, 1120, 800, 4, "SniperRifle");
  const Point sniper = sheets.Muzzle("TamsinVole", "Jump", 0, 1120, 800, "SniperRifle");
  s += sheets.At("SniperRound", 0, sniper.x + 120, sniper.y);
  s += sheets.At("HitSpark", 1, 1290, sniper.y);
  s += sheets.At("DustPuff", 2, 1300, 720);
  s += sheets.At("Explosion", 3, 1470, 520);
  s += sheets.At("Grenade", 1, 1560, 470);

  // Ends flush with the right edge, as 1930 + 118 = 2048.
  s += Rect(1930, 0, 118, kSceneHeight, 0, Fill(Url("p-acid")));
  s += Rect(1930, 0, 6, kSceneHeight, 0, Fill("#c8ff9a"));

  // The touch HUD over the scene.
  s += sheets.Frame("JoystickBase", 0, 40, 640, 1);
  s += sheets.Frame("JoystickKnob", 0, 130, 690, 0.8);
  for (int i = 0; i < 3; ++i) {
    const double x = 1620 + i * 130;
    s += Circle(x, 820, 54, Paint{"#1b1430", "#ffffff", 5, 0.6});
    s += sheets.At("Icons", i, x, 820, 0.6);
  }
  s += sheets.Frame("Coin", 0, 30, 24, 0.5) + Text(104, 68, "1250", 40, "#ffe14d");
  s += sheets.Frame("Trophy", 0, 230, 24, 0.5) + Text(304, 68, "320", 40, "#ffe14d");
  s += Text(1024, 70, "Players Remaining: 5", 40, "#ffffff", "middle");
  s += Text(1024, 120, "1:45", 36, "#ffffff", "middle");
  s += sheets.Frame("ReloadPip", 0, 700 - 44, 470, 1) + sheets.Frame("ReloadPip", 0, 700 - 16, 470, 1) +
       sheets.Frame("ReloadPip", 1, 700 + 12, 470, 1);
  return s;
}

}  // namespace

// One row per hero and one column per hat, after a bare-headed column. Nine hats give a width of
// 40 + 10 * 230 = 2340.
std::string HeroesAndHatsSvg(const Atlas& atlas, const std::filesystem::path& assets) {
  const SheetLibrary sheets(atlas, assets);
  const int hats = sheets.Find("Hats").FrameCount();
  const char* heroes[3] = {"Mottlewhisk", "RolfEmber", "TamsinVole"};
  const char* guns[3] = {"Shotgun", "BurstRifle", "SniperRifle"};
  const double cell = 230;
  const double width = 40 + (hats + 1) * cell;
  const double rowHeight = 280;
  std::string body;
  for (int h = 0; h < 3; ++h) {
    const double y = 20 + h * rowHeight;
    body += Text(20, y + 30, heroes[h], 30, "#ffffff");
    for (int hat = -1; hat < hats; ++hat) {
      const double x = 40 + (hat + 1) * cell + cell / 2;
      // Moves frame point (64, 120) to the origin. Hat and gun take the same offset, so the figure
      // scales as one piece about that point.
      std::string one = sheets.Frame(std::string(heroes[h]) + "_Idle", 0, -64, -120);
      if (hat >= 0) {
        const Point p = sheets.PointOf(std::string(heroes[h]) + "_Idle", "hat", 0);
        one += sheets.At("Hats", hat, p.x - 64, p.y - 120);
      }
      const Point g = sheets.PointOf(std::string(heroes[h]) + "_Idle", "gun", 0);
      one += sheets.At(guns[h], 0, g.x - 64, g.y - 120);
      // The scale applies first and the move second, so the origin lands on (x - 20, y + 250)
      // whatever the scale.
      body += Group(one, Translate(x - 20, y + 250) + " " + Scale(1.6, 1.6));
    }
  }
  const double height = 40 + 3 * rowHeight;
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" + Num(height) +
         "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\">\n<defs>" + sheets.Defs() + "</defs>\n" +
         Rect(0, 0, width, height, 0, Fill("#6aa7d8")) + body + "</svg>\n";
}

std::string ContactSheetSvg(const Atlas& atlas, const std::filesystem::path& assets) {
  const SheetLibrary sheets(atlas, assets);
  std::string body;
  double y = kSceneHeight + 20;
  double x = 20;
  double rowHeight = 0;
  std::string lastFolder;
  std::vector<const Sheet*> ordered;
  for (const Sheet& s : atlas.Sheets()) ordered.push_back(&s);
  // Sheets of a folder must be neighbours, since a heading is written whenever the folder changes.
  // The stable sort keeps atlas order within a folder, and sorting pointers leaves the atlas
  // alone.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Sheet* a, const Sheet* b) {
    return std::filesystem::path(a->file).parent_path() < std::filesystem::path(b->file).parent_path();
  });
  for (const Sheet* sheet : ordered) {
    const Sheet& s = *sheet;
    const std::string folder = std::filesystem::path(s.file).parent_path().string();
    // Sheets wider than 1400 shrink to 1400, and those narrower than 40 are doubled: 2800 gets
    // 0.5, 32 is shown 64 wide.
    const double scale = s.PixelWidth() > 1400 ? 1400.0 / s.PixelWidth() : (s.PixelWidth() < 40 ? 2.0 : 1.0);
    const double w = s.PixelWidth() * scale;
    const double h = s.PixelHeight() * scale;
    if (folder != lastFolder) {
      // Closes the previous folder's last row. For the first heading rowHeight is 0 and no gap is
      // added.
      y += rowHeight + (lastFolder.empty() ? 0 : 20);
      x = 20;
      rowHeight = 0;
      body += Text(20, y + 34, folder, 30, "#ffffff");
      y += 48;
      lastFolder = folder;
    }
    // Wraps before drawing, so a sheet that would cross the right margin starts the next row.
    if (x + w > kWidth - 20) {
      x = 20;
      y += rowHeight + 10;
      rowHeight = 0;
    }
    body += Rect(x, y, w, h, 0, Fill("#000000", 0.08));
    body += "<svg x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) +
            "\" viewBox=\"0 0 " + std::to_string(s.PixelWidth()) + " " + std::to_string(s.PixelHeight()) +
            "\"><use href=\"#" + s.name + "\"/></svg>";
    body += Text(x, y + h + 18, s.name, 15, "#ffffff");
    // The extra 26 holds the name, whose baseline is 18 below the picture.
    rowHeight = std::max(rowHeight, h + 26);
    // Advances at least 120 + 16, which leaves a narrow sheet's name some room.
    x += std::max(w, 120.0) + 16;
  }
  // The height is known only once the grid is laid out, so the root element and background are put
  // together last.
  const double height = y + rowHeight + 20;
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + Num(height) + "\">\n<defs>" +
         sheets.Defs() + "</defs>\n" + Rect(0, 0, kWidth, height, 0, Fill("#6aa7d8")) + Scene(sheets) + body +
         "</svg>\n";
}

}  // namespace art
