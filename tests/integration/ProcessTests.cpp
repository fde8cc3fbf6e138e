// The standalone server binary with clients in processes of their own, as friends meet on a LAN.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "net/NetHarness.h"

// Starts the standalone server as a child process, reads from its output which port it got, then
// runs this same test binary twice more, once as host and once as guest. The parent only launches,
// waits and checks exit statuses; the children learn their role and port from environment
// variables. The two roles keep in step through properties alone: the guest sets "ready", the host
// answers with "done", and the guest then leaves. The waits have time limits, so a stuck child
// fails the test and does not hang it.
extern char** environ;

namespace {

using nettest::Pump;
using nettest::TestClient;

// Starts args[0], which must be a path because posix_spawn does not search PATH, with this
// process's environment plus `extraEnv`. Returns the child's pid, or -1 on failure. If `stdoutFd`
// is given it receives the read end of a pipe on the child's output, which the caller must close.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int* stdoutFd) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) envStrings.emplace_back(*e);
  envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  // Pointers are taken only after `envStrings` is complete; adding a string later could move the
  // others and leave them dangling.
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  if (stdoutFd != nullptr) {
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  }
  pid_t pid = -1;
  // posix_spawn returns its error number directly, so anything but zero is a failure.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutFd != nullptr) {
    // The parent gives up its copy of the write end, as the reader would otherwise never see end
    // of file after the child exits.
    close(pipeFds[1]);
    *stdoutFd = pipeFds[0];
  }
  return pid;
}

// Reads the server's "listening on port N" line, waiting at most a few seconds.
int ReadPort(int fd) {
  // Collects everything read so far, because the line may arrive split over several reads.
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Waits in slices of 100 ms, so the deadline is checked again even if the server prints
    // nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // End of file or an error: no port can follow, so the result is 0, as it is on time-out.
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    const auto at = text.find("listening on port ");
    const auto end = text.find('\n', at);
    // The newline must be there too, or a number cut in half could be taken for the port: "4123"
    // of "41234". The 18 is the length of "listening on port ".
    if (at != std::string::npos && end != std::string::npos) return std::atoi(text.c_str() + at + 18);
  }
  return 0;
}

// Waits for a child at most `seconds`; kills it past that. Returns its exit status, or -1.
int Wait(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    // A child ended by a signal gives -1 as well, so a crash cannot pass for exit status 0.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  // Collects the killed child, which would otherwise remain as a zombie.
  waitpid(pid, &status, 0);
  return -1;
}

TEST(SeparateProcesses, ClientsInTheirOwnProcessesMeetOnTheStandaloneServer) {
  int serverOut = -1;
  // Port 0 lets the system pick a free port, so runs side by side do not collide; the real number
  // comes from the server's output.
  const pid_t server = Spawn({BB_ROOMSERVER_PATH, "--port", "0", "--host", "127.0.0.1", "--peer-timeout", "2"}, {},
                             &serverOut);
  ASSERT_GT(server, 0);
  const int port = ReadPort(serverOut);
  ASSERT_GT(port, 0);
  const std::string self = "/proc/self/exe";
  char path[4096] = {};
  // readlink adds no terminator; the zeroed buffer and the byte held back make sure there is one.
  ASSERT_GT(readlink(self.c_str(), path, sizeof path - 1), 0);
  const std::string portEnv = "BB_NET_TEST_PORT=" + std::to_string(port);
  // The filter keeps the child to the role test. Without it the child would run this test as well
  // and start children of its own.
  const pid_t host = Spawn({path, "--gtest_filter=ClientProcess.PlaysItsRole"}, {portEnv, "BB_NET_TEST_ROLE=host"}, nullptr);
  const pid_t guest = Spawn({path, "--gtest_filter=ClientProcess.PlaysItsRole"}, {portEnv, "BB_NET_TEST_ROLE=guest"}, nullptr);
  ASSERT_GT(host, 0);
  ASSERT_GT(guest, 0);
  // EXPECT and not ASSERT, so that the guest and the server are still waited for when the host
  // fails.
  EXPECT_EQ(Wait(host, 30), 0);
  EXPECT_EQ(Wait(guest, 30), 0);
  kill(server, SIGTERM);
  EXPECT_EQ(Wait(server, 10), 0);
  close(serverOut);
}

// The two halves of the test above; skipped when run on their own.
TEST(ClientProcess, PlaysItsRole) {
  const char* role = std::getenv("BB_NET_TEST_ROLE");
  const char* port = std::getenv("BB_NET_TEST_PORT");
  if (role == nullptr || port == nullptr) GTEST_SKIP() << "started by SeparateProcesses only";
  const bool isHost = std::string(role) == "host";
  TestClient me(static_cast<std::uint16_t>(std::atoi(port)), role);
  ASSERT_TRUE(nettest::ConnectAll({&me}));
  if (isHost) {
    net::RoomOptions options;
    options.customProperties = {{"map", std::string("Canyon")}};
    ASSERT_TRUE(me.client.CreateRoom("procs", options));
    ASSERT_TRUE(Pump({&me}, [&] { return me.client.InRoom(); }));
    // The guest is actor 2, since the host made the room. The lookup gives null until it has
    // joined, and the property can come later still.
    ASSERT_TRUE(Pump({&me}, [&] {
      const auto* guest = me.client.PlayerByActor(2);
      return guest != nullptr && net::Find<bool>(guest->customProperties, "ready") != nullptr;
    }, 20.0));
    ASSERT_TRUE(me.client.SetRoomProperties({{"done", true}}));
    ASSERT_TRUE(Pump({&me}, [&] { return me.client.PlayerCount() == 1; }, 20.0)) << "the guest leaves when done";
  } else {
    // The host may not have made the room yet: ask again every tenth of a second.
    auto nextTry = std::chrono::steady_clock::now();
    ASSERT_TRUE(Pump({&me}, [&] {
      // Asks only when no join is under way; a refused join brings the client back to this state
      // and allows the next try.
      if (me.client.State() == net::ClientState::ConnectedToMaster && std::chrono::steady_clock::now() >= nextTry) {
        me.client.JoinRoom("procs");
        nextTry = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
      }
      return me.client.InRoom();
    }, 20.0));
    EXPECT_EQ(*net::Find<std::string>(me.client.RoomProperties(), "map"), "Canyon");
    EXPECT_EQ(me.client.LocalActor(), 2);
    ASSERT_TRUE(me.client.SetPlayerProperties(me.client.LocalActor(), {{"ready", true}}));
    ASSERT_TRUE(Pump({&me}, [&] { return net::Find<bool>(me.client.RoomProperties(), "done") != nullptr; }, 20.0));
    ASSERT_TRUE(me.client.LeaveRoom());
    // Waits until the leave is confirmed, so the process does not exit with the request still on
    // its way.
    ASSERT_TRUE(Pump({&me}, [&] { return me.recorder.Saw("left"); }));
  }
}

}  // namespace
