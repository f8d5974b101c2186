// What works on this desktop, capability by capability, for the settings section "Desktop":
// it works, it needs the person to do one thing (the exact step), or it cannot work here and why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/desktop_offers.hpp"

namespace brumeta::desktop {

// Sent to the settings window whenever a row may have changed.
inline constexpr const char* capabilities_event = "desktop://capabilities";
// Added to the platform's features by the core: something shows tray icons.
inline constexpr const char* tray_host_feature = "tray_host";

enum class Status { works, needs_action, not_possible };

struct CapabilityRow {
    std::string id;
    std::string name;
    Status status = Status::not_possible;
    std::string detail;             // why, or the step to take
    std::vector<std::string> lines; // what to paste or type, when the step is that
};

// One way a capability can turn out. A rule applies when the session is one of `sessions`
// (empty: any), the desktop one of `desktops` (empty: any) and every feature of `needs` is
// offered; the first rule that applies gives the row.
struct Rule {
    std::vector<platform::desktop_offers::Session> sessions;
    std::vector<std::string_view> desktops;
    std::vector<std::string_view> needs;
    Status status = Status::not_possible;
    std::string_view detail;
    // The lines to show with the detail, for what the session offers; none when null.
    std::vector<std::string> (*lines)(const platform::desktop_offers::Offers&) = nullptr;
};

struct Capability {
    std::string_view id;
    std::string_view name;
    std::vector<Rule> rules; // the last one applies everywhere
};

// The seven capabilities in the order the section lists them.
const std::vector<Capability>& capability_table();

// The rows for `offers`; a capability no rule covers reads as not possible.
std::vector<CapabilityRow> capability_rows(const platform::desktop_offers::Offers& offers);
// The rows for the desktop brumeta runs on now.
std::vector<CapabilityRow> current_capabilities();

nlohmann::ordered_json to_json(const std::vector<CapabilityRow>& rows);

// Sends the rows to the settings window.
void send_capabilities();

// Start-up: sends the rows again to the settings window whenever the desktop's offers, the tray
// host or the enabled modules change. Main thread.
void watch_capabilities();

} // namespace brumeta::desktop
