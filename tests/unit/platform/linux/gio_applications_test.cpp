#include "platform/applications.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace brumeta {
namespace {

namespace fs = std::filesystem;

void write_entry(const fs::path& dir, const std::string& id, const std::string& body) {
    fs::create_directories(dir);
    std::ofstream(dir / (id + ".desktop")) << "[Desktop Entry]\nType=Application\nExec=true\n" << body;
}

// GIO reads the data directories once per process, so the one test sets the whole scene up
// before the first call.
TEST(GioApplicationsTest, ListsWhatTheDesktopShowsWithLocalisedNamesAndUserEntriesFirst) {
    test::TempDir tmp;
    const auto home = tmp.path() / "home" / "applications";
    const auto system = tmp.path() / "system" / "applications";

    write_entry(system, "org.example.Calculator", "Name=Calculator\nName[it]=Calcolatrice\n");
    write_entry(system, "nodisplay", "Name=Hidden helper\nNoDisplay=true\n");
    write_entry(system, "hidden", "Name=Removed\nHidden=true\n");
    write_entry(system, "kde-only", "Name=KDE tool\nOnlyShowIn=KDE;\n");
    write_entry(system, "not-here", "Name=Not on XFCE\nNotShowIn=XFCE;\n");
    write_entry(system, "tryexec", "Name=Missing program\nTryExec=/nonexistent/brumeta-program\n");
    write_entry(system, "shadowed", "Name=System editor\n");
    write_entry(home, "shadowed", "Name=User editor\n");
    write_entry(system, "twin-b", "Name=Twin\n");
    write_entry(home, "twin-a", "Name=Twin\n");
    write_entry(system, "link", "Type=Link\nName=A link\nURL=https://example.org\n");

    ::setenv("XDG_DATA_HOME", (tmp.path() / "home").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (tmp.path() / "system").c_str(), 1);
    ::setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    ::setenv("LANGUAGE", "it", 1);
    ::setenv("LC_ALL", "it_IT.UTF-8", 1);

    std::multimap<std::string, std::string> by_name;
    std::vector<std::string> twin_paths;
    for (const auto& app : platform::applications::installed()) {
        by_name.emplace(app.name, app.path);
        if (app.name == "Twin") {
            twin_paths.push_back(app.path);
        }
    }
    std::vector<std::string> names;
    for (const auto& [name, path] : by_name) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Calcolatrice", "Twin", "Twin", "User editor"}));
    EXPECT_EQ(by_name.find("Calcolatrice")->second, (system / "org.example.Calculator.desktop").string());
    EXPECT_EQ(by_name.find("User editor")->second, (home / "shadowed.desktop").string());
    EXPECT_EQ(twin_paths, (std::vector<std::string>{(home / "twin-a.desktop").string(),
                                                    (system / "twin-b.desktop").string()}))
        << "the user's data directory comes first";
}

} // namespace
} // namespace brumeta
