// How the program ends when it cannot start: 2 for a command line it does not take, 1 for files it
// cannot use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"

namespace {

TEST(ServicesCommandLine, ProgramsThatCannotStartSayWhyInTheirExitCode) {
  kit::TempWorld world;
  const std::string script = world.WriteFile("script.json", R"({"routes": []})");
  const std::string broken = world.WriteFile("broken.json", R"({"routes": [{}]})");
  const std::string pem = world.WriteFile("not.pem", "not a certificate");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
  };
  // Exit code 2 covers arguments that are wrong in themselves: a missing value, an unknown option,
  // --cert without --key, an address with no port, or port 65536, past the 16-bit range. Exit code
  // 1 covers arguments that parse but name a file that is missing or unusable. not.pem is given as
  // both certificate and key, so it parses and only fails when loaded.
  const std::vector<Case> cases = {
      {"no script", {}, 2},
      {"an option without its value", {"--script"}, 2},
      {"an unknown option", {"--script", script, "--verbose", "1"}, 2},
      {"a certificate without its key", {"--script", script, "--cert", pem}, 2},
      {"a listening address without a port", {"--script", script, "--listen", "127.0.0.1"}, 2},
      {"a port past 65535", {"--script", script, "--listen", "127.0.0.1:65536"}, 2},
      {"a script that is not there", {"--script", world.Path("missing.json")}, 1},
      {"a script that cannot be used", {"--script", broken}, 1},
      {"a certificate that is not one", {"--script", script, "--cert", pem, "--key", pem}, 1},
      {"a log in a folder that is not there", {"--script", script, "--log", world.Path("none") + "/x/log"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The program is started as a bare child process because a program that fails at start never
    // opens the port a ServicesProcess would wait for.
    kit::ChildProcess program = kit::ChildProcess::Start(kit::ServicesProcess::ProgramPath(), c.args);
    EXPECT_EQ(program.Wait(), c.exitCode);
  }
}

TEST(ServicesCommandLine, TheKitReportsAProgramThatEndedInsteadOfWaitingForItsPort) {
  kit::TempWorld world;
  // The ServicesProcess constructor throws std::runtime_error when the program exits before it
  // listens, rather than waiting for a port that never opens.
  EXPECT_THROW(kit::ServicesProcess(world.root(), "not a script"), std::runtime_error);
}

}  // namespace
