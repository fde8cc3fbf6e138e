#pragma once
// The designers' import tool: reads the balance spreadsheet (live, or as CSV exports), checks that the game
// can use it, and writes the shipped document. See Usage() for the command line.
#include <ostream>
#include <string>
#include <vector>

namespace bb {

std::string SheetsImportUsage();

// Runs the tool with `args` (without the program name). Reports go to `out`, problems to `err`; returns
// the exit code: 0 when everything worked, 1 on any error, 2 for a wrong command line.
int RunSheetsImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bb
