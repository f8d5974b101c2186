#include "app/login_item_requests.hpp"

#include "platform/login_item.hpp"

namespace brumeta::app {

std::optional<command::Result> answer_login_item(std::string_view name) {
    namespace login_item = platform::login_item;
    if (name == "login_item.is_enabled") {
        return command::Json(login_item::is_enabled());
    }
    if (name == "login_item.enable") {
        return command::null_or(login_item::enable());
    }
    if (name == "login_item.disable") {
        return command::null_or(login_item::disable());
    }
    return std::nullopt;
}

} // namespace brumeta::app
