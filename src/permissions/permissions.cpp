#include "permissions/permissions.hpp"

#include "platform/accessibility.hpp"
#include "platform/workspace.hpp"

namespace brumeta::permissions {

nlohmann::ordered_json to_json(const std::vector<PermissionStatus>& statuses) {
    auto arr = nlohmann::ordered_json::array();
    for (const auto& s : statuses) {
        nlohmann::ordered_json j;
        j["kind"] = s.kind;
        j["granted"] = s.granted;
        arr.push_back(std::move(j));
    }
    return arr;
}

bool accessibility_granted() {
    return platform::accessibility::is_trusted();
}

std::vector<PermissionStatus> status_all() {
    std::vector<PermissionStatus> statuses{{"accessibility", accessibility_granted()}};
    if (const auto screen_recording = platform::accessibility::screen_recording_granted()) {
        statuses.push_back({"screen_recording", *screen_recording});
    }
    return statuses;
}

std::expected<void, std::string> open_system_settings_pane(const std::string& kind) {
    std::string address;
    if (kind == "screen_recording") {
        address = "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture";
    } else if (kind == "accessibility") {
        address = "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
    } else {
        return std::unexpected("permesso sconosciuto: " + kind);
    }
    return platform::workspace::open_settings_address(address);
}

} // namespace brumeta::permissions
