// bb-soundgen: synthesises every sound effect and the music loops.
//   bb-soundgen <sounds folder> <work folder>
// writes <sounds folder>/<name>.wav for every effect and <work folder>/<song>.wav for each music loop, with
// <work folder>/music.tsv (wav, sample count) for tools/sound/build, which encodes the songs as OGG.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Effects.h"
#include "Music.h"
#include "Wav.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bb-soundgen <sounds folder> <work folder>\n";
    return 2;
  }
  try {
    const std::filesystem::path sounds = argv[1];
    const std::filesystem::path work = argv[2];
    std::filesystem::create_directories(sounds);
    std::filesystem::create_directories(work);
    const auto effects = sound::AllEffects();
    for (const auto& effect : effects) sound::WriteWav(sounds / (effect.name + ".wav"), effect.samples);

    std::ofstream list(work / "music.tsv", std::ios::binary);
    for (const sound::Song& song : {sound::MenuMusic(), sound::MatchMusic()}) {
      const auto wav = work / (song.name + ".wav");
      sound::WriteWav(wav, song.left, &song.right);
      list << wav.string() << '\t' << song.name << '\t' << song.left.size() << '\n';
    }
    if (!list) throw std::runtime_error("could not write music.tsv");
    std::cout << effects.size() << " effects, 2 songs\n";
  } catch (const std::exception& e) {
    std::cerr << "bb-soundgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
