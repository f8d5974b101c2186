#include "remote/requests.hpp"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "modules/module.hpp"
#include "modules/registry.hpp"
#include "platform/shell.hpp"
#include "windows/panels.hpp"
#include "windows/windows.hpp"

namespace brumeta::remote {
namespace {

using platform::remote::Kind;
using platform::remote::Reply;
using platform::remote::Request;

constexpr const char* settings_label = "settings";

const modules::Module* module_of_panel(const std::string& label) {
    for (const modules::Module* module : modules::table()) {
        if (module->panel && module->panel->label == label) {
            return module;
        }
    }
    return nullptr;
}

const modules::Module* module_of_action(const std::string& name) {
    for (const modules::Module* module : modules::table()) {
        for (const modules::Action& action : module->actions) {
            if (action.name == name) {
                return module;
            }
        }
    }
    return nullptr;
}

std::vector<std::string> action_names() {
    std::vector<std::string> names;
    for (const modules::Module* module : modules::table()) {
        for (const modules::Action& action : module->actions) {
            names.emplace_back(action.name);
        }
    }
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

std::string module_off(const modules::Module& module) {
    return "il modulo " + std::string(module.display_name) +
           " è disattivato: attivalo nelle impostazioni di brumeta";
}

// Actions wait for the desktop to apply a frame: they run one at a time on one worker
// thread, as hotkey presses do, and a few may wait behind the one running; more are refused.
constexpr std::size_t most_waiting_actions = 4;

struct Job {
    const modules::Module* module = nullptr;
    std::string name;
    Reply reply;
};

struct ActionWorker {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Job> waiting;
    bool started = false;
};

ActionWorker& action_worker() {
    // Never destroyed: the worker may still run while the process exits.
    static auto& w = *new ActionWorker;
    return w;
}

void run_actions() {
    auto& w = action_worker();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(w.mutex);
            w.ready.wait(lock, [&] { return !w.waiting.empty(); });
            job = std::move(w.waiting.front());
            w.waiting.pop_front();
        }
        const auto& [module, name, reply] = job;
        std::expected<void, std::string> done;
        try {
            done = module->run_action(name);
        } catch (...) {
            done = std::unexpected("l'azione " + name + " non è riuscita");
        }
        if (!done) {
            done = std::unexpected(name + ": " + done.error());
        }
        reply(done);
    }
}

void queue_action(const modules::Module& module, const std::string& name, const Reply& reply) {
    auto& w = action_worker();
    {
        std::scoped_lock lock(w.mutex);
        if (w.waiting.size() < most_waiting_actions) {
            w.waiting.push_back({.module = &module, .name = name, .reply = reply});
            if (!w.started) {
                w.started = true;
                std::thread(run_actions).detach();
            }
            w.ready.notify_one();
            return;
        }
    }
    reply(std::unexpected("troppe azioni in attesa: " + name + " non eseguita, riprova tra poco"));
}

void toggle_settings() {
    if (platform::shell::is_visible(settings_label).value_or(false)) {
        windows::close_settings();
    } else {
        windows::show_settings();
    }
}

} // namespace

std::vector<std::string> toggle_labels() {
    std::vector<std::string> labels{settings_label};
    for (const modules::Module* module : modules::table()) {
        if (module->panel) {
            labels.push_back(module->panel->label);
        }
    }
    return labels;
}

std::expected<void, std::string> check(const Request& request) {
    if (request.kind == Kind::action) {
        if (module_of_action(request.name) == nullptr) {
            return std::unexpected("azione sconosciuta: " + request.name +
                                   " (azioni: " + joined(action_names()) + ")");
        }
        return {};
    }
    if (request.name != settings_label && module_of_panel(request.name) == nullptr) {
        return std::unexpected("finestra sconosciuta: " + request.name +
                               " (finestre: " + joined(toggle_labels()) + ")");
    }
    return {};
}

void carry_out(const Request& request, const Reply& reply) {
    if (auto known = check(request); !known) {
        reply(std::unexpected(known.error()));
        return;
    }
    if (request.kind == Kind::toggle) {
        if (request.name == settings_label) {
            toggle_settings();
            reply({});
            return;
        }
        const modules::Module& module = *module_of_panel(request.name);
        if (!modules::is_enabled(module.id)) {
            reply(std::unexpected(module_off(module)));
            return;
        }
        windows::toggle_panel(*module.panel);
        reply({});
        return;
    }
    const modules::Module& module = *module_of_action(request.name);
    if (!modules::is_enabled(module.id)) {
        reply(std::unexpected(module_off(module)));
        return;
    }
    queue_action(module, request.name, reply);
}

void serve() {
    platform::remote::serve(carry_out);
}

} // namespace brumeta::remote
