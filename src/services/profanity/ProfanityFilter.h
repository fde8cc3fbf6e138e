#pragma once
// The game's profanity filter: a yes/no bad-word check of a text (player names), over word lists shipped as
// data. The menu waits for it to be ready before it hands over to the main menu, and the naming view asks it
// about every name; see WordMatcher.h for what counts as containing a bad word.
//
// The shipped lists (resources below assets/data/profanity): BadWordsList.txt, the badwords-list package
// (MIT, notice in the file) kept unchanged; OurWords.txt, our additions; AllowList.txt, entries of those
// lists we let through.
//
// Loading reads and indexes the lists, either at once (Load) or on a worker thread (LoadAsync); IsReady
// turns true when that has finished. A list that cannot be read leaves the filter failed, never ready: the
// game then waits rather than letting names through unchecked. Until the filter is ready it refuses every
// text. Every member may be called from any thread.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/profanity/WordMatcher.h"

namespace bb {

class ProfanityFilter {
 public:
  enum class LoadState { NotLoaded, Loading, Ready, Failed };

  // Resource names of the lists (as engine::Resources takes them).
  struct Sources {
    std::vector<std::string> badWordLists;
    std::vector<std::string> allowLists;
  };
  static Sources ShippedSources();

  // The game's filter, over the shipped lists; not loaded until someone calls Load or LoadAsync.
  static ProfanityFilter& Instance();

  explicit ProfanityFilter(Sources sources = ShippedSources());
  ~ProfanityFilter();
  ProfanityFilter(const ProfanityFilter&) = delete;
  ProfanityFilter& operator=(const ProfanityFilter&) = delete;

  // Reads the lists on a worker thread and returns at once. Does nothing when loading has already started
  // (or finished, or failed).
  void LoadAsync();
  // Reads the lists before returning; after it the filter is ready or failed. Waits for a load already
  // running on the worker thread instead of starting another.
  void Load();
  // Makes the filter ready over the given list texts (file form, see WordMatcher::ParseList) at once,
  // replacing whatever was loaded. For tools and tests.
  void LoadFromText(const std::vector<std::string>& badWordListTexts, const std::vector<std::string>& allowListTexts);

  bool IsReady() const { return State() == LoadState::Ready; }
  LoadState State() const { return state_.load(); }

  // True when `text` (UTF-8) contains a listed bad word; true for every text while the filter is not ready.
  bool ContainsBadWord(std::string_view text) const;
  // The folded list entry found in `text`, to say why a text was refused (logs, tests, content checks);
  // never show it to players. Nullopt when none is found, and for every text while the filter is not ready.
  std::optional<std::string> FindBadWord(std::string_view text) const;

  // Distinct listed words, allowed ones taken out; 0 while not ready.
  std::size_t WordCount() const;

 private:
  void LoadNow();
  std::shared_ptr<const WordMatcher> Matcher() const;

  const Sources sources_;
  std::atomic<LoadState> state_{LoadState::NotLoaded};
  mutable std::mutex mutex_;        // guards matcher_ and worker_
  std::condition_variable loaded_;  // told when state_ leaves Loading
  std::shared_ptr<const WordMatcher> matcher_;
  std::thread worker_;
};

}  // namespace bb
