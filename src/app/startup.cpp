#include "app/startup.hpp"

#include <cstdio>

#include "app/command_queue.hpp"
#include "app/dispatcher.hpp"
#include "app/login_item_requests.hpp"
#include "db/connection.hpp"
#include "db/data_dir.hpp"
#include "desktop/capabilities.hpp"
#include "desktop/notices.hpp"
#include "events/events.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/hotkey_states.hpp"
#include "modules/module.hpp"
#include "modules/registry.hpp"
#include "paste/paste.hpp"
#include "remote/bindings.hpp"
#include "remote/command_line.hpp"
#include "remote/requests.hpp"
#include "single_instance/takeover.hpp"
#include "tray/menu.hpp"
#include "windows/click_outside.hpp"
#include "windows/windows.hpp"

namespace brumeta::app {
namespace {

std::string fatal(const char* message, const std::string& cause) {
    return std::string(message) + ": " + cause;
}

} // namespace

const std::filesystem::path& data_dir() {
    return db::data_dir_in_use();
}

std::expected<void, std::string> setup(const StartupOptions& options) {
    if (auto checked = check_command_table(); !checked) {
        return checked;
    }
    std::filesystem::path dir;
    if (options.data_dir) {
        dir = *options.data_dir;
    } else {
        auto resolved = db::app_data_dir();
        if (!resolved) {
            return std::unexpected(fatal("impossibile risolvere Application Support dir", resolved.error()));
        }
        dir = *resolved;
    }
    if (auto created = db::create_data_dir(dir); !created) {
        return std::unexpected(fatal("impossibile creare la cartella dati locale", created.error()));
    }
    db::set_data_dir_in_use(dir);
    if (auto opened = db::open_and_install(dir / db::database_file_name); !opened) {
        return std::unexpected(opened.error());
    }
    single_instance::takeover(dir);
    // After the take-over, so that no earlier instance is still writing the modules' files.
    for (const modules::Module* module : modules::table()) {
        if (module->start != nullptr) {
            module->start(dir);
        }
    }
    if (auto tray = tray::setup(); !tray) {
        return std::unexpected(tray.error());
    }
    desktop::watch();
    desktop::watch_capabilities();
    click_outside::install();
    hotkey_manager::set_labeler(remote::label_for);
    hotkeys::watch_assigned_triggers();
    paste::keep_consent_in_settings();
    modules::sync_modules_with_backend();
    // Once the modules are in place, so a remote toggle finds its panel ready.
    remote::serve();
    events::listen(modules::changed_event, [](const events::Json& /*payload*/) {
        modules::sync_modules_with_backend();
        tray::rebuild();
    });
    platform::shell::set_accessory_policy();
    return {};
}

platform::shell::Callbacks shell_callbacks(StartupOptions options) {
    return {
        .setup = [options = std::move(options)] { return setup(options); },
        .on_window_event = windows::on_window_event,
        .dispatch =
            [](const std::string& command, const platform::shell::Json& args,
               platform::shell::Answer answer) {
                if (auto answered = answer_login_item(command)) {
                    answer(std::move(answered));
                    return;
                }
                submit(command, args, std::move(answer));
            },
    };
}

int run(StartupOptions options) {
    return platform::shell::run(windows::table(), shell_callbacks(std::move(options)));
}

int run_program(std::span<const std::string> arguments) {
    const auto invocation = remote::parse_arguments(arguments);
    if (const auto* request = std::get_if<platform::remote::Request>(&invocation)) {
        return remote::send_from_command_line(*request);
    }
    if (const auto* wrong = std::get_if<remote::UsageError>(&invocation)) {
        std::fprintf(stderr, "[brumeta] %s\n", wrong->message.c_str());
        return remote::exit_usage;
    }
    return run();
}

} // namespace brumeta::app
