#pragma once
// One sprite sheet: a horizontal strip of equal frames, drawn as SVG and described in assets/data/SpriteSheets.json.
#include <map>
#include <string>
#include <vector>

namespace art {

struct Point {
  double x = 0;
  double y = 0;
};

// Nine-slice borders in pixels, for panels and buttons that stretch.
struct Slice {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct Sheet {
  std::string name;              // the name the game asks for, e.g. "Mottlewhisk_Run"
  std::string file;              // below assets/, e.g. "sprites/heroes/Mottlewhisk_Run.png"
  int frameWidth = 0;
  int frameHeight = 0;
  double fps = 0;                // 0 for still pictures
  bool loop = true;
  Point pivot;                   // pixels from the frame's top-left corner
  int pixelsPerUnit = 0;         // world pixels per metre for world sprites, 0 for UI pictures
  std::map<std::string, Point> points;                      // named points, in the first frame
  std::map<std::string, std::vector<Point>> framePoints;    // the same points in every frame
  std::vector<std::string> frameNames;                      // for sheets that are lists (hats, icons)
  Slice slice;
  std::string defs;              // shared gradients of the sheet
  std::vector<std::string> frames;  // SVG content of every frame, in frame coordinates
  double rasterScale = 1;        // >1 paints the same drawing larger (icons reuse world drawings)

  int FrameCount() const { return static_cast<int>(frames.size()); }
  int PixelWidth() const;
  int PixelHeight() const;
  // The whole strip as one SVG document; each frame clips to its own cell.
  std::string Document() const;
};

// Every sheet the generator makes, in the order they are added.
class Atlas {
 public:
  Sheet& Add(Sheet sheet);
  const std::vector<Sheet>& Sheets() const { return sheets; }

 private:
  std::vector<Sheet> sheets;
};

void AddHeroes(Atlas& atlas);
void AddCosmetics(Atlas& atlas);
void AddWeapons(Atlas& atlas);
void AddItems(Atlas& atlas);
void AddEffects(Atlas& atlas);
void AddWorld(Atlas& atlas);
void AddUi(Atlas& atlas);
void AddHud(Atlas& atlas);

}  // namespace art
