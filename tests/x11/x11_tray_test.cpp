// The tray icon as a desktop panel sees it: registered with a StatusNotifierWatcher, its menu
// and label read over D-Bus, its items chosen over D-Bus.
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/linux/glib/main_thread.hpp"
#include "platform/tray.hpp"
#include "shell_host.hpp"
#include "sni_client.hpp"
#include "x11_test_support.hpp"

namespace brumeta::platform {
namespace {

using x11_test::eventually;

struct Chosen {
    std::mutex mutex;
    std::vector<std::string> ids;
    std::vector<bool> on_main;
};

// Tray calls other than set_title belong to the main thread.
template <typename F>
auto on_main(F f) {
    using R = decltype(f());
    return *linux_desktop::call_on_main<R>([f]() -> std::optional<R> { return f(); });
}

class Tray : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        watcher = new x11_test::Child({BRUMETA_FAKE_SNI_WATCHER}, "ready");
        ASSERT_TRUE(watcher->ready());
        chosen = new Chosen;
        auto created = on_main([] {
            return tray::create("brumeta-tray", app_menu(), [](const std::string& id) {
                std::scoped_lock lock(chosen->mutex);
                chosen->ids.push_back(id);
                chosen->on_main.push_back(linux_desktop::on_main_thread());
            });
        });
        ASSERT_TRUE(created.has_value()) << created.error();
    }
    static void TearDownTestSuite() { delete watcher; }

    static Menu app_menu() {
        return {
            {"title", "brumeta", false, std::nullopt, false},
            {"", "", false, std::nullopt, true},
            {"noop:window_manager", "○ Window Manager (disattivato)", false, std::nullopt, false},
            {"open:launcher", "Apri Launcher", true, "cmd+Space", false},
            {"open:clipboard_manager", "Apri Clipboard Manager", true, "ctrl+alt+KeyV", false},
            {"noop:pomodoro_timer", "● Pomodoro Timer", false, std::nullopt, false},
            {"open:dev_scratchpad", "Apri Dev Scratchpad", true, "ctrl+alt+shift+ArrowUp", false},
            {"open:emoji_picker", "Apri Emoji & Simboli", true, "ctrl+KeyA", false},
            {"", "", false, std::nullopt, true},
            {"open_settings", "Impostazioni…", true, std::nullopt, false},
            {"", "", false, std::nullopt, true},
            {"quit", "Esci", true, std::nullopt, false},
        };
    }

    std::string item() {
        std::vector<std::string> items;
        EXPECT_TRUE(eventually([&] {
            items = sni.items();
            return !items.empty();
        })) << "the icon never registered with the watcher";
        return items.empty() ? std::string() : items.front();
    }

    int id_of(const std::string& item_path, const std::string& label) {
        for (const auto& entry : sni.menu(item_path)) {
            if (entry.label == label) {
                return entry.id;
            }
        }
        return -1;
    }

    std::vector<std::string> chosen_ids() {
        std::scoped_lock lock(chosen->mutex);
        return chosen->ids;
    }

    static inline x11_test::Child* watcher = nullptr;
    static inline Chosen* chosen = nullptr;
    x11_test::SniClient sni;
};

TEST_F(Tray, PanelSeesTheIconAndEveryMenuEntry) {
    const auto path = item();
    EXPECT_EQ(sni.property(path, "Id"), "brumeta-tray");
    const auto icon = sni.property(path, "IconName");
    ASSERT_TRUE(icon.has_value());
    EXPECT_TRUE(std::filesystem::is_regular_file(*icon)) << *icon;

    const auto entries = sni.menu(path);
    const auto model = app_menu();
    ASSERT_EQ(entries.size(), model.size());
    struct Shortcut {
        const char* label;
        const char* keys;
    };
    const Shortcut shortcuts[] = {{"Apri Launcher", "Super+space"},
                                  {"Apri Clipboard Manager", "Control+Alt+v"},
                                  {"Apri Dev Scratchpad", "Control+Alt+Shift+Up"},
                                  {"Apri Emoji & Simboli", "Control+a"}};
    for (std::size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE(model[i].label);
        EXPECT_EQ(entries[i].separator, model[i].separator);
        if (model[i].separator) {
            continue;
        }
        EXPECT_EQ(entries[i].label, model[i].label);
        EXPECT_EQ(entries[i].enabled, model[i].enabled);
        std::string keys;
        for (const auto& s : shortcuts) {
            if (model[i].label == s.label) {
                keys = s.keys;
            }
        }
        EXPECT_EQ(entries[i].shortcut, keys);
    }
}

TEST_F(Tray, ChoosingAnEntryReachesTheHandlerOnTheMainThread) {
    const auto path = item();
    const auto before = chosen_ids().size();
    ASSERT_TRUE(sni.click(path, id_of(path, "Impostazioni…")));
    ASSERT_TRUE(eventually([&] { return chosen_ids().size() == before + 1; }));
    EXPECT_EQ(chosen_ids().back(), "open_settings");
    {
        std::scoped_lock lock(chosen->mutex);
        EXPECT_TRUE(chosen->on_main.back());
    }
    // A greyed entry cannot be chosen, even when a panel sends the click.
    ASSERT_TRUE(sni.click(path, id_of(path, "● Pomodoro Timer")));
    ASSERT_TRUE(sni.click(path, id_of(path, "Esci")));
    ASSERT_TRUE(eventually([&] { return chosen_ids().size() == before + 2; }));
    EXPECT_EQ(chosen_ids().back(), "quit");
}

TEST_F(Tray, NewMenuReplacesTheOldOneAsAWhole) {
    const auto path = item();
    Menu next = app_menu();
    next[4] = {"noop:clipboard_manager", "○ Clipboard Manager (disattivato)", false, std::nullopt, false};
    next.erase(next.begin() + 3); // the launcher line is gone
    ASSERT_TRUE(on_main([next] { return tray::set_menu("brumeta-tray", next); }).has_value());
    ASSERT_TRUE(eventually([&] { return sni.menu(path).size() == next.size(); }));
    const auto entries = sni.menu(path);
    EXPECT_EQ(entries[3].label, "○ Clipboard Manager (disattivato)");
    EXPECT_FALSE(entries[3].enabled);
    EXPECT_EQ(id_of(path, "Apri Launcher"), -1);

    const auto before = chosen_ids().size();
    ASSERT_TRUE(sni.click(path, id_of(path, "Apri Dev Scratchpad")));
    ASSERT_TRUE(eventually([&] { return chosen_ids().size() == before + 1; }));
    EXPECT_EQ(chosen_ids().back(), "open:dev_scratchpad");

    auto missing = on_main([] { return tray::set_menu("other", app_menu()); });
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "icona non trovata: other");
    EXPECT_TRUE(tray::exists("brumeta-tray"));
    EXPECT_FALSE(tray::exists("other"));
    ASSERT_TRUE(on_main([] { return tray::set_menu("brumeta-tray", app_menu()); }).has_value());
}

TEST_F(Tray, TitleIsTheLabelBesideTheIcon) {
    const auto path = item();
    // From a background thread, as the pomodoro ticker sets it.
    std::thread([] { tray::set_title("brumeta-tray", "24:59"); }).join();
    EXPECT_TRUE(eventually([&] { return sni.property(path, "XAyatanaLabel") == "24:59"; }));
    EXPECT_EQ(sni.property(path, "XAyatanaLabelGuide"), "00:00");
    tray::set_title("brumeta-tray", std::nullopt);
    EXPECT_TRUE(eventually([&] { return sni.property(path, "XAyatanaLabel") == ""; }));
}

} // namespace
} // namespace brumeta::platform
