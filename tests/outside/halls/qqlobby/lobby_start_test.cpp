// What the lobby program refuses to start with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/qq_lobby_process.h"
#include "kit/temp_world.h"

namespace qqlobby_test {
namespace {

TEST(QqLobbyStartTest, ACommandLineOrScriptItCannotUseEndsTheProgramAtOnce) {
  kit::TempWorld world;
  // A valid script, so the cases about options fail only on the option.
  const std::string good = world.WriteFile("good.json", R"({"rules":[]})");
  auto scriptFile = [&](const std::string& name, const std::string& text) { return world.WriteFile(name, text); };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
  };
  // Command-line faults must exit with 2, while a script that cannot be read or used must exit
  // with 1. Each script breaks one rule: a refusal after a message trigger or after a send, any
  // step after a close, a close code 1005, two actions in one step, or text on a connect rule.
  const Case cases[] = {
      {"no script", {"--port", "0"}, 2},
      {"an unknown option", {"--script", good, "--listen", "127.0.0.1:0"}, 2},
      {"a port past 65535", {"--script", good, "--port", "65536"}, 2},
      {"a message limit of 0", {"--script", good, "--max-message", "0"}, 2},
      {"a missing script", {"--script", world.Path("missing.json")}, 1},
      {"no JSON", {"--script", scriptFile("a.json", "rules")}, 1},
      {"an unknown member", {"--script", scriptFile("b.json", R"({"rules":[],"routes":[]})")}, 1},
      {"an unknown trigger", {"--script", scriptFile("c.json", R"({"rules":[{"on":"close"}]})")}, 1},
      {"a refusal after a message",
       {"--script", scriptFile("d.json", R"({"rules":[{"on":"message","steps":[{"refuse":403}]}]})")},
       1},
      {"a refusal after a send",
       {"--script", scriptFile("e.json", R"({"rules":[{"on":"connect","steps":[{"send":"a"},{"refuse":403}]}]})")},
       1},
      {"a step after a close",
       {"--script", scriptFile("f.json", R"({"rules":[{"on":"message","steps":[{"close":1000},{"send":"a"}]}]})")},
       1},
      {"a close code no server sends",
       {"--script", scriptFile("g.json", R"({"rules":[{"on":"message","steps":[{"close":1005}]}]})")},
       1},
      {"two actions in a step",
       {"--script", scriptFile("h.json", R"({"rules":[{"on":"message","steps":[{"send":"a","drop":true}]}]})")},
       1},
      {"text on a connect rule", {"--script", scriptFile("i.json", R"({"rules":[{"on":"connect","text":"a"}]})")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the case's own arguments are passed, with no port or script added, so each process sees
    // exactly what the case lists.
    kit::ChildProcess lobby = kit::ChildProcess::Start(kit::QqLobbyProcess::ProgramPath(), c.args);
    EXPECT_EQ(lobby.Wait(), c.exitCode);
  }
}

}  // namespace
}  // namespace qqlobby_test
