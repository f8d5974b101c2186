#include "platform/paths.hpp"

#include <cstdlib>

#include <gtest/gtest.h>

#include "db/data_dir.hpp"
#include "scoped_env.hpp"

namespace brumeta {
namespace {

using test_common::ScopedEnv;

TEST(LinuxPathsTest, TheDataDirectoryFollowsTheXdgConfigHomeElseHomeDotConfig) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> data_dir;
    };
    const Case cases[] = {
        {"/tmp/xdg", "/home/u", "/tmp/xdg/com.mirapo.brumeta"},
        {nullptr, "/home/u", "/home/u/.config/com.mirapo.brumeta"},
        {"", "/home/u", "/home/u/.config/com.mirapo.brumeta"},
        {"relative/xdg", "/home/u", "/home/u/.config/com.mirapo.brumeta"},
        {"/tmp/xdg", nullptr, "/tmp/xdg/com.mirapo.brumeta"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
        {nullptr, "home/u", std::nullopt},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        auto dir = db::app_data_dir();
        const auto where = std::string("XDG_CONFIG_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                           " HOME=" + (c.home ? c.home : "(unset)");
        if (c.data_dir) {
            ASSERT_TRUE(dir) << where << ": " << dir.error();
            EXPECT_EQ(dir->string(), *c.data_dir) << where;
        } else {
            EXPECT_FALSE(dir) << where << " gave " << dir->string();
        }
    }
}

} // namespace
} // namespace brumeta
