#include "modules/registry.hpp"

#include <set>

#include <gtest/gtest.h>

#include "hotkeys/hotkey_spec.hpp"
#include "modules/module.hpp"
#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

namespace fake = platform::fake;
using test::exec_sql;
using test::Json;
using test::query_text;

// Every module of the table in registry order, as views and the tray must see them.
Json all_off_but(const std::vector<std::string>& on) {
    auto out = Json::array();
    for (const modules::Module* module : modules::table()) {
        const std::string id(module->id);
        out.push_back({{"id", id}, {"enabled", std::ranges::find(on, id) != on.end()}});
    }
    return out;
}

std::vector<fake::shell::EmittedEvent> changed_events() {
    std::vector<fake::shell::EmittedEvent> out;
    for (auto& e : fake::shell::events()) {
        if (e.event == "modules://changed") {
            out.push_back(e);
        }
    }
    return out;
}

class ModuleFlagTest : public test::DatabaseTest {};

TEST_F(ModuleFlagTest, AStoredFlagIsOnForAnyNonZeroIntegerAndOffOtherwise) {
    struct Case {
        const char* stored;
        bool on;
    };
    const Case cases[] = {
        {"1", true},      {"2", true},      {"-1", true},  {"9223372036854775807", true},
        {"0", false},     {"'yes'", false}, {"''", false}, {"1.5", false},
        {"X'01'", false}, {"'1'", true}, // the column's integer affinity stores it as the integer 1
    };
    for (const auto& c : cases) {
        exec_sql(std::string("DELETE FROM module_state; INSERT INTO module_state (module_id, enabled) VALUES "
                             "('launcher', ") +
                 c.stored + ")");
        auto list = modules::list();
        ASSERT_EQ(list.size(), modules::table().size());
        EXPECT_EQ(list[1], (modules::ModuleInfo{"launcher", c.on})) << c.stored;
        EXPECT_EQ(modules::to_json(list),
                  all_off_but(c.on ? std::vector<std::string>{"launcher"} : std::vector<std::string>{}))
            << c.stored;
    }
}

TEST_F(ModuleFlagTest, RowsOfOtherIdsAreNeverRead) {
    exec_sql(
        "INSERT INTO module_state (module_id, enabled) VALUES ('Shelf', 1), ('shelf ', 1), ('modulo', 1)");
    EXPECT_EQ(modules::to_json(modules::list()), all_off_but({}));
}

TEST_F(ModuleFlagTest, AnUnreadableTableListsEveryModuleAsOff) {
    exec_sql("INSERT INTO module_state (module_id, enabled) VALUES ('shelf', 1)");
    exec_sql("ALTER TABLE module_state RENAME TO old_module_state");
    EXPECT_EQ(modules::to_json(modules::list()), all_off_but({}));
}

class ModuleRegistryTest : public test::AppTest {};

TEST_F(ModuleRegistryTest, ANewDatabaseListsEveryModuleOffInRegistryOrder) {
    EXPECT_EQ(call("list_modules"), all_off_but({}));
    EXPECT_EQ(call("list_modules")[0]["id"], "window_manager") << "the window manager leads the list";
}

TEST_F(ModuleRegistryTest, EveryRowIsWholeForWhatReadsIt) {
    std::set<std::string_view> ids;
    std::set<std::string> labels{"settings"};
    for (const modules::Module* module : modules::table()) {
        EXPECT_TRUE(ids.insert(module->id).second) << module->id << " twice";
        EXPECT_FALSE(module->display_name.empty()) << module->id;
        EXPECT_FALSE(module->offered_keys.empty()) << module->id;
        if (module->panel) {
            EXPECT_TRUE(labels.insert(module->panel->label).second) << module->panel->label << " twice";
            EXPECT_FALSE(module->command_prefix.empty()) << module->id << ": its panel's hide command";
        }
        // A module has its one hotkey or actions with a hotkey each, never both nor neither.
        EXPECT_NE(module->hotkey.has_value(), !module->actions.empty()) << module->id;
        if (!module->actions.empty()) {
            EXPECT_NE(module->action_hotkey, nullptr) << module->id;
            EXPECT_NE(module->run_action, nullptr) << module->id;
            EXPECT_NE(module->sync, nullptr) << module->id << ": the standard sync registers one hotkey";
        }
    }
}

TEST_F(ModuleRegistryTest, EnablingAModuleStoresItAnnouncesItAndSynchronisesBeforeAnswering) {
    enable("shelf");

    EXPECT_EQ(query_text("SELECT group_concat(module_id || '=' || enabled) FROM module_state"), "shelf=1");
    auto events = changed_events();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].payload, all_off_but({"shelf"}));
    EXPECT_EQ(events[0].target, std::nullopt);
    // By the time the command answered, the hotkey was registered and the tray rebuilt.
    const auto ctrl_alt_s = *HotkeySpec{true, true, false, false, "KeyS"}.to_hotkey();
    EXPECT_EQ(fake::hotkeys::registered(), std::vector{ctrl_alt_s});
    auto menu = fake::tray::icon("brumeta-tray")->menu;
    EXPECT_EQ(menu[6], (platform::MenuItem{"open:shelf", "Apri Shelf", true, "ctrl+alt+KeyS", false}));
    EXPECT_EQ(call("list_modules"), all_off_but({"shelf"}));
}

TEST_F(ModuleRegistryTest, DisablingAModuleWithoutARowWritesTheRowAndStillAnnouncesIt) {
    enable("pomodoro_timer", false);
    enable("pomodoro_timer", false);
    EXPECT_EQ(query_text("SELECT group_concat(module_id || '=' || enabled) FROM module_state"),
              "pomodoro_timer=0");
    auto events = changed_events();
    ASSERT_EQ(events.size(), 2U) << "writing the same flag again announces it again";
    EXPECT_EQ(events[1].payload, all_off_but({}));
}

TEST_F(ModuleRegistryTest, AnUnknownIdIsRefusedAndChangesNothing) {
    for (const std::string id : {"Shelf", "shelf ", "", "modulo", "open:shelf"}) {
        auto result = invoke("set_module_enabled", {{"moduleId", id}, {"enabled", true}});
        ASSERT_FALSE(result) << id;
        EXPECT_EQ(result.error(), "modulo sconosciuto: " + id);
    }
    EXPECT_EQ(query_text("SELECT count(*) FROM module_state"), "0");
    EXPECT_TRUE(changed_events().empty());
}

TEST_F(ModuleRegistryTest, AFailedWriteAnswersSqlitesTextAndAnnouncesNothing) {
    exec_sql("DROP TABLE module_state");
    auto before = fake::tray::icon("brumeta-tray")->menu;
    auto result = invoke("set_module_enabled", {{"moduleId", "shelf"}, {"enabled", true}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "no such table: module_state");
    EXPECT_TRUE(changed_events().empty());
    EXPECT_TRUE(fake::hotkeys::registered().empty());
    EXPECT_EQ(fake::tray::icon("brumeta-tray")->menu, before);
}

} // namespace
} // namespace brumeta
