// Hats (worn on a hero's hat point) and the three emote pictures with their speech bubble.
#include <iterator>

#include "Cosmetics.h"
#include "Sheet.h"
#include "Svg.h"

namespace art {
namespace {

// Hat space: 64 x 64, the hat's base (where it meets the head) centred at (32, 54).
std::string TopHat() {
  // Later shapes cover earlier ones: the band hides the foot of the highlight, and the brim covers
  // the tube's lower edge at y 50.
  return Rect(18, 12, 28, 38, 3, Outlined("#34304a")) + Rect(21, 15, 6, 30, 2, Fill("#4d4868")) +
         Rect(18, 38, 28, 7, 0, Outlined("#e23b4e", 2.5)) + Ellipse(32, 51, 23, 5, Outlined("#34304a"));
}

std::string Cowboy() {
  return PathShape(Path().M(17, 46).Q(16, 24, 25, 22).Q(32, 28, 39, 22).Q(48, 24, 47, 46).Z().str(),
                   Outlined("#b0703a")) +
         Rect(17, 38, 30, 6, 0, Outlined("#6b3d1f", 2.5)) +
         PathShape(Path().M(2, 42).Q(8, 54, 32, 53).Q(56, 54, 62, 42).Q(50, 50, 32, 48).Q(14, 50, 2, 42).Z().str(),
                   Outlined("#c98447"));
}

std::string Crown() {
  // Three tips, the middle one 6 higher than the outer two; the balls added at the end sit on them
  // at y 15 and 21.
  std::string s = Polygon({{12, 52}, {10, 22}, {21, 34}, {32, 16}, {43, 34}, {54, 22}, {52, 52}},
                          Outlined("#ffc629"));
  s += Polygon({{14, 48}, {13, 30}, {21, 40}, {32, 24}, {34, 27}, {22, 44}}, Fill("#ffe27a"));
  s += Rect(11, 44, 42, 9, 2, Outlined("#f0a818", 2.5));
  s += Circle(22, 48.5, 3, Outlined("#e23b4e", 1.5)) + Circle(32, 48.5, 3, Outlined("#2f7de1", 1.5)) +
       Circle(42, 48.5, 3, Outlined("#3cae63", 1.5));
  for (double x : {10.0, 32.0, 54.0}) s += Circle(x, x == 32 ? 15 : 21, 3.2, Outlined("#fff4b0", 1.5));
  return s;
}

std::string Viking() {
  // One horn is drawn and then mirrored by x to 64 - x, so its root at 14 lands on 50. Both come
  // before the dome, which hides their roots.
  std::string horn = PathShape(Path().M(14, 40).Q(2, 38, 4, 16).Q(10, 30, 20, 32).Z().str(), Outlined("#f4e6c8"));
  std::string s = horn + Group(horn, "translate(64 0) scale(-1 1)");
  s += PathShape(Path().M(12, 52).Q(12, 22, 32, 22).Q(52, 22, 52, 52).Z().str(), Outlined("#9aa3b5"));
  s += PathShape(Path().M(18, 44).Q(18, 28, 30, 26).str(), Stroke("#c8cfdc", 4));
  s += Rect(10, 46, 44, 8, 3, Outlined("#7a5a3a", 2.5));
  s += Rect(29, 22, 6, 26, 2, Outlined("#c9a227", 2));
  return s;
}

std::string Propeller() {
  std::string s = PathShape(Path().M(12, 52).Q(12, 26, 32, 26).Q(52, 26, 52, 52).Z().str(), Outlined("#e23b4e"));
  s += PathShape(Path().M(25, 52).Q(26, 28, 32, 26).Q(38, 28, 39, 52).Z().str(), Fill("#ffd23f"));
  s += PathShape(Path().M(32, 26).Q(35, 28, 39, 52).L(45, 52).Q(44, 30, 32, 26).Z().str(), Fill("#2f7de1"));
  // The coloured panels cover the inner half of the dome's outline, so the outline is drawn again
  // without a fill.
  s += PathShape(Path().M(12, 52).Q(12, 26, 32, 26).Q(52, 26, 52, 52).Z().str(), Stroke(kOutline, 3));
  s += Rect(10, 47, 44, 7, 3, Outlined("#2f7de1", 2.5));
  s += Line(32, 26, 32, 17, "#6b6f80", 3, 1.5);
  // The blades span x 11 to 33 and 31 to 53, so they overlap at the middle, where the hub covers
  // the join.
  s += Ellipse(22, 15, 11, 3.6, Outlined("#3cae63", 2)) + Ellipse(42, 15, 11, 3.6, Outlined("#ffd23f", 2));
  s += Circle(32, 15, 3, Outlined("#e23b4e", 1.5));
  return s;
}

std::string PartyHat() {
  std::string s = Polygon({{14, 52}, {32, 8}, {50, 52}}, Outlined("#b14ee0"));
  // The stripe corners follow the cone: at y 38 its left side is at about 19.7 and the stripe
  // starts at 20. Moving a stripe up or down means working out its corners again.
  s += PathShape(Path().M(20, 38).L(44, 38).L(46, 44).L(18, 44).Z().str(), Fill("#ffd23f"));
  s += PathShape(Path().M(25, 24).L(39, 24).L(41, 30).L(23, 30).Z().str(), Fill("#3ad0d6"));
  s += Polygon({{14, 52}, {32, 8}, {50, 52}}, Stroke(kOutline, 3));
  s += Circle(32, 9, 5.5, Outlined("#ff8fb1", 2.5));
  s += Ellipse(32, 52, 19, 3.5, Outlined("#ffd23f", 2.5));
  return s;
}

std::string MinerHelmet() {
  std::string s = PathShape(Path().M(10, 52).Q(10, 22, 32, 22).Q(54, 22, 54, 52).Z().str(), Outlined("#ffc629"));
  s += PathShape(Path().M(17, 46).Q(17, 30, 28, 27).str(), Stroke("#ffe58a", 4));
  s += Rect(6, 46, 52, 8, 4, Outlined("#f0a818", 2.5));
  s += Rect(36, 28, 15, 14, 4, Outlined("#6b6f80", 2.5));
  s += Circle(45, 35, 5.2, Outlined("#fffbd6", 2));
  s += Circle(44, 34, 2, Fill("#ffffff"));
  return s;
}

std::string ChefHat() {
  std::string s = Rect(17, 34, 30, 20, 3, Outlined("#ffffff"));
  s += Circle(20, 26, 10, Outlined("#ffffff")) + Circle(32, 20, 12, Outlined("#ffffff")) +
       Circle(44, 26, 10, Outlined("#ffffff"));
  // A plain patch without an outline, drawn after the puffs, hides the lines where they overlap
  // each other and the band. The folds start at y 40, just below its end at 38.
  s += Rect(12, 24, 40, 14, 6, Fill("#ffffff"));
  s += Line(25, 40, 25, 50, "#d9dbe8", 2.5) + Line(32, 40, 32, 50, "#d9dbe8", 2.5) +
       Line(39, 40, 39, 50, "#d9dbe8", 2.5);
  return s;
}

std::string Beanie() {
  std::string s = PathShape(Path().M(12, 50).Q(10, 24, 32, 24).Q(54, 24, 52, 50).Z().str(), Outlined("#2fb5a6"));
  // The ribs run to y 46 and the cuff starts at 44, so the cuff hides their ends.
  for (double x : {20.0, 28.0, 36.0, 44.0}) s += Line(x, 30, x, 46, "#248f84", 2.5);
  s += Rect(9, 44, 46, 10, 4, Outlined("#f3f0e6", 2.5));
  s += Circle(32, 21, 7, Outlined("#ff7b2e", 2.5));
  return s;
}

struct HatDrawing {
  const char* name;
  std::string (*draw)();
};

// The order here is the frame order of both hat sheets and the index DrawHat takes. Add new hats
// at the end, because one put in the middle shifts the numbers of those after it.
constexpr HatDrawing kHats[] = {
    {"TopHat", TopHat},        {"Cowboy", Cowboy},        {"Crown", Crown},     {"Viking", Viking},
    {"Propeller", Propeller},  {"PartyHat", PartyHat},    {"MinerHelmet", MinerHelmet},
    {"ChefHat", ChefHat},      {"Beanie", Beanie},
};

// Emote space: 96 x 96, a round face in the middle.
std::string FaceBase(const std::string& colour, const std::string& light) {
  // The light patch goes over the face at 0.7 opacity, so some of the face colour shows through.
  return Circle(48, 50, 38, Outlined(colour, 4)) + Ellipse(40, 38, 22, 16, Fill(light, 0.7));
}

std::string Laugh() {
  std::string s = FaceBase("#ffcf33", "#ffe680");
  s += PathShape(Path().M(26, 40).Q(32, 30, 38, 40).str(), Stroke(kOutline, 4));
  s += PathShape(Path().M(58, 40).Q(64, 30, 70, 40).str(), Stroke(kOutline, 4));
  s += PathShape(Path().M(26, 54).Q(48, 56, 70, 54).Q(66, 82, 48, 82).Q(30, 82, 26, 54).Z().str(),
                 Outlined("#8c2f4a", 3.5));
  // Tongue and teeth come after the dark mouth because they lie on top of it.
  s += PathShape(Path().M(36, 74).Q(48, 66, 60, 74).Q(54, 81, 48, 81).Q(42, 81, 36, 74).Z().str(), Fill("#ff6b8b"));
  s += Rect(30, 55, 36, 6, 3, Fill("#ffffff"));
  s += PathShape(Path().M(20, 44).Q(10, 52, 14, 60).Q(20, 60, 22, 50).Z().str(), Outlined("#5ec8ff", 2.5));
  // The left tear mirrored about the face's middle at x 48: 20 becomes 76, 10 becomes 86.
  s += PathShape(Path().M(76, 44).Q(86, 52, 82, 60).Q(76, 60, 74, 50).Z().str(), Outlined("#5ec8ff", 2.5));
  return s;
}

std::string Angry() {
  std::string s = FaceBase("#ff5a4a", "#ff9a80");
  // With y growing downwards, brows that go from 32 to 40 towards the nose look angry.
  s += Line(24, 32, 42, 40, kOutline, 5) + Line(72, 32, 54, 40, kOutline, 5);
  s += Circle(36, 46, 5, Fill(kOutline)) + Circle(60, 46, 5, Fill(kOutline));
  s += PathShape(Path().M(32, 70).Q(48, 58, 64, 70).str(), Stroke(kOutline, 5));
  // Two outlined circles, then a plain one over the place where they meet, so the pair reads as
  // one cloud.
  auto puff = [](double x, double y) {
    return Circle(x, y, 7, Outlined("#f2f4fa", 2.5)) + Circle(x + 7, y - 5, 6, Outlined("#f2f4fa", 2.5)) +
           Circle(x + 3, y - 4, 5, Fill("#f2f4fa"));
  };
  s += puff(10, 20) + puff(76, 18);
  return s;
}

std::string Cool() {
  std::string s = FaceBase("#ffcf33", "#ffe680");
  s += PathShape(Path().M(18, 38).L(78, 38).L(76, 46).Q(72, 58, 60, 56).Q(52, 54, 50, 46).L(46, 46)
                     .Q(44, 54, 36, 56).Q(24, 58, 20, 46).Z().str(), Outlined("#2a2a3a", 3));
  s += Line(26, 43, 34, 43, "#7a86b8", 3) + Line(58, 43, 66, 43, "#7a86b8", 3);
  s += PathShape(Path().M(36, 70).Q(52, 76, 64, 64).str(), Stroke(kOutline, 4.5));
  s += PathShape(StarPath(80, 16, 9, 3.5, 4), Outlined("#ffffff", 2));
  return s;
}

// Drawn in a 128 x 128 space. The tail's tip at (14, 122) is also the pivot of the bubble sheets,
// so placing a bubble puts its tip on the given spot; change both together.
std::string Bubble() {
  return PathShape(Path().M(24, 6).L(104, 6).Q(122, 6, 122, 24).L(122, 86).Q(122, 104, 104, 104).L(40, 104)
                       .L(14, 122).L(22, 102).Q(6, 98, 6, 84).L(6, 24).Q(6, 6, 24, 6).Z().str(),
                   Outlined("#ffffff", 4)) +
         PathShape(Path().M(14, 24).Q(14, 14, 24, 14).L(48, 14).str(), Stroke("#dfe6f5", 4));
}

}  // namespace

// An index outside the table, such as -1, gives an empty string, which draws nothing.
std::string DrawHat(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kHats))) return {};
  return kHats[index].draw();
}

// Adds the two hat sheets first, then the pictures, the bubble and the two combined.
void AddCosmetics(Atlas& atlas) {
  // The same drawings make two sheets. Frame size and pivot stay at 64 units and only rasterScale
  // changes, so an icon frame comes out 128 pixels wide.
  for (double scale : {1.0, 2.0}) {
    Sheet hats;
    hats.name = scale == 1 ? "Hats" : "HatIcons";
    hats.file = scale == 1 ? "sprites/hats/Hats.png" : "ui/HatIcons.png";
    hats.frameWidth = 64;
    hats.frameHeight = 64;
    // The base point of the hat space, so a hat placed on a hero's hat point sits with its base
    // there.
    hats.pivot = {32, 54};
    hats.pixelsPerUnit = scale == 1 ? 64 : 0;
    hats.rasterScale = scale;
    for (const HatDrawing& hat : kHats) {
      hats.frameNames.push_back(hat.name);
      hats.frames.push_back(hat.draw());
    }
    atlas.Add(std::move(hats));
  }

  const std::string faces[3] = {Laugh(), Angry(), Cool()};
  Sheet pictures;
  pictures.name = "EmotePictures";
  pictures.file = "sprites/emotes/EmotePictures.png";
  pictures.frameWidth = 96;
  pictures.frameHeight = 96;
  pictures.pivot = {48, 48};
  pictures.pixelsPerUnit = 64;
  pictures.frameNames = {"Laugh", "Angry", "Cool"};
  for (const auto& face : faces) pictures.frames.push_back(face);
  // Copied and not moved, because the frame names are read again for the combined sheet.
  atlas.Add(pictures);

  Sheet bubble;
  bubble.name = "EmoteBubble";
  bubble.file = "sprites/emotes/EmoteBubble.png";
  bubble.frameWidth = 128;
  bubble.frameHeight = 128;
  bubble.pivot = {14, 122};
  bubble.pixelsPerUnit = 64;
  // The middle of the bubble's body, which spans x 6 to 122 and y 6 to 104, leaving out the tail.
  bubble.points["picture"] = {64, 55};
  bubble.frames.push_back(Bubble());
  atlas.Add(bubble);

  // Bubble and picture in one, for views that show an emote as a single sprite.
  Sheet emotes = bubble;
  emotes.name = "Emotes";
  emotes.file = "sprites/emotes/Emotes.png";
  // Drops the empty bubble that came with the copy; left in, it would be frame 0 and push the
  // faces out of step with their names. Size, pivot and the picture point are kept.
  emotes.frames.clear();
  emotes.frameNames = pictures.frameNames;
  for (const auto& face : faces) {
    // A 96-pixel face at 0.833 is about 80 wide, so taking 40 off each way centres it on the
    // picture point (64, 55).
    emotes.frames.push_back(Bubble() + Group(face, Translate(64 - 40, 55 - 40) + " " + Scale(0.833, 0.833)));
  }
  atlas.Add(std::move(emotes));
}

}  // namespace art
