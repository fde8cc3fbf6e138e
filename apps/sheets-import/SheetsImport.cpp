/*
 * Builds the game-data document from a spreadsheet or a folder of CSV exports, or checks a
 * document that exists already. RunSheetsImport turns the arguments into Options and hands them to
 * Check or Import. Import feeds the grids of either source to one SheetParser, which gathers them
 * into a single data object, and writes that object only after it has been validated and read
 * back. Failures travel up as exceptions, and RunSheetsImport turns them into messages and an exit
 * code: 0 for success, 1 for a data or service failure, 2 for a bad command line.
 */
#include "SheetsImport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "ShippedDocument.h"
#include "data/CsvGrid.h"
#include "data/DataErrors.h"
#include "data/ProtoDataLoader.h"
#include "data/ProtoDataValidator.h"
#include "data/SheetParser.h"
#include "data/Spreadsheet.h"

namespace bb {
namespace {

// An option that was not given stays nullopt, which is how the mode is told: after ParseArguments,
// unless help was asked for, exactly one of sheet, fromCsv and check is set. keyEnv holds the name
// of the variable, not the key itself.
struct Options {
  std::optional<std::string> sheet;
  std::optional<std::string> keyEnv;
  std::optional<std::string> fromCsv;
  std::optional<std::string> out;
  std::optional<std::string> check;
  std::string serviceUrl = std::string(Spreadsheet::DefaultServiceOrigin);
  bool help = false;
};

// A type of its own lets RunSheetsImport answer a bad command line with the usage text and code 2,
// apart from the failures that give 1.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws UsageError on the first problem found. An option given twice keeps its last value.
Options ParseArguments(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances the loop's own index, so the next turn starts after the value. Only branches that
    // take a value may call it.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") options.help = true;
    else if (arg == "--sheet") options.sheet = value();
    else if (arg == "--key-env") options.keyEnv = value();
    else if (arg == "--from-csv") options.fromCsv = value();
    else if (arg == "--out") options.out = value();
    else if (arg == "--check") options.check = value();
    else if (arg == "--service-url") options.serviceUrl = value();
    else throw UsageError("unknown argument " + arg);
  }
  // Returns before the rules on modes, so --help alone is accepted. An unknown argument beside it
  // is still refused by the loop above.
  if (options.help) return options;
  // Two modes give 2 and none gives 0, and both are refused.
  int modes = (options.sheet ? 1 : 0) + (options.fromCsv ? 1 : 0) + (options.check ? 1 : 0);
  if (modes != 1) throw UsageError("give exactly one of --sheet, --from-csv and --check");
  if (options.sheet && !options.keyEnv) throw UsageError("--sheet needs --key-env VAR, the variable that holds the API key");
  // With the mode rule above, this guarantees that Import finds sheet or fromCsv set, and out as
  // well, so it dereferences them without testing.
  if (!options.check && !options.out) throw UsageError("--out FILE is missing");
  if (options.check && options.out) throw UsageError("--check only reads; it takes no --out");
  return options;
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are, with no translation of line ends.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw DataError("Cannot read " + path.string());
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// One grid per CSV file of the folder whose name is a sheet title, in file-name order.
SheetValues GridsFromCsv(const std::filesystem::path& folder, const SheetParser& parser, std::ostream& out) {
  if (!std::filesystem::is_directory(folder)) throw DataError(folder.string() + " is not a folder");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The extension is compared exactly, so "HeroStats.CSV" is passed over without a note.
    if (entry.is_regular_file() && entry.path().extension() == ".csv") files.push_back(entry.path());
  }
  // A directory iterator gives entries in no specified order; sorting makes parsing and output the
  // same on every run.
  std::sort(files.begin(), files.end());
  SheetValues values;
  for (const auto& file : files) {
    std::string title = file.stem().string();
    if (!parser.IsSupportedSheet(title)) {
      out << "note: " << file.filename().string() << " is not a sheet the game reads; skipped\n";
      continue;
    }
    values.emplace_back(title, TrimLikeService(ReadCsv(ReadFile(file), file.filename().string())));
  }
  return values;
}

SheetValues GridsFromService(const Options& options, const SheetParser& parser, std::ostream& out) {
  const char* key = std::getenv(options.keyEnv->c_str());
  // An unset variable and an empty one are refused alike, and the message names only the variable.
  if (!key || !*key) throw DataError("The environment variable " + *options.keyEnv + " holds no API key");
  // Declared before the spreadsheet, which is given its address, so that it is destroyed after it.
  engine::WebClient web;
  Spreadsheet spreadsheet(*options.sheet, key, options.serviceUrl, &web);
  SpreadsheetData metadata = spreadsheet.LoadSpreadsheetBlocking();
  out << "spreadsheet " << spreadsheet.SpreadsheetId() << " \"" << metadata.Properties.Title << "\": " << metadata.Sheets.size()
      << " sheets\n";
  return spreadsheet.BatchLoadSheetValuesBlocking(metadata, parser);
}

// Errors go to err and the rest to out. The result serves Check as its exit code and Import as the
// gate before writing.
int Report(const ProtoDataReport& report, std::ostream& out, std::ostream& err) {
  for (const auto& line : report.summary) out << line << "\n";
  for (const auto& warning : report.warnings) out << "warning: " << warning << "\n";
  for (const auto& error : report.errors) err << "error: " << error << "\n";
  return report.Ok() ? 0 : 1;
}

int Check(const std::string& file, std::ostream& out, std::ostream& err) {
  // An unreadable file throws here, before its heading is printed.
  std::shared_ptr<ProtoData> data = ProtoDataLoader::ReadDocument(ReadFile(file));
  out << file << ":\n";
  int code = Report(ProtoDataValidator::Validate(*data), out, err);
  out << (code == 0 ? "the game can use this document\n" : "the game cannot use this document\n");
  return code;
}

int Import(const Options& options, std::ostream& out, std::ostream& err) {
  SheetParser parser;
  // The parser has to be configured before the grids are fetched, because both sources are handed
  // it, and the CSV one asks it which titles are supported.
  parser.Configure<ProtoData>();
  SheetValues values = options.fromCsv ? GridsFromCsv(*options.fromCsv, parser, out) : GridsFromService(options, parser, out);
  for (const auto& [title, grid] : values) {
    parser.ParseSheet(title, grid);
    // A sheet may come without a grid; it is still handed to the parser and counts as 0 rows.
    std::size_t rows = grid ? grid->size() : 0;
    out << "read sheet " << title << " (" << rows << " rows)\n";
  }
  for (const auto& warning : parser.ValidationWarnings()) out << "warning: " << warning << "\n";
  // Taken only after the loop, when every sheet has been parsed, so that the validator sees the
  // data as a whole.
  std::shared_ptr<ProtoData> data = parser.DataObjectAs<ProtoData>();
  if (Report(ProtoDataValidator::Validate(*data), out, err) != 0) {
    err << "error: nothing written\n";
    return 1;
  }
  std::string document = FormatShippedDocument(*data);
  // What is written must read back as the same data, or the game would load something else.
  if (FormatShippedDocument(*ProtoDataLoader::ReadDocument(document)) != document) {
    throw DataError("The written document does not read back as the same data");
  }
  // The write is the last step that can fail, so data refused earlier leaves the output file
  // untouched.
  WriteFileAtomically(*options.out, document);
  out << "wrote " << *options.out << "\n";
  return 0;
}

}  // namespace

// The service address is spelled out in this text, while Options takes its default from
// Spreadsheet, so the two have to be changed together.
std::string SheetsImportUsage() {
  return "Usage:\n"
         "  sheets-import --sheet LINK_OR_ID --key-env VAR --out FILE [--service-url URL]\n"
         "      Reads the live spreadsheet (a link or its id) with the API key held in the environment\n"
         "      variable VAR, and writes the game-data document FILE.\n"
         "  sheets-import --from-csv DIR --out FILE\n"
         "      The same from one CSV export per sheet, named after the sheet (DIR/HeroStats.csv).\n"
         "  sheets-import --check FILE\n"
         "      Checks a game-data document and prints what it holds; writes nothing.\n"
         "\n"
         "Every sheet the game reads is parsed, its warnings printed, and the data checked for every\n"
         "lookup the game makes. On any error nothing is written and the exit code is 1.\n"
         "--service-url sets the spreadsheet service's address (default https://sheets.googleapis.com).\n";
}

int RunSheetsImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  try {
    options = ParseArguments(args);
  } catch (const UsageError& error) {
    err << "sheets-import: " << error.what() << "\n\n" << SheetsImportUsage();
    return 2;
  }
  if (options.help) {
    out << SheetsImportUsage();
    return 0;
  }
  try {
    return options.check ? Check(*options.check, out, err) : Import(options, out, err);
  } catch (const SpreadsheetRequestError& error) {
    // Handlers are tried in order, so this one stands before the general one, which could not
    // print the service's own message. Only an import talks to the service, so the closing line
    // needs no test of the mode.
    err << "error: the spreadsheet service answered " << error.what();
    if (!error.ServiceMessage().empty()) err << ": " << error.ServiceMessage();
    err << "\nerror: nothing written\n";
    return 1;
  } catch (const std::exception& error) {
    err << "error: " << error.what() << "\n";
    // A check never writes, so the remark would mean nothing there.
    if (!options.check) err << "error: nothing written\n";
    return 1;
  }
}

}  // namespace bb
