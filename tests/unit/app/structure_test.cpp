// What every row of the module and command tables must keep true, whatever module is added.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/dispatcher.hpp"
#include "hotkeys/hotkey_spec.hpp"
#include "modules/module.hpp"
#include "platform/hotkey_facility.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

class StructureTest : public test::AppTest {};

// Inserts `value` and reports whether it was new, naming what it is.
::testing::AssertionResult unique(std::set<std::string>& seen, std::string_view what,
                                  std::string_view value) {
    if (seen.insert(std::string(value)).second) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << what << " used twice: " << value;
}

TEST_F(StructureTest, NamesOfCommandsModulesPrefixesPanelsAndEventsAreUnique) {
    EXPECT_TRUE(app::check_command_table());
    std::set<std::string> ids, prefixes, labels, events, settings;
    for (const modules::Module* module : modules::table()) {
        EXPECT_TRUE(unique(ids, "module id", module->id));
        if (!module->command_prefix.empty()) {
            EXPECT_TRUE(unique(prefixes, "command prefix", module->command_prefix));
        }
        if (module->hotkey) {
            EXPECT_TRUE(unique(settings, "setting key", modules::hotkey_setting_key(*module)));
        }
        if (module->panel) {
            EXPECT_TRUE(unique(labels, "panel label", module->panel->label));
            EXPECT_TRUE(unique(events, "opened event", modules::opened_event(*module->panel)));
        }
        // Every module's own commands are in the table the dispatcher answers from.
        for (const auto& row : module->commands) {
            EXPECT_TRUE(app::is_command(row.name)) << row.name;
        }
    }
    EXPECT_FALSE(labels.contains("settings"));
}

TEST_F(StructureTest, EveryOfferedKeyAndDefaultHotkeyCanBeGrabbed) {
    auto manager = platform::hotkey_facility::create_manager();
    ASSERT_TRUE(manager) << manager.error();
    for (const modules::Module* module : modules::table()) {
        EXPECT_FALSE(module->offered_keys.empty()) << module->id;
        for (const auto key : module->offered_keys) {
            const auto hotkey = HotkeySpec{.ctrl = true, .key = std::string(key)}.to_hotkey();
            ASSERT_TRUE(hotkey) << module->id << " offers " << key;
            const auto grabbed = platform::hotkey_facility::register_hotkey(**manager, *hotkey);
            ASSERT_TRUE(grabbed) << module->id << " offers " << key << ": " << grabbed.error();
            platform::hotkey_facility::unregister_hotkey(**manager, *hotkey);
        }
        if (module->hotkey) {
            EXPECT_TRUE(module->hotkey->to_hotkey()) << module->id;
            EXPECT_NE(std::ranges::find(module->offered_keys, module->hotkey->key),
                      module->offered_keys.end())
                << module->id << ": its default key is not offered";
        }
    }
}

TEST(CommandTableTest, ADuplicateNameIsFound) {
    auto run = [](const command::Reader&) -> command::Result { return command::Json(nullptr); };
    EXPECT_EQ(app::duplicate_name({{"a", run}, {"b", run}}), std::nullopt);
    EXPECT_EQ(app::duplicate_name({{"a", run}, {"b", run}, {"a", run}}), "a");
}

} // namespace
} // namespace brumeta
