/*
 * Runs HTTP requests on one worker thread around a libcurl multi handle. Send and SendBlocking
 * wrap a request in a heap-allocated Transfer and queue it under the mutex; the worker moves it
 * into its own map, drives it, and answers through a promise or a callback posted to the main
 * thread. incoming_ and stopping_ are shared under the mutex, while active transfers belong to the
 * worker alone. Once the worker runs, other threads only wake the multi handle, until the
 * destructor has joined the worker and cleans it up.
 */
#include "engine/web/WebClient.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>

#include <curl/curl.h>

#include "engine/core/ExecuteInMainThread.h"
#include "engine/log/Log.h"
#include "engine/web/RedactUrl.h"

namespace engine {
namespace {

constexpr std::string_view Aborted = "Request aborted";

void InitCurlOnce() {
  // However many clients are built, and on whatever threads, the global setup runs once and before
  // the first curl_multi_init.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// To curl a timeout of 0 means no total limit, or its default connect limit, rather than an
// instant one. Tiny positive times are therefore raised to 1: 0.0004 s rounds to 0 and becomes 1
// ms, while 2.5 s gives 2500.
long Milliseconds(double seconds) {
  if (seconds <= 0.0) return 0;
  return std::max(1L, std::lround(seconds * 1000.0));
}

bool HasAny(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

// A header line is built from the name and value as given: a line break in either would start a header
// (or a request) the caller never meant to send.
void CheckHeaders(const WebHeaders& headers) {
  using namespace std::string_view_literals;
  for (const auto& [name, value] : headers) {
    // The sv suffix keeps the characters after the embedded '\0'; as a plain C string the first
    // set would end there and miss ':', space and tab.
    if (name.empty() || HasAny(name, "\r\n\0: \t"sv) || HasAny(value, "\r\n\0"sv)) {
      throw std::invalid_argument("Invalid web request header \"" + name + "\"");
    }
  }
}

// The result is a view into the given text, so callers that keep it copy it into a string.
std::string_view TrimLine(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Expects a failure code. Whatever is not about decoding or storing the body, timeouts included,
// counts as a connection error.
WebResult Classify(CURLcode code) {
  switch (code) {
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED: return WebResult::DataProcessingError;
    default: return WebResult::ConnectionError;
  }
}

}  // namespace

// One request with everything curl needs while it runs. curl keeps raw pointers to this object,
// its errorBuffer and the request body, so a configured Transfer must stay at one address; it is
// therefore passed around by unique_ptr.
struct WebClient::Transfer {
  WebRequest request;
  Callback callback;
  std::optional<std::promise<WebResponse>> blocking;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  WebResponse response;
  std::string statusLine;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    curl_slist_free_all(headerList);
    if (easy) curl_easy_cleanup(easy);
  }

  // Called once per received chunk, so the body is appended to. Returning anything but the byte
  // count would make curl end the transfer with CURLE_WRITE_ERROR.
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response.body.append(data, size * count);
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line = TrimLine(std::string_view(data, size * count));
    if (line.rfind("HTTP/", 0) == 0) {
      // Each answer (a redirect, a 100 Continue, the final one) starts over.
      transfer->statusLine = std::string(line);
      transfer->response.headers.clear();
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      // "Content-Type: text/html" is stored as "Content-Type" and "text/html". Repeated names such
      // as Set-Cookie stay separate entries in order of arrival.
      transfer->response.headers.emplace_back(std::string(line.substr(0, colon)),
                                              std::string(TrimLine(line.substr(colon + 1))));
    }
    return size * count;
  }

  bool Configure(const WebClientSettings& settings) {
    easy = curl_easy_init();
    if (!easy) return false;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a protocol list of their own; this keeps them to the same two schemes as the
    // first URL.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
    // The transfer runs on a worker thread, where curl must not use signals for its timeouts.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     Milliseconds(request.connectTimeoutSeconds.value_or(settings.connectTimeoutSeconds)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     Milliseconds(request.totalTimeoutSeconds.value_or(settings.totalTimeoutSeconds)));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (request.method == WebMethod::Post) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // The explicit size lets a body contain zero bytes. curl does not copy POSTFIELDS, so
      // request.body must stay unchanged until the transfer is over.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    bool hasExpect = false;
    for (const auto& [name, value] : request.headers) {
      // curl_strequal ignores case, so a caller's "expect" counts too and is not overridden below.
      hasExpect |= curl_strequal(name.c_str(), "Expect") != 0;
      // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      headerList = curl_slist_append(headerList, line.c_str());
    }
    // Waiting for "100 Continue" before a large body costs a second against servers that never send it.
    if (request.method == WebMethod::Post && !hasExpect) headerList = curl_slist_append(headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    return true;
  }

  void Finish(CURLcode code) {
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
    if (code != CURLE_OK) {
      response.result = Classify(code);
      // The buffer starts zeroed and stays empty when curl has no detail to give; the generic text
      // for the code is used then.
      response.error = errorBuffer[0] != '\0' ? std::string(TrimLine(errorBuffer)) : curl_easy_strerror(code);
    } else if (response.statusCode >= 400) {
      response.result = WebResult::ProtocolError;
      response.error = statusLine.empty() ? "HTTP " + std::to_string(response.statusCode) : statusLine;
    } else {
      response.result = WebResult::Success;
    }
  }

  // Replaces the whole response, so partly received headers or body do not reach the caller.
  void Abort() {
    response = WebResponse{};
    response.result = WebResult::ConnectionError;
    response.error = std::string(Aborted);
  }

  // Call at most once: the response and callback are moved out, and a promise can be fulfilled
  // only once.
  void Deliver() {
    if (response.result != WebResult::Success) {
      Log::Warning("Web", "{} {} failed: {}", ToString(request.method), RedactUrl(request.url), response.error);
    }
    if (blocking) {
      blocking->set_value(std::move(response));
    } else if (callback) {
      // The callback and answer move into the posted action because the Transfer may be destroyed
      // before the main thread gets to it.
      ExecuteInMainThread::Post([done = std::move(callback), answer = std::move(response)] { done(answer); });
    }
  }
};

WebClient::WebClient(WebClientSettings settings) : settings_(std::move(settings)) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("Cannot start the web client");
  curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS,
                    static_cast<long>(settings_.maxConnectionsPerHost));
  // Started last, because Run uses multi_ at once.
  worker_ = std::thread([this] { Run(); });
}

WebClient::~WebClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  // Run uses the multi handle until it returns, so the join must come before the cleanup.
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

WebClient& WebClient::Shared() {
  static WebClient client;
  return client;
}

void WebClient::Send(WebRequest request, Callback callback) {
  // Checked before anything is queued, so a bad header throws to the caller and no callback
  // follows.
  CheckHeaders(request.headers);
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->callback = std::move(callback);
  Submit(std::move(transfer));
}

WebResponse WebClient::SendBlocking(WebRequest request) {
  CheckHeaders(request.headers);
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  // The future is taken before Submit, which gives the Transfer, and the promise in it, away.
  std::future<WebResponse> answer = transfer->blocking.emplace().get_future();
  Submit(std::move(transfer));
  return answer.get();
}

// Takes ownership. A transfer still held after the locked block was refused because the client is
// stopping, and it is answered here, outside the lock.
void WebClient::Submit(std::unique_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      incoming_.push_back(std::move(transfer));
      transfer = nullptr;
    }
  }
  if (transfer) {
    transfer->Abort();
    transfer->Deliver();
    return;
  }
  // A wakeup sent while the worker is not polling makes its next curl_multi_poll return at once,
  // so a request queued just before the poll does not wait out the timeout.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void WebClient::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  // Keyed by easy handle, which is how curl names a finished transfer.
  std::map<CURL*, std::unique_ptr<Transfer>> active;
  for (;;) {
    std::deque<std::unique_ptr<Transfer>> starting;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Taking the whole queue in one swap keeps the lock short; curl work and delivery happen
      // without it.
      starting.swap(incoming_);
    }
    for (auto& transfer : starting) {
      if (transfer->Configure(settings_) && curl_multi_add_handle(multi, transfer->easy) == CURLM_OK) {
        CURL* easy = transfer->easy;
        active.emplace(easy, std::move(transfer));
      } else {
        transfer->Abort();
        // Set after Abort, which would otherwise overwrite it with its own text.
        transfer->response.error = "Cannot start the request";
        transfer->Deliver();
      }
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    // One perform call can finish several transfers, so the messages are read until none is left.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto found = active.find(message->easy_handle);
      if (found == active.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      active.erase(found);
      curl_multi_remove_handle(multi, transfer->easy);
      transfer->Finish(message->data.result);
      transfer->Deliver();
    }
    // The 1000 ms are an upper limit; socket activity, a curl timer or a wakeup ends the wait
    // earlier.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  // Shutting down: nobody runs frames any more, so only blocked callers hear of the end.
  std::deque<std::unique_ptr<Transfer>> remaining;
  {
    std::lock_guard lock(mutex_);
    // stopping_ is already set, so Submit adds nothing more and this swap takes the last waiting
    // requests.
    remaining.swap(incoming_);
  }
  for (auto& [easy, transfer] : active) {
    // The handles must leave the multi handle before the Transfers are destroyed and clean them
    // up.
    curl_multi_remove_handle(multi, easy);
    remaining.push_back(std::move(transfer));
  }
  for (auto& transfer : remaining) {
    if (!transfer->blocking) continue;
    transfer->Abort();
    // Without this answer a thread waiting in SendBlocking would get a broken-promise exception
    // instead of an aborted response.
    transfer->blocking->set_value(std::move(transfer->response));
  }
}

}  // namespace engine
