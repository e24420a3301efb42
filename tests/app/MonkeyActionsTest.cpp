// The monkey's actions, one at a time, on the real stage.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "app/GameHost.hpp"
#include "app/Monkey.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

TEST(MonkeyActions, AnActionNotInTheTableIsRefused) {
    testsupport::TempDir dir;
    app::GameHost host(testsupport::stageConfig(dir.path()));
    ASSERT_FALSE(host.start());
    std::ostringstream out, err;
    app::Monkey monkey(host, 1, out, err);
    EXPECT_THROW(monkey.act("juggle"), std::invalid_argument);
}

}  // namespace
