// bb-artgen: draws every sprite sheet as SVG and writes the sheet manifest.
//   bb-artgen <work folder> <manifest file>
// writes <work folder>/<name>.svg for every sheet and <work folder>/sheets.tsv (svg, png below assets/, pixel
// width, pixel height), which tools/art/build hands to rsvg-convert.
//   bb-artgen --contact-sheet <assets folder> <sheet svg> <heroes svg>
// writes the review pictures of the committed sheets (tools/art/contact-sheet).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <nlohmann/json.hpp>

#include "ContactSheet.h"
#include "Manifest.h"
#include "Sheet.h"

int main(int argc, char** argv) {
  try {
    if (argc == 5 && std::string(argv[1]) == "--contact-sheet") {
      const art::Atlas atlas = art::BuildAtlas();
      std::ofstream sheet(argv[3], std::ios::binary);
      sheet << art::ContactSheetSvg(atlas, argv[2]);
      std::ofstream heroes(argv[4], std::ios::binary);
      heroes << art::HeroesAndHatsSvg(atlas, argv[2]);
      if (!sheet || !heroes) throw std::runtime_error("could not write the contact sheets");
      return 0;
    }
    if (argc != 3) {
      std::cerr << "usage: bb-artgen <work folder> <manifest file> | --contact-sheet <assets folder> <sheet svg> <heroes svg>\n";
      return 2;
    }
    const std::filesystem::path work = argv[1];
    std::filesystem::create_directories(work);
    const art::Atlas atlas = art::BuildAtlas();

    std::ofstream list(work / "sheets.tsv", std::ios::binary);
    for (const art::Sheet& sheet : atlas.Sheets()) {
      const auto svg = work / (sheet.name + ".svg");
      std::ofstream(svg, std::ios::binary) << sheet.Document();
      list << svg.string() << '\t' << sheet.file << '\t' << sheet.PixelWidth() << '\t' << sheet.PixelHeight()
           << '\n';
    }
    std::ofstream manifest(argv[2], std::ios::binary);
    manifest << art::ManifestJson(atlas).dump(2) << '\n';
    if (!list || !manifest) throw std::runtime_error("could not write the output files");
    std::cout << atlas.Sheets().size() << " sheets\n";
  } catch (const std::exception& e) {
    std::cerr << "bb-artgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
