// A soak run: one standalone room server and several headless game processes that play match after match
// against it (the menu's autoplay, profiles above the matchmaking threshold so that they meet in rooms),
// for a set time. Prints the processes' memory over time, the matches played, the clients' disagreements
// (rankings, finishing ranks, terrain) and any profile lost or damaged, checked in each client's store after
// each of its matches. Exits 0 when memory stayed flat after warm-up (under 5% growth), nothing disagreed,
// no profile was lost and no process died.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SoakChecks.h"
#include "engine/storage/KeyValueStore.h"
#include "meta/PlayerModel.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Options {
  double minutes = 30;
  int clients = 3;
  int sampleSeconds = 30;
  double warmupMinutes = -1;  // below 0: a fifth of the run, at least one minute when the run allows
  std::string map = "QuickRoyale";
  std::string game = BB_GAME_PATH;
  std::string server = BB_ROOMSERVER_PATH;
  // Games paced by the real clock, as players play: on the virtual clock a headless game runs many times
  // faster than the server's real time, races through solo matches and is checked long after the fact.
  bool fast = false;
  bool keep = false;
  double staggerSeconds = 3;            // between client starts, so the first has a room open when the next searches
  int matches = 0;                      // above 0: stop once this many matches held every client
  std::string host = "127.0.0.1";       // the server's address, for it and for the clients
  std::vector<std::string> serverWrap;  // words run before the server (ip netns exec NS)
  std::vector<std::string> clientWrap;  // before each client; {N} becomes its number from 1
};

// Splits at spaces only, with no quoting, so a word cannot contain a space. Runs of spaces yield
// no empty words: in "ip  netns" the second space gives end == at and is skipped.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    const std::size_t end = space == std::string::npos ? text.size() : space;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

const char* Usage() {
  return "usage: soak [options]\n"
         "Runs a room server and several headless autoplay games on this machine, match after match, and\n"
         "prints memory, matches, disagreements between the clients of a match and lost profiles.\n"
         "  --minutes M        how long to run (default 30)\n"
         "  --clients N        game processes (default 3, at most 8)\n"
         "  --sample-seconds S memory sample period (default 30)\n"
         "  --warmup-minutes W memory growth is measured after this (default: a fifth of the run)\n"
         "  --map NAME         the map every match plays (default QuickRoyale)\n"
         "  --real-time        games paced by the real clock (the default)\n"
         "  --fast             games on the virtual clock, as fast as they run (not a model of real play)\n"
         "  --game PATH        the game binary (default: this build's)\n"
         "  --server PATH      the room server binary (default: this build's)\n"
         "  --stagger-seconds S between the clients' starts (default 3), so later ones find a room open\n"
         "  --matches N        stop once N matches were played by every client together (or at --minutes)\n"
         "  --host ADDRESS     the server listens on this address and the clients go there (127.0.0.1)\n"
         "  --wrap-server CMD  run the server under these words (as \"ip netns exec NS\")\n"
         "  --wrap-client CMD  run each client under these words; {N} is the client's number from 1\n"
         "  --keep             keep the work folder (profiles, logs); it is kept anyway when a check fails\n"
         "  --help             this text\n";
}

// Errors leave as exceptions, including those std::stoi and std::stod throw for bad numbers, and
// main turns them into the usage text. Arguments apply from left to right, so a repeated option
// keeps its last value. --help ends the process here.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves the loop's own index forward, so the value is not read again as an option.
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage(), stdout);
      std::exit(0);
    } else if (arg == "--minutes") {
      options.minutes = std::stod(next());
    } else if (arg == "--clients") {
      options.clients = std::stoi(next());
    } else if (arg == "--sample-seconds") {
      options.sampleSeconds = std::stoi(next());
    } else if (arg == "--warmup-minutes") {
      options.warmupMinutes = std::stod(next());
    } else if (arg == "--map") {
      options.map = next();
    } else if (arg == "--real-time") {
      options.fast = false;
    } else if (arg == "--fast") {
      options.fast = true;
    } else if (arg == "--game") {
      options.game = next();
    } else if (arg == "--server") {
      options.server = next();
    } else if (arg == "--stagger-seconds") {
      options.staggerSeconds = std::stod(next());
    } else if (arg == "--matches") {
      options.matches = std::stoi(next());
    } else if (arg == "--host") {
      options.host = next();
    } else if (arg == "--wrap-server") {
      options.serverWrap = Words(next());
    } else if (arg == "--wrap-client") {
      options.clientWrap = Words(next());
    } else if (arg == "--keep") {
      options.keep = true;
    } else {
      throw std::invalid_argument("unknown option " + arg);
    }
  }
  // Ranges are checked after the loop, so they also cover the defaults. Two clients are the least
  // that can disagree.
  if (options.minutes <= 0) throw std::invalid_argument("--minutes must be above 0");
  if (options.clients < 2 || options.clients > 8) throw std::invalid_argument("--clients must be 2 to 8");
  if (options.sampleSeconds < 1) throw std::invalid_argument("--sample-seconds must be at least 1");
  return true;
}

// RSS of a live process in KiB, from /proc; 0 when it is gone.
std::int64_t RssKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The line reads like "VmRSS:   123456 kB"; atoll starts after the six characters of the
    // label, skips the blanks and stops at the unit. A process that has exited but is not yet
    // reaped has no such line and gives 0.
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return 0;
}

// Starts `argv` with extra environment, its standard output to `stdoutFd` (or the file `logFile` when -1)
// and its error output to `logFile`.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stdoutFd,
            const std::string& logFile) {
  // The parent returns at once and cannot tell whether the program started: a failed exec shows up
  // later as a child that exited with 127.
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid > 0) return pid;
  // Appending lets a restarted client add to its earlier log, and lets both streams share one file
  // without overwriting each other.
  const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (log >= 0) {
    dup2(log, STDERR_FILENO);
    dup2(stdoutFd >= 0 ? stdoutFd : log, STDOUT_FILENO);
  }
  const int devnull = open("/dev/null", O_RDONLY);
  if (devnull >= 0) dup2(devnull, STDIN_FILENO);
  // putenv keeps the pointer and copies nothing, so the strings in env must stay alive until
  // execvp has taken them over.
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // execvp finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when execvp failed. _exit is used because a normal exit would flush the parent's
  // buffered output a second time from this copy of the process.
  std::fprintf(stderr, "soak: cannot run %s: %s\n", args[0], std::strerror(errno));
  _exit(127);
}

// Asks with SIGTERM, looks 50 times at 100 ms intervals, about five seconds in all, then kills.
// The waitpid calls also reap the child, so no zombie is left.
void Stop(pid_t pid) {
  // To kill, 0 means the caller's own process group and -1 every process it may signal, so an
  // unstarted client's pid must not get through.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// One game slot, which outlives the processes that fill it: start replaces the pid and the pipe,
// while the folder, the report count and lastPlayed carry over a restart.
struct Client {
  int index = 0;
  std::string folder;
  pid_t pid = -1;
  int out = -1;  // read end of its standard output
  // Output after the last newline read so far; a line can arrive split over several reads.
  std::string pending;
  int reports = 0;
  // The highest played count this client has reported, the floor for its next profile check.
  int lastPlayed = 0;
  // Also varies the seed passed to the next process, and takes the client out of the memory
  // judgement.
  int restarts = 0;
  std::vector<std::int64_t> rss;  // KiB per sample since its last start
};

// A profile past the tutorial, above the matchmaking threshold (so its searches meet the others') and far
// enough above it that losing matches for a whole run keeps it there.
void SeedProfile(const std::string& folder, int index) {
  // Done once per folder, before the first start. A restart must not seed again: the played count
  // would fall below lastPlayed and be taken for a lost profile.
  bb::PlayerModel profile = bb::PlayerModel::Fresh();
  profile.TutorialDone = true;
  profile.Trophies = 500;
  profile.PlayerName = "Soak" + std::to_string(index + 1);
  // The same file name that ReadStoredProfile opens.
  engine::KeyValueStore store(fs::path(folder) / "prefs.db");
  store.Set(bb::PlayerModel::StoreKey, profile.ToJson());
}

// The handler does no more than set this flag, one of the few things allowed in a signal handler;
// the main loop tests it on each pass.
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

// Memory is in KiB, and clients holds one entry per client in the order of main's vector, which
// PeakOf relies on when it indexes it.
struct Sample {
  double minute = 0;
  std::int64_t server = 0;
  std::vector<std::int64_t> clients;
};

// Covers from up to but not including to, cut off at the end of the samples. A negative client
// selects the server. An empty range gives 0, which GrowthPercent turns into no growth.
std::int64_t PeakOf(const std::vector<Sample>& samples, std::size_t from, std::size_t to, int client) {
  std::int64_t peak = 0;
  for (std::size_t i = from; i < to && i < samples.size(); ++i)
    peak = std::max(peak, client < 0 ? samples[i].server : samples[i].clients[client]);
  return peak;
}

// Matches that every client reported, each once.
int PlayedByAll(const std::map<std::string, std::vector<soak::MatchReportLine>>& matches, int clients) {
  // With 3 clients, matches holding 3, 2 and 3 reports count as 2.
  int count = 0;
  for (const auto& [key, reports] : matches) count += static_cast<int>(reports.size()) >= clients ? 1 : 0;
  return count;
}

}  // namespace

// Runs in four stages: start the server and learn its port, start the clients, collect reports and
// memory samples until the time or match limit, then stop the processes and judge. Returns 2 for
// bad options or an unusable binary, 1 for a failed run or setup, 0 for a pass.
int main(int argc, char** argv) {
  Options options;
  try {
    ParseOptions(argc, argv, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soak: %s\n\n%s", e.what(), Usage());
    return 2;
  }
  // Checked up front because Spawn cannot report a program that will not run. access takes the
  // name as a path and does not search PATH.
  for (const std::string& binary : {options.game, options.server}) {
    if (access(binary.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "soak: %s is not built (make release)\n", binary.c_str());
      return 2;
    }
  }
  // Ctrl-C and SIGTERM only end the loop, so the children are still stopped and the results
  // printed. SIGPIPE is ignored so that printing to a closed pipe does not kill the run and leave
  // its children behind.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  // mkdtemp writes the unique name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/burrow-soak-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("soak: mkdtemp");
    return 1;
  }
  const std::string work = pattern;
  std::printf("soak: %d clients for %.1f minutes on %s, work folder %s\n", options.clients, options.minutes,
              options.map.c_str(), work.c_str());

  // The server on a free loopback port, which it names in its log.
  const std::string serverLog = work + "/server.log";
  // Wrapper words come first and so become the program that is run. The pid then belongs to the
  // wrapper, and it is the server's own only if the wrapper replaces itself by exec, as ip netns
  // exec does.
  std::vector<std::string> serverArgs = options.serverWrap;
  for (const char* a : {options.server.c_str(), "--port", "0", "--host", options.host.c_str()}) serverArgs.push_back(a);
  const pid_t server = Spawn(serverArgs, {}, -1, serverLog);
  std::string port;
  // Up to 100 tries at 100 ms, about ten seconds. The log is reopened and read from its start on
  // each try.
  for (int i = 0; i < 100 && port.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream log(serverLog);
    std::string line;
    while (std::getline(log, line)) {
      // 18 is the length of "listening on port ". atoi stops at the first character that is not a
      // digit and gives 0 when there is none, which the check after the loop rejects.
      const auto at = line.find("listening on port ");
      if (at != std::string::npos) port = std::to_string(std::atoi(line.c_str() + at + 18));
    }
  }
  if (port.empty() || port == "0") {
    std::fprintf(stderr, "soak: the server did not say its port (see %s)\n", serverLog.c_str());
    Stop(server);
    return 1;
  }

  std::vector<Client> clients(static_cast<std::size_t>(options.clients));
  // Used for first starts and for restarts. It clears what belonged to the former process and
  // needs index, folder and restarts set beforehand.
  auto start = [&](Client& c) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    // The seed is 1000 per client plus its restarts: the second client after two restarts gets
    // 2002, so a new process is not given its predecessor's seed.
    std::vector<std::string> args = {options.game, "--headless",
                                     "--autoplay", "--match-report",
                                     "--map",      options.map,
                                     "--server",   options.host + ":" + port,
                                     "--seed",     std::to_string(1000 * (c.index + 1) + c.restarts)};
    // Goes right after the program's name, so it must be inserted before the wrapper words shift
    // the positions.
    if (options.fast) args.insert(args.begin() + 1, "--fast");
    std::vector<std::string> wrap;
    // Each word is taken by value, so {N} stays in the options for the next client. Only the first
    // {N} in a word is replaced.
    for (std::string word : options.clientWrap) {
      if (const auto at = word.find("{N}"); at != std::string::npos) word.replace(at, 3, std::to_string(c.index + 1));
      wrap.push_back(word);
    }
    args.insert(args.begin(), wrap.begin(), wrap.end());
    c.pid = Spawn(args, {"BURROW_DATA_DIR=" + c.folder, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, fds[1],
                  c.folder + "/game.log");
    // The game holds its own copy of the write end. Keeping this one open would leak a descriptor
    // at each restart and hide the end of the output.
    close(fds[1]);
    // Without this, the loop that empties the pipe would block on a quiet client and hold up all
    // the others.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    c.out = fds[0];
    c.pending.clear();
    c.rss.clear();
  };
  for (std::size_t i = 0; i < clients.size(); ++i) {
    Client& c = clients[i];
    c.index = static_cast<int>(i);
    c.folder = work + "/client" + std::to_string(i + 1);
    fs::create_directories(c.folder);
    SeedProfile(c.folder, c.index);
    if (i > 0) std::this_thread::sleep_for(std::chrono::duration<double>(options.staggerSeconds));
    start(c);
  }

  std::map<std::string, std::vector<soak::MatchReportLine>> matches;
  std::vector<std::string> losses;
  std::vector<std::string> deaths;
  std::vector<Sample> samples;
  // The clock starts after the last client, so the stagger between starts does not count towards
  // the run's minutes.
  const auto begin = Clock::now();
  const auto end =
      begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.minutes * 60));
  auto nextSample = begin + std::chrono::seconds(options.sampleSeconds);
  auto minutesNow = [&] { return std::chrono::duration<double>(Clock::now() - begin).count() / 60; };

  // Files a report under its match and checks the client's store at once, while the game goes on:
  // the later the check, the further the profile may have moved past the report. Lines that are
  // not reports are dropped.
  auto handleLine = [&](Client& c, const std::string& line) {
    auto report = soak::ParseMatchReport(line);
    if (!report) return;
    ++c.reports;
    matches[report->Key()].push_back(*report);
    std::string problem;
    // A store that cannot be read is recorded as a problem with the profile and does not end the
    // run.
    try {
      problem = soak::CheckProfile(soak::ReadStoredProfile(c.folder), *report, c.lastPlayed);
    } catch (const std::exception& e) {
      problem = e.what();
    }
    // Raised only after the check, so that each report is judged against the earlier ones; max
    // keeps a lower count from lowering the floor.
    c.lastPlayed = std::max(c.lastPlayed, report->played);
    std::printf("[%5.1f min] client %d: room %s rank %d trophies %d played %d cuts %d ping %d ms match %.0f s%s%s\n",
                minutesNow(), c.index + 1, report->room.c_str(), report->rank, report->trophies, report->played,
                report->cuts, report->ping, report->seconds, problem.empty() ? "" : "  PROFILE: ", problem.c_str());
    if (!problem.empty()) losses.push_back("client " + std::to_string(c.index + 1) + ": " + problem);
  };

  bool serverDied = false;
  // Starts past the end of the run, at 31 for 30 minutes, to mean "not yet". If it stays there,
  // warm-up outlasts the samples and growth goes unmeasured.
  double settledMinute = options.minutes + 1;  // when every client had played two matches
  while (Clock::now() < end && !interrupted) {
    // Built anew on each pass, because a restart changes a client's descriptor.
    std::vector<pollfd> polls;
    for (const Client& c : clients) polls.push_back({c.out, POLLIN, 0});
    // The result is not needed, since every pipe is read below without blocking. The 200 ms limit
    // keeps deaths, samples and the stop flag looked at when no game prints.
    poll(polls.data(), polls.size(), 200);
    for (Client& c : clients) {
      char buffer[4096];
      ssize_t n;
      while ((n = read(c.out, buffer, sizeof buffer)) > 0) {
        c.pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t eol;
        // One read may hold several lines or part of one: "ab\ncd" hands on "ab" and leaves "cd"
        // waiting for the rest.
        while ((eol = c.pending.find('\n')) != std::string::npos) {
          handleLine(c, c.pending.substr(0, eol));
          c.pending.erase(0, eol + 1);
        }
      }
      int status = 0;
      // Comes after the reading, so that reports still in a dead client's pipe are taken before it
      // is closed.
      if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
        const std::string how = WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                                  : "died of signal " + std::to_string(WTERMSIG(status));
        // A death fails the run even though the client is replaced.
        deaths.push_back("client " + std::to_string(c.index + 1) + " " + how);
        std::printf("[%5.1f min] client %d %s (log %s/game.log); started again\n", minutesNow(), c.index + 1,
                    how.c_str(), c.folder.c_str());
        close(c.out);
        // Must precede start, which builds the seed from it.
        ++c.restarts;
        start(c);
      }
    }
    // The clients depend on this server's port, so its death ends the run. The waitpid has reaped
    // it, and serverDied keeps Stop from signalling a pid that the system may have given to
    // another process.
    if (waitpid(server, nullptr, WNOHANG) == server) {
      serverDied = true;
      deaths.push_back("the server died");
      break;
    }
    if (Clock::now() >= nextSample) {
      // Counted from the planned time, not from now, so a late pass does not push back the samples
      // after it.
      nextSample += std::chrono::seconds(options.sampleSeconds);
      Sample s;
      s.minute = minutesNow();
      s.server = RssKiB(server);
      std::string line;
      for (Client& c : clients) {
        s.clients.push_back(RssKiB(c.pid));
        line += " " + std::to_string(s.clients.back() / 1024);
      }
      samples.push_back(s);
      std::printf("[%5.1f min] memory MiB: server %lld, clients%s; matches %zu\n", s.minute,
                  static_cast<long long>(s.server / 1024), line.c_str(), matches.size());
    }
    // When output goes to a file or pipe it is buffered in blocks; flushing shows progress during
    // a long run.
    std::fflush(stdout);
    // The first test fails once the minute is recorded, so later passes do not move it. Reports
    // made before a restart still count.
    if (settledMinute > options.minutes &&
        std::all_of(clients.begin(), clients.end(), [](const Client& c) { return c.reports >= 2; }))
      settledMinute = minutesNow();
    if (options.matches > 0 && PlayedByAll(matches, options.clients) >= options.matches) break;
  }

  // Clients go first, so that they do not see their server vanish while playing.
  for (Client& c : clients) Stop(c.pid);
  if (!serverDied) Stop(server);

  // Judging.
  int disagreements = 0, comparisons = 0, shared = 0, collisions = 0;
  // A match with a single report gives nothing to compare and is not counted as shared.
  for (const auto& [key, reports] : matches) {
    const soak::MatchVerdict verdict = soak::JudgeMatch(reports);
    comparisons += verdict.terrainComparisons;
    if (verdict.clients > 1) ++shared;
    for (const std::string& d : verdict.rankCollisions) {
      ++collisions;
      std::printf("rank collision in %s: %s\n", key.c_str(), d.c_str());
    }
    for (const std::string& d : verdict.disagreements) {
      ++disagreements;
      std::printf("DISAGREEMENT in %s: %s\n", key.c_str(), d.c_str());
    }
  }
  // Memory: the peak of the first quarter after warm-up against the peak of the last quarter, so the
  // swing between menu and match does not count as growth.
  // A game's memory settles over its first two matches (the map, the heroes' art and sounds): warm-up lasts
  // until every client has played them, and at least the asked (or default) time.
  const double warmup =
      std::max(options.warmupMinutes >= 0 ? options.warmupMinutes
                                          : std::max(std::min(1.0, options.minutes / 2), options.minutes / 5),
               settledMinute);
  // A default 30-minute run asks for max(min(1, 15), 6) = 6 minutes; if the clients settled at
  // 8.5, samples before 8.5 are passed over.
  std::size_t first = 0;
  while (first < samples.size() && samples[first].minute < warmup) ++first;
  const std::size_t rest = samples.size() - first;
  double serverGrowth = 0, clientGrowth = 0;
  // With a single sample, the start and the end would be the same measurement.
  bool measured = rest >= 2;
  if (measured) {
    // 49 samples give quarters of 12, while 2 or 3 give 1. The first and last quarters cannot
    // overlap.
    const std::size_t quarter = std::max<std::size_t>(1, rest / 4);
    serverGrowth = soak::GrowthPercent(PeakOf(samples, first, first + quarter, -1),
                                       PeakOf(samples, samples.size() - quarter, samples.size(), -1));
    for (int c = 0; c < options.clients; ++c) {
      if (clients[static_cast<std::size_t>(c)].restarts > 0) continue;  // a restart resets its memory
      // Keeps the worst client. It starts from 0, so clients that shrank show as 0, whereas the
      // server's figure may be negative.
      clientGrowth =
          std::max(clientGrowth, soak::GrowthPercent(PeakOf(samples, first, first + quarter, c),
                                                     PeakOf(samples, samples.size() - quarter, samples.size(), c)));
    }
  }

  int reports = 0;
  for (const Client& c : clients) reports += c.reports;
  std::printf("soak: matches played by every client together: %d\n", PlayedByAll(matches, options.clients));
  std::printf("soak: %.1f minutes, %zu matches (%d shared by several clients), %d match reports\n", minutesNow(),
              matches.size(), shared, reports);
  // back() needs at least one sample, and a run can end before the first is taken.
  if (!samples.empty())
    std::printf(
        "soak: memory MiB at the end: server %lld, clients max %lld\n",
        static_cast<long long>(samples.back().server / 1024),
        static_cast<long long>(*std::max_element(samples.back().clients.begin(), samples.back().clients.end()) / 1024));
  if (measured)
    std::printf("soak: memory growth after %.1f minutes of warm-up: server %+.1f%%, clients at most %+.1f%%\n", warmup,
                serverGrowth, clientGrowth);
  else std::printf("soak: too few memory samples after warm-up to measure growth\n");
  std::printf(
      "soak: disagreements %d (terrain compared %d times), rank collisions %d, profiles lost or damaged %zu, processes "
      "died %zu\n",
      disagreements, comparisons, collisions, losses.size(), deaths.size());
  for (const std::string& l : losses) std::printf("LOST PROFILE: %s\n", l.c_str());
  for (const std::string& d : deaths) std::printf("DIED: %s\n", d.c_str());

  // Rank collisions are printed but do not count here. Growth of exactly 5% fails, as does a run
  // without a match or one that was interrupted. Unmeasured growth stays 0 and does not fail the
  // run by itself.
  const bool passed = disagreements == 0 && losses.empty() && deaths.empty() && serverGrowth < 5 && clientGrowth < 5 &&
                      !matches.empty() && !interrupted;
  std::printf("soak: %s\n", passed ? "passed" : "FAILED");
  if (passed && !options.keep) {
    // With an error code remove_all does not throw, so leftover files cannot change the result of
    // a passed run.
    std::error_code ignored;
    fs::remove_all(work, ignored);
  } else {
    std::printf("soak: work folder kept: %s\n", work.c_str());
  }
  return passed ? 0 : 1;
}
