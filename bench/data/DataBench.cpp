// Game data: reading the shipped document, and parsing a 1,000-row sheet. Figures in microseconds.
#include <benchmark/benchmark.h>

#include "data/ProtoDataLoader.h"
#include "data/ProtoDataRecords.h"
#include "data/SheetParser.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace {

void LoadShippedDocument(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  bb::ProtoDataLoader& loader = bb::ProtoDataLoader::Instance();
  for (auto _ : state) {
    loader.LoadLocalData();
    benchmark::DoNotOptimize(loader.Data());
  }
}
BENCHMARK(LoadShippedDocument)->Unit(benchmark::kMicrosecond);

void ReadShippedDocumentText(benchmark::State& state) {
  std::string text = engine::Resources::LoadText("ProtoData").value_or("{}");
  for (auto _ : state) benchmark::DoNotOptimize(bb::ProtoDataLoader::ReadDocument(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadShippedDocumentText)->Unit(benchmark::kMicrosecond);

// A bot-profile sheet of 1,000 marked rows and 28 columns, the widest of the game's sheets.
bb::SheetGrid ProfileSheet(int rows) {
  const auto& properties = bb::Reflect<bb::HollinAIProfile>::Type().properties;
  bb::SheetGrid grid{{"Bot profiles"}, {""}};
  for (const auto& property : properties) grid[1].push_back(property.name);
  for (int r = 0; r < rows; ++r) {
    bb::SheetRow row{"x"};
    for (const auto& property : properties) {
      switch (property.value.type) {
        case bb::ValueType::Bool: row.push_back(r % 2 ? "TRUE" : "false"); break;
        case bb::ValueType::Enum: row.push_back(r % 3 ? "Rifler" : "2"); break;
        case bb::ValueType::Float: row.push_back(std::to_string(r % 17) + ".25"); break;
        default: row.push_back(std::to_string(r)); break;
      }
    }
    grid.push_back(std::move(row));
  }
  return grid;
}

void ParseSheetOf1000Rows(benchmark::State& state) {
  bb::SheetGrid grid = ProfileSheet(1000);
  for (auto _ : state) {
    bb::SheetParser parser;
    parser.Configure<bb::ProtoData>();
    parser.ParseSheet("HollinAIProfiles", grid);
    benchmark::DoNotOptimize(parser.DataObject());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ParseSheetOf1000Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
