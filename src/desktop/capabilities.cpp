#include "desktop/capabilities.hpp"

#include <algorithm>

#include "events/events.hpp"
#include "modules/registry.hpp"
#include "platform/tray.hpp"

namespace brumeta::desktop {
namespace {

using platform::desktop_offers::Offers;

bool is_desktop(const Offers& offers, std::string_view name) {
    std::string_view rest = offers.desktop;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        if (rest.substr(0, colon) == name) {
            return true;
        }
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return false;
}

bool applies(const Rule& rule, const Offers& offers) {
    const auto has = [&](std::string_view feature) {
        return std::ranges::find(offers.features, feature) != offers.features.end();
    };
    return (rule.sessions.empty() ||
            std::ranges::find(rule.sessions, offers.session) != rule.sessions.end()) &&
           (rule.desktops.empty() ||
            std::ranges::any_of(rule.desktops,
                                [&](std::string_view name) { return is_desktop(offers, name); })) &&
           std::ranges::all_of(rule.needs, has);
}

const char* status_name(Status status) {
    switch (status) {
    case Status::works:
        return "works";
    case Status::needs_action:
        return "needs_action";
    case Status::not_possible:
        break;
    }
    return "not_possible";
}

} // namespace

std::vector<CapabilityRow> capability_rows(const Offers& offers) {
    std::vector<CapabilityRow> rows;
    for (const Capability& capability : capability_table()) {
        CapabilityRow row{.id = std::string(capability.id),
                          .name = std::string(capability.name),
                          .status = Status::not_possible,
                          .detail = "Non disponibile su questo desktop.",
                          .lines = {}};
        for (const Rule& rule : capability.rules) {
            if (applies(rule, offers)) {
                row.status = rule.status;
                row.detail = rule.detail;
                if (rule.lines != nullptr) {
                    row.lines = rule.lines(offers);
                }
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CapabilityRow> current_capabilities() {
    Offers offers = platform::desktop_offers::current();
    if (platform::tray::host_available()) {
        offers.features.emplace_back(tray_host_feature);
    }
    return capability_rows(offers);
}

nlohmann::ordered_json to_json(const std::vector<CapabilityRow>& rows) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& row : rows) {
        out.push_back({{"id", row.id},
                       {"name", row.name},
                       {"status", status_name(row.status)},
                       {"detail", row.detail},
                       {"lines", row.lines}});
    }
    return out;
}

void send_capabilities() {
    events::emit(capabilities_event, to_json(current_capabilities()), "settings");
}

void watch_capabilities() {
    platform::desktop_offers::watch(send_capabilities);
    events::listen(modules::changed_event, [](const events::Json& /*payload*/) { send_capabilities(); });
}

} // namespace brumeta::desktop
