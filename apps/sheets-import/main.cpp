// sheets-import: the designers' tool that turns the balance spreadsheet into the shipped game data.
#include <iostream>

#include "SheetsImport.h"
#include "engine/log/Log.h"

int main(int argc, char** argv) {
  engine::Log::SetConsoleOutput(false);  // the tool prints its own report; the log would repeat it
  return bb::RunSheetsImport(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
