/*
 * Runs programs for tests and collects what they print: a shell command to its end, or a child
 * process that goes on beside the test. The child writes to files, which the waiting methods poll
 * for a pattern while asking whether it has ended. The pid and the stored exit code are the shared
 * state: once the child is reaped its code is kept, and the pid is no longer signalled or waited
 * for.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Walks back from the end past lines + 1 newlines, since a final newline closes the last line.
// With lines = 1, "a\nb\nc\n" gives "\nc\n"; a text with fewer lines comes back whole.
std::string LastLines(const std::string& text, std::size_t lines) {
  std::size_t at = text.size();
  for (std::size_t n = 0; at > 0 && n <= lines; --at) {
    if (text[at - 1] == '\n') ++n;
  }
  return text.substr(at);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& name, const std::vector<std::string>& args,
                           const std::vector<std::string>& extraEnv, const std::filesystem::path& logDir)
    : name_(name), outPath_(logDir / (name + ".out")), errPath_(logDir / (name + ".err")) {
  if (args.empty()) return;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The test's environment, with the extra entries in place of inherited ones of the same name.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    env[entry.substr(0, entry.find('='))] = entry;
  }
  for (const auto& entry : extraEnv) env[entry.substr(0, entry.find('='))] = entry;
  std::vector<std::string> envStrings;
  for (auto& [key, entry] : env) envStrings.push_back(entry);
  // Pointers are taken once envStrings is complete, as a growing vector would move its strings.
  // Both arrays are ready before the fork, so the child need not allocate while another thread's
  // copied lock is held.
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // A test killed at its timeout takes its children along instead of leaving them running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no signal would come any more; a changed parent
    // pid shows that case.
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    // Reached when execve failed. _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
  }
  pid_ = pid;
}

ChildProcess::~ChildProcess() {
  // A set exit_ means the child was already reaped, and its pid may belong to another process by
  // now.
  if (pid_ > 0 && !exit_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::string ChildProcess::Output() const { return ReadAll(outPath_); }
std::string ChildProcess::Errors() const { return ReadAll(errPath_); }

std::optional<ChildProcess::Groups> ChildProcess::WaitFor(const std::filesystem::path& file, const std::regex& pattern,
                                                          std::chrono::duration<double> timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Whether it has ended is asked before reading, so output written just before the end is seen.
    const bool ended = !Running();
    const std::string text = ReadAll(file);
    std::smatch found;
    if (std::regex_search(text, found, pattern)) {
      Groups groups;
      // The groups are copied because found points into text, which ends with this pass; a group
      // that took no part becomes an empty string.
      for (const auto& group : found) groups.push_back(group.str());
      return groups;
    }
    if (ended || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::optional<ChildProcess::Groups> ChildProcess::WaitForOutput(const std::regex& pattern,
                                                                std::chrono::duration<double> timeout) {
  return WaitFor(outPath_, pattern, timeout);
}

std::optional<ChildProcess::Groups> ChildProcess::WaitForErrors(const std::regex& pattern,
                                                                std::chrono::duration<double> timeout) {
  return WaitFor(errPath_, pattern, timeout);
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  if (exit_) return false;
  int status = 0;
  // With WNOHANG a running child gives 0. Getting the pid back means this call reaped the child,
  // so the status must be kept now: it cannot be asked for again.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  // A child ended by SIGKILL (9) gives 137.
  exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

std::optional<int> ChildProcess::Wait(std::chrono::duration<double> timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return exit_;
}

void ChildProcess::Signal(int signal) {
  if (Running()) kill(pid_, signal);
}

std::string ChildProcess::Tail(std::size_t lines) const {
  return "--- " + name_ + " output:\n" + LastLines(Output(), lines) + "--- " + name_ + " errors:\n" +
         LastLines(Errors(), lines);
}

RoomServerProcess::RoomServerProcess(const std::string& binary, const std::filesystem::path& logDir,
                                     const std::vector<std::string>& extraArgs)
    : process_(
          "server",
          [&] {
            // Port 0 lets the system choose a free port, so servers of parallel tests do not
            // collide.
            std::vector<std::string> args{binary, "--port", "0", "--host", "127.0.0.1"};
            args.insert(args.end(), extraArgs.begin(), extraArgs.end());
            return args;
          }(),
          {}, logDir) {
  // The newline in the pattern keeps a half-written number from matching, such as "port 41" when
  // 41873 is being written.
  if (auto found = process_.WaitForOutput(std::regex(R"(listening on port (\d+)\n)"), std::chrono::seconds(30)))
    port_ = std::stoi((*found)[1]);
}

}  // namespace testing_support
