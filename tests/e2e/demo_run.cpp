/*
 * Supplies the Epic channel's setup to the shared channel run: operator 3747, with the Epic
 * catalog item and artifact ids in init.dat.
 */
#include "demo_run.h"

namespace e2e {
namespace {

kit::ChannelRunSetup EpicSetup(nlohmann::json gameScript, bool windowVisible) {
  kit::ChannelRunSetup setup;
  setup.opId = "3747";
  setup.initFields = {{"epic_catalog_item_id", "0123456789abcdef0123456789abcdef"},
                      {"epic_artifact_id", "fedcba9876543210fedcba9876543210"}};
  setup.gameScript = std::move(gameScript);
  setup.windowVisible = windowVisible;
  return setup;
}

}  // namespace

// The script is moved through to the setup, not copied.
DemoRun::DemoRun(nlohmann::json gameScript, bool windowVisible)
    : kit::ChannelRun(EpicSetup(std::move(gameScript), windowVisible)) {}

}  // namespace e2e
