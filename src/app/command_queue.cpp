#include "app/command_queue.hpp"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/shell.hpp"

namespace brumeta::app {
namespace {

// Only the arguments' JSON destructor can throw, when memory runs out while it frees nested values.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Job {
    const Command* command;
    Json args;
    Answer answer;
};

struct Queue {
    std::mutex mutex;
    bool busy = false; // one of them runs, here or on its own thread
    std::deque<Job> waiting;
};

Queue& QUEUE() {
    // Never destroyed: a command's thread may still finish while the process exits.
    static auto& q = *new Queue;
    return q;
}

// A command's failure is its answer; it never ends the process.
CommandResult run_guarded(const Command& command, const Json& args) {
    try {
        return command.run(command::Reader(command.name, args));
    } catch (const std::exception& e) {
        return std::unexpected(std::string("errore interno in ") + command.name + ": " + e.what());
    }
}

void run_waiting();

void finished() {
    {
        auto& q = QUEUE();
        std::scoped_lock lock(q.mutex);
        q.busy = false;
    }
    run_waiting();
}

// Runs the waiting commands in order until none is left or one goes to a thread of its own,
// whose answer, posted to the UI loop, carries on from there.
void run_waiting() {
    auto& q = QUEUE();
    for (;;) {
        Job job;
        {
            std::scoped_lock lock(q.mutex);
            if (q.busy || q.waiting.empty()) {
                return;
            }
            job = std::move(q.waiting.front());
            q.waiting.pop_front();
            q.busy = true;
        }
        if (job.command->runs == command::Runs::off_ui_loop) {
            // The answer moves on to the UI loop with the result: what it holds (a view's reply)
            // must be let go there, never on this thread.
            std::thread([job = std::move(job)]() mutable {
                CommandResult result = run_guarded(*job.command, job.args);
                platform::shell::post([answer = std::move(job.answer), result = std::move(result)] {
                    answer(result);
                    finished();
                });
            }).detach();
            return;
        }
        job.answer(run_guarded(*job.command, job.args));
        std::scoped_lock lock(q.mutex);
        q.busy = false;
    }
}

} // namespace

void submit(const std::string& name, const Json& args, Answer answer) {
    const Command* command = find_command(name);
    if (command == nullptr) {
        answer(std::nullopt);
        return;
    }
    submit(*command, args, std::move(answer));
}

void submit(const Command& command, const Json& args, Answer answer) {
    if (command.runs == command::Runs::at_once) {
        answer(run_guarded(command, args));
        return;
    }
    {
        auto& q = QUEUE();
        std::scoped_lock lock(q.mutex);
        q.waiting.push_back({&command, args, std::move(answer)});
    }
    run_waiting();
}

} // namespace brumeta::app
