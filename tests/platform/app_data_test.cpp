// POSIX behaviour: Windows keeps its own data location and file calls.
#ifndef _WIN32

#include "platform/app_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        // Copied at once, because the setenv or unsetenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable was unset; one that was set to an empty string is put
    // back as an empty string, not removed.
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Just the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserDataLocation, OnlyAbsoluteFoldersCount)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* location;
    };
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME, and if HOME is relative
    // or unset too, the location is empty.
    const Case cases[] = {
        {"/data/x", "/home/u", "/data/x/"},
        {"/data/x/", "/home/u", "/data/x/"},
        {"relative/data", "/home/u", "/home/u/.local/share/"},
        {"./data", "/home/u", "/home/u/.local/share/"},
        {"", "/home/u", "/home/u/.local/share/"},
        {nullptr, "/home/u", "/home/u/.local/share/"},
        {"relative", "home/u", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each pass, so no case inherits values from the
        // one before.
        ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(UserDataLocation(), c.location) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace

#endif
