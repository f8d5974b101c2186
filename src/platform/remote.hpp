// Requests from a second brumeta process started with `--toggle LABEL` or `--action ACTION`,
// carried to the running instance. Lets a person bind keys in the desktop's own settings where
// no global hotkey reaches us.
#pragma once

#include <expected>
#include <functional>
#include <string>

namespace brumeta::platform::remote {

enum class Kind { toggle, action };

struct Request {
    Kind kind = Kind::toggle;
    std::string name;
};

// Called once per request with its outcome (an error is one Italian line); any thread.
using Reply = std::function<void(std::expected<void, std::string>)>;
using Handler = std::function<void(const Request&, Reply)>;

// Instance side: from now on requests reach `handler` on the main thread, one at a time, and the
// sender waits for its reply. Main thread, once, during start-up. Never fails: without a
// session bus one line on standard error says remote commands will not arrive.
void serve(Handler handler);

// Sending side: delivers `request` to the running instance and waits for its reply. Never starts
// an instance. Fails with one Italian line when none runs or it refused or did not answer.
std::expected<void, std::string> send(const Request& request);

} // namespace brumeta::platform::remote
