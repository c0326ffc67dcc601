#pragma once

// Sets (or, given null, unsets) an environment variable of this process for
// as long as the object lives; the variable's old value, or its absence,
// comes back when it goes. Not for tests that run threads which read the
// environment meanwhile.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace tovelka::test {

class TEnvironmentVariable {
public:
    TEnvironmentVariable(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        Set(value);
    }
    ~TEnvironmentVariable() { Set(old_ ? old_->c_str() : nullptr); }
    TEnvironmentVariable(const TEnvironmentVariable&) = delete;
    TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
    void Set(const char* value) const {
        if (value != nullptr)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }

    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace tovelka::test
