/*
 * Loads the word lists into an immutable WordMatcher and answers queries from it. The change of
 * state_ from NotLoaded to Loading is a compare-exchange, so one caller wins the right to load and
 * others return or wait on loaded_. The result is stored together with the final state under
 * mutex_, and queries take their own shared pointer to it through Matcher.
 */
#include "services/profanity/ProfanityFilter.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace bb {
namespace {
constexpr const char* LogModule = "Profanity";
}  // namespace

ProfanityFilter::Sources ProfanityFilter::ShippedSources() {
  return {.badWordLists = {"data/profanity/BadWordsList.txt", "data/profanity/OurWords.txt"},
          .allowLists = {"data/profanity/AllowList.txt"}};
}

ProfanityFilter& ProfanityFilter::Instance() {
  // Built on the first call; at program exit its destructor waits for a load still running.
  static ProfanityFilter filter;
  return filter;
}

ProfanityFilter::ProfanityFilter(Sources sources) : sources_(std::move(sources)) {}

ProfanityFilter::~ProfanityFilter() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    // The thread is moved out under the lock but joined without it: LoadNow takes mutex_ to store
    // its result, so joining with the lock held would deadlock.
    worker = std::move(worker_);
  }
  if (worker.joinable()) worker.join();
}

void ProfanityFilter::LoadAsync() {
  LoadState expected = LoadState::NotLoaded;
  if (!state_.compare_exchange_strong(expected, LoadState::Loading)) return;
  std::lock_guard lock(mutex_);
  worker_ = std::thread([this] { LoadNow(); });
}

void ProfanityFilter::Load() {
  LoadState expected = LoadState::NotLoaded;
  if (state_.compare_exchange_strong(expected, LoadState::Loading)) {
    LoadNow();
    return;
  }
  // Reached when loading has started or ended before. In Ready or Failed the wait ends at once, so
  // a failed load is not tried again.
  std::unique_lock lock(mutex_);
  loaded_.wait(lock, [this] { return state_.load() != LoadState::Loading; });
}

void ProfanityFilter::LoadFromText(const std::vector<std::string>& badWordListTexts,
                                   const std::vector<std::string>& allowListTexts) {
  auto parse = [](const std::vector<std::string>& texts) {
    std::vector<std::string> entries;
    for (const std::string& text : texts) {
      std::vector<std::string> more = WordMatcher::ParseList(text);
      entries.insert(entries.end(), more.begin(), more.end());
    }
    return entries;
  };
  auto matcher = std::make_shared<const WordMatcher>(parse(badWordListTexts), parse(allowListTexts));
  // A load already running must not overwrite these lists when it finishes: wait for it.
  LoadState expected = LoadState::NotLoaded;
  std::unique_lock lock(mutex_);
  // On success the state is Loading, which keeps Load and LoadAsync from starting a load. On
  // failure the wait passes at once for Ready or Failed, so these lists also replace a failed
  // load.
  if (!state_.compare_exchange_strong(expected, LoadState::Loading)) {
    loaded_.wait(lock, [this] { return state_.load() != LoadState::Loading; });
  }
  matcher_ = std::move(matcher);
  state_ = LoadState::Ready;
  lock.unlock();
  loaded_.notify_all();
}

// The caller must already have moved state_ to Loading. Reading and indexing run without the lock,
// so queries are not held up meanwhile.
void ProfanityFilter::LoadNow() {
  std::vector<std::string> badWords;
  std::vector<std::string> allowedWords;
  bool complete = true;
  auto read = [&](const std::vector<std::string>& names, std::vector<std::string>& into) {
    for (const std::string& name : names) {
      std::optional<std::string> text = engine::Resources::LoadText(name);
      if (!text) {
        engine::Log::Error(LogModule, "cannot read the word list {} ({})", name,
                           engine::Resources::PathOf(name).string());
        // One unreadable list fails the whole load, but the loop goes on so that the log names the
        // others too.
        complete = false;
        continue;
      }
      std::vector<std::string> entries = WordMatcher::ParseList(*text);
      into.insert(into.end(), entries.begin(), entries.end());
    }
  };
  read(sources_.badWordLists, badWords);
  read(sources_.allowLists, allowedWords);

  std::shared_ptr<const WordMatcher> matcher;
  if (complete) {
    matcher = std::make_shared<const WordMatcher>(badWords, allowedWords);
    // Without this check, empty lists would give a ready filter that finds nothing.
    if (matcher->WordCount() == 0) {
      engine::Log::Error(LogModule, "the word lists hold no words");
      complete = false;
    } else {
      engine::Log::Info(LogModule, "ready with {} words", matcher->WordCount());
    }
  }
  {
    // The state changes under the mutex the waiters use; otherwise a waiter could test it, miss
    // the notification and sleep on.
    std::lock_guard lock(mutex_);
    if (complete) matcher_ = std::move(matcher);
    state_ = complete ? LoadState::Ready : LoadState::Failed;
  }
  loaded_.notify_all();
}

std::shared_ptr<const WordMatcher> ProfanityFilter::Matcher() const {
  // The returned pointer keeps the matcher alive for the caller even if LoadFromText replaces it
  // during a query.
  std::lock_guard lock(mutex_);
  return state_.load() == LoadState::Ready ? matcher_ : nullptr;
}

bool ProfanityFilter::ContainsBadWord(std::string_view text) const {
  std::shared_ptr<const WordMatcher> matcher = Matcher();
  return !matcher || matcher->Contains(text);
}

std::optional<std::string> ProfanityFilter::FindBadWord(std::string_view text) const {
  std::shared_ptr<const WordMatcher> matcher = Matcher();
  return matcher ? matcher->Find(text) : std::nullopt;
}

std::size_t ProfanityFilter::WordCount() const {
  std::shared_ptr<const WordMatcher> matcher = Matcher();
  return matcher ? matcher->WordCount() : 0;
}

}  // namespace bb
