// Reads and drives tray icons over D-Bus as a desktop panel does: the watcher's item list, the
// item's properties (StatusNotifierItem) and its menu (com.canonical.dbusmenu).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gio/gio.h>

namespace brumeta::x11_test {

struct DbusMenuItem {
    int id = 0;
    std::string label;
    bool enabled = true;
    bool separator = false;
    std::string shortcut; // "Control+Alt+v" from the shortcut property, empty when none
};

class SniClient {
  public:
    SniClient(); // its own connection to the session bus
    ~SniClient();
    SniClient(const SniClient&) = delete;
    SniClient& operator=(const SniClient&) = delete;

    // Items registered with the watcher, as "<bus name><object path>".
    std::vector<std::string> items();
    // A string property of the item ("Id", "IconName", "XAyatanaLabel", "Menu", ...).
    std::optional<std::string> property(const std::string& item, const std::string& name);
    std::vector<DbusMenuItem> menu(const std::string& item);
    // Sends a "clicked" event for the menu entry `id`, as a panel does when it is chosen.
    bool click(const std::string& item, int id);

    // The unique bus names of the process `pid`.
    std::vector<std::string> names_of_pid(unsigned pid);
    // The items of the process `pid` registered with the watcher. Only the bus itself is asked:
    // an item registers once its connection is set up, whereas calling every connection of a
    // starting process can reach one GLib is still setting up, which then cannot answer.
    std::vector<std::string> items_of_pid(unsigned pid);
    // The bus name of an item ("<bus name><object path>").
    static std::string bus_name_of(const std::string& item);
    // The menu of the Ayatana item "<id>" of `bus_name`, whether or not a watcher knows it.
    std::vector<DbusMenuItem> menu_at(const std::string& bus_name, const std::string& menu_path);
    bool click_at(const std::string& bus_name, const std::string& menu_path, int id);

  private:
    GVariant* call(const std::string& bus_name, const std::string& path, const char* interface,
                   const char* method, GVariant* parameters);
    GDBusConnection* bus_ = nullptr;
};

} // namespace brumeta::x11_test
