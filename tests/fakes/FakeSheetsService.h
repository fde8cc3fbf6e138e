#pragma once
// A local stand-in for the Google Sheets service (API v4, read with an API key) on 127.0.0.1, answering
// with the service's shapes: metadata, batchGet and single value ranges with quoted, bounded ranges
// ('Hero Stats'!A1:P20, apostrophes doubled), rows cut after their last non-empty cell, trailing empty rows
// left out, no "values" for an empty range, and the service's JSON error bodies.
//
// It is strict, so that a client's URL mistakes show: an unknown path, spreadsheet, sheet or range form,
// a wrong or missing key, an unexpected query parameter or a missing "Accept: application/json" header
// gets an error answer.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/SheetParser.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace fakes {

class FakeSheetsService {
 public:
  struct Sheet {
    std::string title;
    std::int64_t sheetId = 0;
    std::int32_t rows = 1000;
    std::int32_t columns = 26;
    bb::SheetGrid cells;  // as typed, trailing empty cells and rows included
  };

  struct RecordedRequest {
    std::string target;  // path and query as sent, still escaped
    std::string path;    // decoded
    std::multimap<std::string, std::string> query;  // decoded
    int status = 0;
  };

  FakeSheetsService(std::string spreadsheetId, std::string apiKey);
  ~FakeSheetsService();
  FakeSheetsService(const FakeSheetsService&) = delete;
  FakeSheetsService& operator=(const FakeSheetsService&) = delete;

  // The first sheet gets sheetId 0, later ones large ids, as the service gives them.
  void AddSheet(std::string title, bb::SheetGrid cells, std::int32_t rows = 1000, std::int32_t columns = 26);
  // A spreadsheet that is not shared publicly: every request with a valid key gets 403.
  void SetPrivate(bool isPrivate);

  // "http://127.0.0.1:PORT", the origin to hand to the client.
  std::string Origin() const;
  const std::string& SpreadsheetId() const { return spreadsheetId; }
  std::vector<RecordedRequest> Requests() const;

  // The answer rows of a grid: each row cut after its last non-empty cell, trailing empty rows dropped.
  static bb::SheetGrid Trimmed(const bb::SheetGrid& cells);

 private:
  void Handle(const httplib::Request& request, httplib::Response& response);
  std::string AnswerRange(const std::string& range, int& status) const;

  std::string spreadsheetId;
  std::string apiKey;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::vector<Sheet> sheets;
  bool isPrivate = false;
  std::vector<RecordedRequest> requests;
};

}  // namespace fakes
