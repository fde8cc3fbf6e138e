#pragma once
// A program started by a test in a process of its own: its output and error output go to files in a folder
// the caller names, so a chatty child never blocks on a full pipe and a failed test can show both. The
// destructor kills a child still running (SIGKILL) and reaps it; a child also gets SIGKILL when the test
// process dies first (a test killed at its timeout leaves nothing running).
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace testing_support {

// What a shell command printed on its standard output, and its exit code (-1 when it did not exit by itself
// or could not be started). The command carries its own redirections ("2>&1" to keep the log).
struct CommandResult {
  int exitCode = -1;
  std::string output;
};
CommandResult RunCommand(const std::string& command);

class ChildProcess {
 public:
  // A match: the whole text matched, then each group.
  using Groups = std::vector<std::string>;

  // Starts `args[0]` with the rest as its arguments and the test's environment plus `extraEnv`
  // ("NAME=value" entries, replacing inherited ones of the same name). Output goes to `logDir`/`name`.out
  // and `name`.err. Started() is false when the process could not be made; a program that cannot be run
  // ends at once with exit code 127.
  ChildProcess(const std::string& name, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               const std::filesystem::path& logDir);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  const std::string& Name() const { return name_; }

  // Everything the child has written so far.
  std::string Output() const;
  std::string Errors() const;

  // Waits, at most `timeout`, until the output (or the error output) holds a match of `pattern`, and returns
  // the first match; std::nullopt past the timeout or once the child has ended without one.
  std::optional<Groups> WaitForOutput(const std::regex& pattern, std::chrono::duration<double> timeout);
  std::optional<Groups> WaitForErrors(const std::regex& pattern, std::chrono::duration<double> timeout);

  // Waits, at most `timeout`, for the child to end. Its exit code; 128 + the signal when a signal ended it;
  // std::nullopt while it still runs.
  std::optional<int> Wait(std::chrono::duration<double> timeout);
  bool Running();
  void Signal(int signal);

  // The last `lines` lines of both outputs, for a failure message.
  std::string Tail(std::size_t lines = 30) const;

 private:
  std::optional<Groups> WaitFor(const std::filesystem::path& file, const std::regex& pattern,
                                std::chrono::duration<double> timeout);

  std::string name_;
  std::filesystem::path outPath_;
  std::filesystem::path errPath_;
  pid_t pid_ = -1;
  std::optional<int> exit_;
};

// A room server of the build (the path its test target compiles in) on a free port of 127.0.0.1.
// Port() is 0 when it did not say which port it listens on.
class RoomServerProcess {
 public:
  RoomServerProcess(const std::string& binary, const std::filesystem::path& logDir,
                    const std::vector<std::string>& extraArgs = {});
  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  ChildProcess& process() { return process_; }

 private:
  ChildProcess process_;
  int port_ = 0;
};

}  // namespace testing_support
