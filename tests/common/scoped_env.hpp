// An environment variable set (or unset) for the life of the object, then put back as it was.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace brumeta::test_common {

class ScopedEnv {
  public:
    // nullopt unsets the variable.
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            old_ = old;
        }
        set(value);
    }
    // nullptr unsets the variable.
    ScopedEnv(std::string name, const char* value)
        : ScopedEnv(std::move(name), value != nullptr ? std::optional<std::string>(value) : std::nullopt) {}
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void set(const std::optional<std::string>& value) const {
        value ? ::setenv(name_.c_str(), value->c_str(), 1) : ::unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

} // namespace brumeta::test_common
