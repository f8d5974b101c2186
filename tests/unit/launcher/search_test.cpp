#include "launcher/search.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "launcher/apps.hpp"
#include "launcher/files.hpp"
#include "platform/fake/controls.hpp"
#include "scoped_env.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fs = std::filesystem;
namespace fake = platform::fake;
using test::Json;

void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// The core with a generated home folder and a given set of installed applications.
class LauncherSearchTest : public test::AppTest {
  protected:
    void SetUp() override {
        home_env_.emplace("HOME", home_.path().string());
        test::AppTest::SetUp();
    }
    void TearDown() override {
        test::AppTest::TearDown();
        home_env_.reset();
    }
    [[nodiscard]] const fs::path& home() const { return home_.path(); }

    Json search(const std::string& query) { return call("launcher_search", {{"query", query}}); }
    // Switching the launcher on walks the home folder in the background: wait for its index.
    void enable_launcher() {
        enable("launcher");
        ASSERT_TRUE(launcher::files::wait_for_index(std::chrono::seconds(30)));
    }

    std::vector<std::string> names(const Json& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) {
            out.push_back(r["kind"].get<std::string>() + ":" + r["name"].get<std::string>());
        }
        return out;
    }

  private:
    test::TempDir home_;
    std::optional<test_common::ScopedEnv> home_env_;
};

TEST_F(LauncherSearchTest, ExpressionsAndConversionsAnswerOneRowAndHideNameMatches) {
    touch(home() / "2024.txt");
    touch(home() / "10 km in m.txt");
    call("launcher_reindex");
    EXPECT_EQ(search("   "), Json::array());
    EXPECT_EQ(search(" 2*21 ").dump(), R"([{"kind":"calculator","expression":"2*21","result":42}])");
    EXPECT_EQ(search("2^0.5").dump(),
              R"([{"kind":"calculator","expression":"2^0.5","result":1.4142135623730951}])");
    EXPECT_EQ(search("2024").dump(), R"([{"kind":"calculator","expression":"2024","result":2024}])");
    EXPECT_EQ(search("10 km in m").dump(),
              R"([{"kind":"conversion","expression":"10 km in m","result":"10000.0000 m"}])");
    EXPECT_EQ(search("100 usd to eur")[0]["result"], "92.0000 EUR");
}

TEST_F(LauncherSearchTest, NamesFindAppsFirstThenFilesEightEachInIndexOrder) {
    std::vector<platform::applications::Application> installed;
    for (int i = 20; i > 0; --i) {
        installed.push_back(
            {"Safari " + std::to_string(100 + i), "/apps/safari" + std::to_string(i) + ".desktop"});
    }
    installed.push_back({"Terminal", "/apps/terminal.desktop"});
    fake::applications::set_installed(installed);
    for (int i = 0; i < 10; ++i) {
        touch(home() / ("safari-notes-" + std::to_string(i) + ".md"));
    }
    touch(home() / "docs" / "SAFARI.pdf");
    fs::create_directories(home() / "Safari bookmarks");
    call("launcher_reindex");

    const auto rows = search("sAfArI");
    ASSERT_EQ(rows.size(), 16u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rows[i]["kind"], "app");
        EXPECT_EQ(rows[i]["name"], "Safari " + std::to_string(101 + i)) << "sorted by name";
        EXPECT_FALSE(rows[i].contains("is_dir"));
    }
    for (int i = 8; i < 16; ++i) {
        EXPECT_EQ(rows[i]["kind"], "file");
        EXPECT_EQ(std::string(rows[i].begin().key()), "kind");
    }
    const auto dir = search("bookmarks");
    ASSERT_EQ(dir.size(), 1u);
    EXPECT_EQ(dir[0].dump(), Json({{"kind", "file"},
                                   {"name", "Safari bookmarks"},
                                   {"path", (home() / "Safari bookmarks").string()},
                                   {"is_dir", true}})
                                 .dump());
    EXPECT_EQ(names(search("1/0")), std::vector<std::string>{}) << "not an expression: searched as a name";
    EXPECT_EQ(names(search("term")), std::vector<std::string>{"app:Terminal"});
}

TEST_F(LauncherSearchTest, AppIndexIsSortedByBytesAndTheFirstOfEqualNamesWins) {
    fake::applications::set_installed({
        {"calculator", "/usr/share/applications/calc.desktop"},
        {"Zoom", "/a/zoom.desktop"},
        {"Éditeur", "/a/editeur.desktop"},
        {"Calculator", "/home/u/.local/share/applications/calc.desktop"},
        {"Calculator", "/usr/share/applications/gnome-calc.desktop"},
    });
    call("launcher_reindex");
    const auto rows = search("");
    EXPECT_EQ(rows, Json::array()) << "a blank query is no search";
    const auto calc = search("CALC");
    ASSERT_EQ(calc.size(), 2u);
    EXPECT_EQ(calc[0]["name"], "Calculator");
    EXPECT_EQ(calc[0]["path"], "/home/u/.local/share/applications/calc.desktop");
    EXPECT_EQ(calc[1]["name"], "calculator");
    EXPECT_EQ(names(search("lator")), (std::vector<std::string>{"app:Calculator", "app:calculator"}));
    EXPECT_EQ(names(search("éDIT")), std::vector<std::string>{"app:Éditeur"});

    const auto all =
        launcher::apps::ordered({{"b", "1"}, {"Zoom", "2"}, {"calculator", "3"}, {"É", "4"}, {"b", "5"}});
    std::vector<std::string> order;
    for (const auto& e : all) {
        order.push_back(e.name + "@" + e.path);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Zoom@2", "b@1", "calculator@3", "É@4"}));
}

TEST_F(LauncherSearchTest, BetterMatchesAndEntriesOpenedMoreGoFirst) {
    test::TempDir apps;
    const auto app = [&](const std::string& name, const std::string& file) {
        touch(apps.path() / file);
        return platform::applications::Application{name, (apps.path() / file).string()};
    };
    fake::applications::set_installed({app("Profilo utente", "profilo.desktop"),
                                       app("GNOME Files", "files.desktop"), app("Firefox", "firefox.desktop"),
                                       app("Fi", "fi.desktop"), app("Città Aperta", "citta.desktop"),
                                       app("Wi-Fi", "wifi.desktop")});
    touch(home() / "Città.txt");
    touch(home() / "fattura fissa.pdf");
    touch(home() / "fi.txt");
    call("launcher_reindex");
    EXPECT_EQ(names(search("fi")),
              (std::vector<std::string>{"app:Fi", "app:Firefox", "app:GNOME Files", "app:Wi-Fi",
                                        "app:Profilo utente", "file:fi.txt", "file:fattura fissa.pdf"}));
    EXPECT_EQ(names(search("CITTA")), (std::vector<std::string>{"app:Città Aperta", "file:Città.txt"}))
        << "case and accents are ignored";
    EXPECT_EQ(names(search("cittÀ")), (std::vector<std::string>{"app:Città Aperta", "file:Città.txt"}));

    // Opening from the launcher lifts an entry within its kind of match, and a rebuild keeps it.
    for (int i = 0; i < 2; ++i) {
        call("launcher_open", {{"path", (apps.path() / "wifi.desktop").string()}});
    }
    call("launcher_open", {{"path", (apps.path() / "files.desktop").string()}});
    call("launcher_open", {{"path", (home() / "fattura fissa.pdf").string()}});
    const std::vector<std::string> ranked{
        "app:Fi",      "app:Firefox",           "app:Wi-Fi", "app:GNOME Files", "app:Profilo utente",
        "file:fi.txt", "file:fattura fissa.pdf"};
    EXPECT_EQ(names(search("fi")), ranked);
    call("launcher_reindex");
    EXPECT_EQ(names(search("fi")), ranked);
    EXPECT_EQ(names(search("fattura")), std::vector<std::string>{"file:fattura fissa.pdf"});

    // Turning ranking by use off forgets the uses and records no more.
    EXPECT_EQ(call("launcher_get_rank_by_use"), Json(true));
    EXPECT_EQ(call("launcher_set_rank_by_use", {{"value", false}}), Json(nullptr));
    EXPECT_EQ(call("launcher_get_rank_by_use"), Json(false));
    call("launcher_open", {{"path", (apps.path() / "wifi.desktop").string()}});
    EXPECT_EQ(names(search("fi"))[2], "app:GNOME Files");
    EXPECT_EQ(call("launcher_set_rank_by_use", {{"value", true}}), Json(nullptr));
    call("launcher_reindex");
    EXPECT_EQ(names(search("fi"))[2], "app:GNOME Files") << "nothing was kept while it was off";
    EXPECT_FALSE(invoke("launcher_set_rank_by_use", {{"value", "no"}}).has_value());
}

TEST_F(LauncherSearchTest, NothingIsFoundBeforeTheFirstRebuildAndEnablingRebuilds) {
    fake::applications::set_installed({{"Terminal", "/apps/terminal.desktop"}});
    touch(home() / "notes.txt");
    EXPECT_EQ(search("term"), Json::array());
    EXPECT_EQ(search("notes"), Json::array());
    ASSERT_NO_FATAL_FAILURE(enable_launcher());
    EXPECT_EQ(names(search("term")), std::vector<std::string>{"app:Terminal"});
    EXPECT_EQ(names(search("notes")), std::vector<std::string>{"file:notes.txt"});

    touch(home() / "later.txt");
    enable("launcher", false);
    EXPECT_EQ(search("later"), Json::array()) << "disabling rebuilds nothing";
    EXPECT_EQ(names(search("notes")), std::vector<std::string>{"file:notes.txt"}) << "and keeps the index";
    enable("shelf");
    EXPECT_EQ(search("later"), Json::array());
    ASSERT_NO_FATAL_FAILURE(enable_launcher());
    EXPECT_EQ(names(search("later")), std::vector<std::string>{"file:later.txt"});
}

TEST_F(LauncherSearchTest, AWalkTakesTheHomeFolderOfItsRequestAndTheNewestRequestFillsTheIndex) {
    const auto first = home() / "prima";
    const auto second = home() / "seconda";
    touch(first / "uno-prima.txt");
    touch(second / "uno-seconda.txt");
    const auto walk_in = [](const fs::path& folder) {
        test_common::ScopedEnv home_now("HOME", folder.string());
        launcher::files::reindex_in_background();
    }; // HOME is back to the test's own folder at once, which holds both files
    const auto found = [&] {
        EXPECT_TRUE(launcher::files::wait_for_index(std::chrono::seconds(30)));
        return names(search("uno"));
    };
    const std::vector<std::string> only_first{"file:uno-prima.txt"};
    const std::vector<std::string> only_second{"file:uno-seconda.txt"};

    walk_in(first);
    EXPECT_EQ(found(), only_first);
    // Whichever walk ends first, the one asked for last is the index.
    walk_in(second);
    walk_in(first);
    EXPECT_EQ(found(), only_first);
    walk_in(first);
    walk_in(second);
    EXPECT_EQ(found(), only_second);
    // A rebuild asked for by the views supersedes a walk still running.
    walk_in(first);
    {
        test_common::ScopedEnv home_now("HOME", second.string());
        call("launcher_reindex");
    }
    EXPECT_EQ(found(), only_second);
}

TEST_F(LauncherSearchTest, AMissingHomeKeepsTheFileIndex) {
    touch(home() / "notes.txt");
    call("launcher_reindex");
    ::unsetenv("HOME");
    EXPECT_EQ(call("launcher_reindex"), Json(nullptr));
    EXPECT_EQ(names(search("notes")), std::vector<std::string>{"file:notes.txt"});
}

TEST_F(LauncherSearchTest, OpenGoesToTheWorkspaceAndAMissingPathIsAnError) {
    touch(home() / "report.pdf");
    const auto path = (home() / "report.pdf").string();
    EXPECT_EQ(call("launcher_open", {{"path", path}}), Json(nullptr));
    EXPECT_EQ(fake::workspace::opened_addresses(), std::vector<std::string>{"open:" + path});

    const auto missing = (home() / "gone.pdf").string();
    EXPECT_EQ(invoke("launcher_open", {{"path", missing}}), std::unexpected("file inesistente: " + missing));
    EXPECT_EQ(invoke("launcher_open", {{"path", ""}}), std::unexpected(std::string("file inesistente: ")));
    fake::workspace::fail_open("nessun gestore");
    EXPECT_EQ(invoke("launcher_open", {{"path", path}}), std::unexpected(std::string("nessun gestore")));
    EXPECT_EQ(fake::workspace::opened_addresses().size(), 1u);
    EXPECT_FALSE(invoke("launcher_open", Json::object()).has_value());
    EXPECT_FALSE(invoke("launcher_search", {{"query", 5}}).has_value());
}

TEST_F(LauncherSearchTest, HostileQueriesAnswerAnArray) {
    touch(home() / "notes.txt");
    call("launcher_reindex");
    const std::string cases[] = {
        std::string(100000, '('),
        std::string(100000, '(') + "1",
        std::string(100 * 1024, 'a'),
        std::string("\x01\x02\x1b[0m\x7f"),
        "\xef\xbf\xbd \xed\xa0\x80",
        std::string(50000, '-') + "1 km in m",
        " in  to  in ",
    };
    for (const auto& q : cases) {
        const auto rows = search(q);
        EXPECT_TRUE(rows.is_array()) << q.substr(0, 20);
    }
}

} // namespace
} // namespace brumeta
