/*
 * Reads spreadsheets through the web interface of Google Sheets, either as tasks or blocking. Both
 * ways build the same URLs, pass the answer through CheckResponse and hand the JSON to the same
 * readers; they differ only in how the request is sent. The list of sheets has to be loaded first,
 * because the ranges for the values are built from each sheet's title and grid size. The batch
 * call asks just for sheets the given parser supports, so that parser must be configured before.
 */
#include "data/Spreadsheet.h"

#include <regex>

#include "data/A1Notation.h"
#include "data/DataErrors.h"
#include "data/JsonSerialization.h"
#include "engine/log/Log.h"
#include "engine/tasks/AwaitExtensions.h"

namespace bb {
namespace {

// Captures the id from a spreadsheet's address; the match ends at the first character an id cannot
// have, such as the "/" before "edit".
const std::regex& SheetUri() {
  static const std::regex pattern("/spreadsheets/d/([a-zA-Z0-9-_]+)");
  return pattern;
}

// Writes the high four bits and then the low four: "/" is 0x2F and becomes "%2F". The byte must be
// unsigned, or characters above 127 would give a negative index.
std::string PercentByte(unsigned char c) {
  static const char* hex = "0123456789ABCDEF";
  return {'%', hex[c >> 4], hex[c & 15]};
}

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

// A value placed into the URL by us: everything but unreserved characters is escaped, so a stray "/", "?",
// "&" or "#" in a bare id or a key cannot change the request. Ids and keys are plain letters and digits.
std::string EscapeComponent(std::string_view text) {
  std::string out;
  for (unsigned char c : text) out += Unreserved(c) ? std::string(1, static_cast<char>(c)) : PercentByte(c);
  return out;
}

// A range inside the query string: the characters that would end the value or the query ("&", "#"), or be
// read as something else ("+" as a blank, "%" as an escape, "=") are escaped; the rest, quotes and "!"
// included, is left to the URI escape of the whole URL.
std::string EscapeRangeInQuery(std::string_view range) {
  std::string out;
  for (unsigned char c : range) {
    bool special = c == '&' || c == '#' || c == '+' || c == '%' || c == '=';
    out += special ? PercentByte(c) : std::string(1, static_cast<char>(c));
  }
  return out;
}

// The same for a range placed in the path, where "?" and "/" would also change the request.
std::string EscapeRangeInPath(std::string_view range) {
  std::string out;
  for (unsigned char c : range) {
    bool special = c == '&' || c == '#' || c == '+' || c == '%' || c == '=' || c == '?' || c == '/';
    out += special ? PercentByte(c) : std::string(1, static_cast<char>(c));
  }
  return out;
}

// The search goes on after the three stars just written, so the replacement is never searched
// itself and the loop ends whatever the key contains. An empty key has to return early, since it
// would match at every position.
std::string MaskKey(std::string text, const std::string& key) {
  if (key.empty()) return text;
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 3)) text.replace(at, key.size(), "***");
  return text;
}

std::string ServiceMessage(const std::string& body) {
  // With false as the last argument a body that is not JSON gives a discarded value and no
  // exception, so the transfer error is not replaced by a parse error. The result is empty unless
  // the body has a text at error.message.
  nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  const nlohmann::json* error = JsonSerialization::FindMember(answer, "error");
  const nlohmann::json* message = error ? JsonSerialization::FindMember(*error, "message") : nullptr;
  return message && message->is_string() ? message->get<std::string>() : std::string();
}

// Logs and throws for a failed transfer; otherwise the body as JSON.
nlohmann::json CheckResponse(const engine::WebResponse& response, const std::string& apiKey) {
  if (response.result == engine::WebResult::ConnectionError || response.result == engine::WebResult::ProtocolError) {
    // Request URLs carry the key in their query and an error text may quote them, so the key is
    // masked before the text reaches the log or the exception.
    std::string error = MaskKey(response.error, apiKey);
    engine::Log::Error("Spreadsheet", "WWW error: {}", error);
    throw SpreadsheetRequestError(error, response.statusCode, MaskKey(ServiceMessage(response.body), apiKey));
  }
  // What remains is a transfer that completed but whose data could not be processed. It counts as
  // a format error and not as a failed request.
  if (response.result != engine::WebResult::Success) {
    std::string error = MaskKey(response.error, apiKey);
    throw DataFormatError("The spreadsheet service's answer could not be read: " + error);
  }
  return JsonSerialization::Parse(response.body);
}

}  // namespace

Spreadsheet::Spreadsheet(std::string spreadsheetIdOrUri, std::string apiKey, std::string origin, engine::WebClient* webClient)
    : googleSheetsApiKey(std::move(apiKey)), serviceOrigin(std::move(origin)), client(webClient) {
  std::smatch match;
  // Takes a full address or a bare id: "/spreadsheets/d/abc-1/edit" gives "abc-1", and text
  // without that path is used whole as the id.
  spreadsheetId = std::regex_search(spreadsheetIdOrUri, match, SheetUri()) ? match[1].str() : spreadsheetIdOrUri;
  while (!serviceOrigin.empty() && serviceOrigin.back() == '/') serviceOrigin.pop_back();
}

// The constructor has removed trailing slashes from the origin, so exactly one stands between it
// and the path.
std::string Spreadsheet::Base() const { return serviceOrigin + "/v4/spreadsheets/"; }

std::string Spreadsheet::GetSheetsUrl() const {
  return Base() + EscapeComponent(spreadsheetId) + "?key=" + EscapeComponent(googleSheetsApiKey);
}

std::string Spreadsheet::GetSheetValuesUrl(const SpreadsheetDataSheet& sheet) const {
  const auto& properties = sheet.Properties;
  std::string range = GetA1Range(properties.Title, properties.GridProperties.Rows, properties.GridProperties.Columns);
  // Escapes in two steps. The range first loses the characters that would change the request, then
  // the whole URL is escaped with "%" left alone, so nothing is escaped twice. For a sheet "A&B c"
  // the first step gives "A%26B c" and the second "A%26B%20c".
  return EscapeUriString(Base() + EscapeComponent(spreadsheetId) + "/values/" + EscapeRangeInPath(range) +
                         "?key=" + EscapeComponent(googleSheetsApiKey));
}

std::string Spreadsheet::GetBatchSheetValuesUrl(const nlohmann::json& request) const {
  std::string url = Base() + EscapeComponent(spreadsheetId) + "/values:batchGet?key=" + EscapeComponent(googleSheetsApiKey);
  // Adds one ranges parameter per filter. Both at calls throw if the member is missing, so the
  // request must have the shape ConstructBatchRequest gives it.
  for (const auto& filter : request.at("dataFilters")) url += "&ranges=" + EscapeRangeInQuery(filter.at("a1Range").get<std::string>());
  return EscapeUriString(url);
}

// Puts the title in quotes and doubles the quotes inside it, as A1 notation requires: "Day's end"
// with 20 rows and 3 columns gives 'Day''s end'!A1:C20. TitleOfRange undoes this.
std::string Spreadsheet::GetA1Range(std::string_view sheetTitle, std::int32_t rows, std::int32_t columns) {
  std::string quoted;
  for (char c : sheetTitle) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return "'" + quoted + "'!A1:" + GetA1Letter(columns) + std::to_string(rows);
}

// The bb:: is needed: without it the method would call itself.
std::string Spreadsheet::GetA1Letter(std::int32_t column) { return bb::GetA1Letter(column); }

nlohmann::json Spreadsheet::ConstructBatchRequest(const SpreadsheetData& sheetData, const SheetParser& parser) {
  nlohmann::json filters = nlohmann::json::array();
  for (const auto& sheet : sheetData.Sheets) {
    const auto& p = sheet.Properties;
    // Sheets the parser has no member for are not requested, which keeps notes and drafts out of
    // the download.
    if (!parser.IsSupportedSheet(p.Title)) continue;
    filters.push_back({{"a1Range", GetA1Range(p.Title, p.GridProperties.Rows, p.GridProperties.Columns)}});
  }
  return {{"dataFilters", filters}};
}

std::string Spreadsheet::TitleOfRange(std::string_view range) {
  // A title without quotes ends at the "!"; if there is none, find returns npos and the whole text
  // is the title.
  if (range.empty() || range.front() != '\'') return std::string(range.substr(0, range.find('!')));
  std::string title;
  for (std::size_t i = 1; i < range.size(); ++i) {
    if (range[i] != '\'') {
      title += range[i];
    } else if (i + 1 < range.size() && range[i + 1] == '\'') {
      title += '\'';
      ++i;
    } else {
      break;
    }
  }
  return title;
}

std::string Spreadsheet::EscapeUriString(std::string_view text) {
  // "%" is in the list so that escapes made earlier survive. Blanks, double quotes and all bytes
  // above 127 are not, so a UTF-8 letter becomes one escape per byte.
  static constexpr std::string_view legal = "-._~:/?#[]@!$&'()*+,;=%";
  std::string out;
  for (unsigned char c : text) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                legal.find(static_cast<char>(c)) != std::string_view::npos;
    out += keep ? std::string(1, static_cast<char>(c)) : PercentByte(c);
  }
  return out;
}

SheetValues Spreadsheet::ToSheetValues(const SpreadsheetBatchValues& batch) {
  SheetValues result;
  for (const auto& range : batch.ValueRanges) {
    std::string title = TitleOfRange(range.Range);
    // Titles must be unique, because a second grid for the same sheet would replace the records of
    // the first when parsed. The linear search is enough for the few sheets of a document.
    for (const auto& [known, grid] : result) {
      if (known == title) throw DataDuplicateKeyError("The batch answer names the sheet " + title + " twice");
    }
    result.emplace_back(std::move(title), range.Values);
  }
  return result;
}

engine::WebRequest Spreadsheet::MakeRequest(std::string url) const {
  engine::WebRequest request = engine::WebRequest::Get(std::move(url));
  request.headers.emplace_back("Accept", "application/json");
  return request;
}

// Takes its arguments by value because a coroutine can outlive the call that started it; the frame
// then holds its own request and key. The web client is just a pointer and must live until the
// task is done.
engine::Task<nlohmann::json> Spreadsheet::Fetch(engine::WebClient* webClient, engine::WebRequest request, std::string apiKey) {
  engine::WebResponse response;
  try {
    engine::Task<engine::WebResponse> sending = engine::SendWebRequestAndEnsureSuccess(std::move(request), webClient);
    response = co_await std::move(sending);
  } catch (const engine::HttpRequestError& error) {
    // The exception carries the complete response, so a failed transfer goes through the same
    // CheckResponse as in the blocking way and throws the same exceptions.
    response = error.response();
    // An empty body with a good status is the JSON reader's failure below, not a transfer error.
    if (response.result == engine::WebResult::Success) response.body.clear();
    else CheckResponse(response, apiKey);
  }
  co_return CheckResponse(response, apiKey);
}

// Owns the pending body by value, so the inner task lives in this coroutine's frame until it has
// been awaited. The two functions below do the same.
engine::Task<SpreadsheetData> Spreadsheet::FetchSpreadsheet(engine::Task<nlohmann::json> body) {
  nlohmann::json json = co_await std::move(body);
  co_return ReadSpreadsheetData(json);
}

engine::Task<SheetValues> Spreadsheet::FetchBatch(engine::Task<nlohmann::json> body) {
  nlohmann::json json = co_await std::move(body);
  co_return ToSheetValues(ReadSpreadsheetBatchValues(json));
}

engine::Task<std::optional<SheetGrid>> Spreadsheet::FetchValues(engine::Task<nlohmann::json> body) {
  nlohmann::json json = co_await std::move(body);
  // Stays empty when the answer has no values, which SheetParser::ParseSheet accepts as an empty
  // grid.
  co_return ReadSpreadsheetValues(json).Values;
}

engine::Task<SpreadsheetData> Spreadsheet::LoadSpreadsheet() const {
  engine::WebClient* webClient = client ? client : &engine::WebClient::Shared();
  // The URL is built and the key copied before the task is returned, so the task does not refer to
  // this object afterwards.
  return FetchSpreadsheet(Fetch(webClient, MakeRequest(GetSheetsUrl()), googleSheetsApiKey));
}

engine::Task<SheetValues> Spreadsheet::BatchLoadSheetValues(const SpreadsheetData& sheetData, const SheetParser& parser) const {
  engine::WebClient* webClient = client ? client : &engine::WebClient::Shared();
  // sheetData and parser are read here, before the task exists, so neither has to outlive this
  // call.
  std::string url = GetBatchSheetValuesUrl(ConstructBatchRequest(sheetData, parser));
  return FetchBatch(Fetch(webClient, MakeRequest(std::move(url)), googleSheetsApiKey));
}

engine::Task<std::optional<SheetGrid>> Spreadsheet::LoadSheetValues(const SpreadsheetDataSheet& sheet) const {
  engine::WebClient* webClient = client ? client : &engine::WebClient::Shared();
  return FetchValues(Fetch(webClient, MakeRequest(GetSheetValuesUrl(sheet)), googleSheetsApiKey));
}

nlohmann::json Spreadsheet::FetchBlocking(const std::string& url) const {
  engine::WebClient* webClient = client ? client : &engine::WebClient::Shared();
  // Needs no catch as in Fetch: SendBlocking's response goes straight to CheckResponse, which
  // throws for each result but Success.
  return CheckResponse(webClient->SendBlocking(MakeRequest(url)), googleSheetsApiKey);
}

SpreadsheetData Spreadsheet::LoadSpreadsheetBlocking() const { return ReadSpreadsheetData(FetchBlocking(GetSheetsUrl())); }

SheetValues Spreadsheet::BatchLoadSheetValuesBlocking(const SpreadsheetData& sheetData, const SheetParser& parser) const {
  // Read from the inside out: choose the sheets, build the URL, send, read the JSON, pair each
  // grid with its title. BatchLoadSheetValues takes the same steps, so a change to one belongs in
  // both.
  return ToSheetValues(ReadSpreadsheetBatchValues(FetchBlocking(GetBatchSheetValuesUrl(ConstructBatchRequest(sheetData, parser)))));
}

std::optional<SheetGrid> Spreadsheet::LoadSheetValuesBlocking(const SpreadsheetDataSheet& sheet) const {
  return ReadSpreadsheetValues(FetchBlocking(GetSheetValuesUrl(sheet))).Values;
}

}  // namespace bb
