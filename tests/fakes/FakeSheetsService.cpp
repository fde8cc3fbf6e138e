/*
 * Runs an HTTP server on its own thread and answers spreadsheet reads from sheets held in memory.
 * A GET request goes to Handle, which takes the kind of request from the path, checks header, key,
 * parameters, id and privacy in that order, then builds the metadata itself or has AnswerRange
 * produce the cell values. The test's thread and the server share the sheets, the privacy flag and
 * the recorded requests under one mutex, so a sheet added while the server runs counts from the
 * next request on.
 */
#include "fakes/FakeSheetsService.h"

#include <chrono>
#include <regex>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "data/A1Notation.h"

namespace fakes {
namespace {

using nlohmann::json;

json ErrorBody(int code, const std::string& message, const std::string& status) {
  return {{"error", {{"code", code}, {"message", message}, {"status", status}}}};
}

// Column letters to a 1-based number: A -> 1, Z -> 26, AA -> 27; 0 for anything else.
std::int32_t ColumnNumber(const std::string& letters) {
  std::int64_t number = 0;
  for (char c : letters) {
    if (c < 'A' || c > 'Z') return 0;
    number = number * 26 + (c - 'A' + 1);
    // 18278 is ZZZ (702 * 26 + 26), so four letters give 0. Testing inside the loop also keeps a
    // very long input from overflowing the number.
    if (number > 18278) return 0;
  }
  return static_cast<std::int32_t>(number);
}

// The inverse of the unquoting in AnswerRange: Bob's becomes 'Bob''s'.
std::string Quoted(const std::string& title) {
  std::string out = "'";
  for (char c : title) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

}  // namespace

FakeSheetsService::FakeSheetsService(std::string id, std::string key)
    : spreadsheetId(std::move(id)), apiKey(std::move(key)), server(std::make_unique<httplib::Server>()) {
  // The pattern takes every path, so that an unknown one also reaches Handle, gets a JSON error
  // and is recorded.
  server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); });
  // Binding comes before the thread starts, so the port the system picked is known to Origin as
  // soon as the constructor returns.
  port = server->bind_to_any_port("127.0.0.1");
  thread = std::thread([this] { server->listen_after_bind(); });
  // Waits for the listening loop to start, for about one second at most (500 times 2 ms), and then
  // returns either way.
  for (int i = 0; i < 500 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

FakeSheetsService::~FakeSheetsService() {
  // Stopping must come before the join: it makes listen_after_bind return, without which the join
  // would wait forever. The members Handle uses are destroyed only after the thread has ended.
  server->stop();
  if (thread.joinable()) thread.join();
}

void FakeSheetsService::AddSheet(std::string title, bb::SheetGrid cells, std::int32_t rows, std::int32_t columns) {
  std::lock_guard lock(mutex);
  // The count is taken before the sheet is added, so the second sheet gets 157292741 + 7919 =
  // 157300660. Ids stay distinct because sheets are never removed.
  std::int64_t sheetId = sheets.empty() ? 0 : 157292741 + static_cast<std::int64_t>(sheets.size()) * 7919;
  sheets.push_back({std::move(title), sheetId, rows, columns, std::move(cells)});
}

void FakeSheetsService::SetPrivate(bool value) {
  std::lock_guard lock(mutex);
  isPrivate = value;
}

std::string FakeSheetsService::Origin() const { return "http://127.0.0.1:" + std::to_string(port); }

std::vector<FakeSheetsService::RecordedRequest> FakeSheetsService::Requests() const {
  std::lock_guard lock(mutex);
  return requests;
}

bb::SheetGrid FakeSheetsService::Trimmed(const bb::SheetGrid& cells) {
  bb::SheetGrid rows;
  for (const auto& row : cells) {
    std::size_t length = row.size();
    while (length > 0 && row[length - 1].empty()) --length;
    // A blank row between filled ones stays as an empty row, so later rows keep their positions:
    // {a, ""}, {""}, {b}, {""} becomes {a}, {}, {b}.
    rows.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(length));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// One value range of the answer, or an error text (status set to 400) for a range that does not parse or
// lies outside its sheet. Called with the mutex held.
std::string FakeSheetsService::AnswerRange(const std::string& range, int& status) const {
  // Both branches below leave the position on the '!' after the title, or at npos. For
  // 'Bob''s'!A1:B2 the title becomes Bob's and the position is just past the closing quote.
  std::string title;
  std::size_t at = 0;
  if (!range.empty() && range[0] == '\'') {
    bool closed = false;
    for (at = 1; at < range.size(); ++at) {
      if (range[at] != '\'') {
        title += range[at];
      } else if (at + 1 < range.size() && range[at + 1] == '\'') {
        title += '\'';
        ++at;
      } else {
        closed = true;
        ++at;
        break;
      }
    }
    // With npos the rest stays empty, fails the pattern and ends in the 400 answer.
    if (!closed) at = std::string::npos;
  } else {
    at = range.find('!');
    if (at != std::string::npos) title = range.substr(0, at);
  }
  static const std::regex cells(R"(!A1:([A-Z]+)([0-9]+))");
  std::smatch match;
  std::string rest = at == std::string::npos ? std::string() : range.substr(at);
  const Sheet* sheet = nullptr;
  for (const auto& candidate : sheets) {
    if (candidate.title == title) sheet = &candidate;
  }
  if (!sheet || !std::regex_match(rest, match, cells)) {
    // The status is written only on failure, so callers set it to 200 first.
    status = 400;
    return ErrorBody(400, "Unable to parse range: " + range, "INVALID_ARGUMENT").dump();
  }
  std::int32_t columns = ColumnNumber(match[1].str());
  // Nine digits always fit, so std::stoll cannot throw on a long row number; the error text still
  // shows all the digits.
  std::int64_t rows = std::stoll(match[2].str().substr(0, 9));
  if (columns == 0 || rows == 0 || columns > sheet->columns || rows > sheet->rows) {
    status = 400;
    return ErrorBody(400,
                     "Range (" + title + "!A1:" + match[1].str() + match[2].str() + ") exceeds grid limits. Max rows: " +
                         std::to_string(sheet->rows) + ", max columns: " + std::to_string(sheet->columns),
                     "INVALID_ARGUMENT")
        .dump();
  }
  bb::SheetGrid window;
  // The stored cells may be fewer or more than the range asks for, so rows and columns are both
  // cut to the smaller of the two.
  for (std::size_t r = 0; r < sheet->cells.size() && r < static_cast<std::size_t>(rows); ++r) {
    const auto& row = sheet->cells[r];
    window.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(row.size(), columns)));
  }
  // The title comes back quoted even if it was asked for without quotes: Stats!A1:B2 is answered
  // as 'Stats'!A1:B2.
  json answer = {{"range", Quoted(title) + "!A1:" + bb::GetA1Letter(columns) + std::to_string(rows)},
                 {"majorDimension", "ROWS"}};
  bb::SheetGrid values = Trimmed(window);
  if (!values.empty()) answer["values"] = values;
  return answer.dump();
}

void FakeSheetsService::Handle(const httplib::Request& request, httplib::Response& response) {
  // Held for the whole request, which lets AnswerRange read the sheets without locking. The mutex
  // is not recursive, so nothing called from here may lock it again.
  std::lock_guard lock(mutex);
  RecordedRequest record{request.target, request.path, {request.params.begin(), request.params.end()}, 0};
  auto reply = [&](int status, const std::string& body) {
    response.status = status;
    response.set_content(body, "application/json; charset=UTF-8");
    record.status = status;
    // Recorded before the handler returns and the answer is sent, so a client that has its answer
    // can already find its request in Requests.
    requests.push_back(record);
  };
  auto error = [&](int status, const std::string& message, const std::string& code) {
    reply(status, ErrorBody(status, message, code).dump());
  };

  static const std::regex metadataPath(R"(/v4/spreadsheets/([^/]+))");
  static const std::regex batchPath(R"(/v4/spreadsheets/([^/]+)/values:batchGet)");
  static const std::regex valuesPath(R"(/v4/spreadsheets/([^/]+)/values/(.+))");
  enum class Kind { Metadata, Batch, Values } kind;
  std::smatch match;
  // The three patterns exclude one another, since an id cannot contain a slash. Group 1 is the id
  // in each; group 2, the range, exists only for a single value range.
  if (std::regex_match(request.path, match, batchPath)) {
    kind = Kind::Batch;
  } else if (std::regex_match(request.path, match, valuesPath)) {
    kind = Kind::Values;
  } else if (std::regex_match(request.path, match, metadataPath)) {
    kind = Kind::Metadata;
  } else {
    return error(404, "Requested entity was not found.", "NOT_FOUND");
  }
  if (request.get_header_value("Accept") != "application/json") {
    return error(400, "The request must accept application/json answers.", "INVALID_ARGUMENT");
  }
  if (request.get_param_value_count("key") == 0 || request.get_param_value("key").empty()) {
    return error(403, "The request is missing a valid API key.", "PERMISSION_DENIED");
  }
  // A repeated key is refused even if its first value is right.
  if (request.get_param_value_count("key") != 1 || request.get_param_value("key") != apiKey) {
    return error(400, "API key not valid. Please pass a valid API key.", "INVALID_ARGUMENT");
  }
  for (const auto& [name, value] : request.params) {
    if (name != "key" && !(kind == Kind::Batch && name == "ranges")) {
      return error(400, "Invalid JSON payload received. Unknown name \"" + name + "\": Cannot bind query parameter.",
                   "INVALID_ARGUMENT");
    }
  }
  if (match[1].str() != spreadsheetId) return error(404, "Requested entity was not found.", "NOT_FOUND");
  if (isPrivate) return error(403, "The caller does not have permission", "PERMISSION_DENIED");

  if (kind == Kind::Metadata) {
    json sheetList = json::array();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const Sheet& sheet = sheets[i];
      sheetList.push_back({{"properties",
                            {{"sheetId", sheet.sheetId},
                             {"title", sheet.title},
                             {"index", i},
                             {"sheetType", "GRID"},
                             {"gridProperties", {{"rowCount", sheet.rows}, {"columnCount", sheet.columns}}}}}});
    }
    json body = {{"spreadsheetId", spreadsheetId},
                 {"properties", {{"title", "Balance"}, {"locale", "en_US"}, {"timeZone", "Etc/GMT"}}},
                 {"sheets", sheetList},
                 {"spreadsheetUrl", "https://docs.google.com/spreadsheets/d/" + spreadsheetId + "/edit"}};
    return reply(200, body.dump());
  }
  if (kind == Kind::Values) {
    int status = 200;
    std::string body = AnswerRange(match[2].str(), status);
    return reply(status, body);
  }
  json ranges = json::array();
  for (std::size_t i = 0, n = request.get_param_value_count("ranges"); i < n; ++i) {
    int status = 200;
    std::string body = AnswerRange(request.get_param_value("ranges", i), status);
    // A batch fails as a whole: the first bad range's error is the entire answer. Without any
    // ranges the answer holds an empty array.
    if (status != 200) return reply(status, body);
    // Parsed back from text so that it nests as an object and not as an escaped string.
    ranges.push_back(json::parse(body));
  }
  reply(200, json{{"spreadsheetId", spreadsheetId}, {"valueRanges", ranges}}.dump());
}

}  // namespace fakes
