/*
 * Turns a web callback and a child process's exit into tasks. Both complete a TaskCompletionSource
 * from a callback while the coroutine awaits its task; the process path polls first and needs a
 * thread only if the child still runs.
 */
#include "engine/tasks/AwaitExtensions.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "engine/core/ExecuteInMainThread.h"

extern char** environ;

namespace engine {
namespace {

// An exit with 3 gives 3; a kill by signal 9 gives 128 + 9 = 137.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

Task<WebResponse> SendWebRequestAndEnsureSuccess(WebRequest request, WebClient* client) {
  // The callback's copy shares its state with this one, so a response that arrives before the
  // co_await is kept.
  TaskCompletionSource<WebResponse> done;
  (client ? *client : WebClient::Shared()).Send(std::move(request), [done](const WebResponse& response) mutable {
    done.SetResult(response);
  });
  Task<WebResponse> waiting = done.task();
  WebResponse response = co_await std::move(waiting);
  // An answer that could not be decoded is no more usable than none.
  if (response.result != WebResult::Success) throw HttpRequestError(response.error, response);
  if (response.body.empty()) throw HttpRequestError("Empty response", response);
  co_return response;
}

pid_t RunProcess(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::invalid_argument("RunProcess needs a program");
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "Cannot start " + argv[0]);
  return pid;
}

Task<int> AwaitProcessExit(pid_t pid) {
  int status = 0;
  // 0 here means the child still runs; `pid` means it has exited and been reaped.
  pid_t reaped = waitpid(pid, &status, WNOHANG);
  if (reaped < 0) throw std::system_error(errno, std::generic_category(), "Cannot wait for process");
  if (reaped == pid) co_return ExitCodeOf(status);

  TaskCompletionSource<int> done;
  // Detached: a process may outlive the game, and its waiter must not hold up the exit.
  std::thread([pid, done]() mutable {
    int waitStatus = 0;
    pid_t ended;
    do {
      ended = waitpid(pid, &waitStatus, 0);
    } while (ended < 0 && errno == EINTR);
    // errno belongs to this thread, so it is copied before the work moves to the frame thread.
    int error = ended < 0 ? errno : 0;
    // Completing the source resumes the awaiting task on the spot, so it must happen on the frame
    // thread.
    ExecuteInMainThread::Post([done, error, code = ExitCodeOf(waitStatus)]() mutable {
      if (error != 0) {
        done.SetException(std::make_exception_ptr(
            std::system_error(error, std::generic_category(), "Cannot wait for process")));
      } else {
        done.SetResult(code);
      }
    });
  }).detach();
  Task<int> waiting = done.task();
  int code = co_await std::move(waiting);
  co_return code;
}

}  // namespace engine
