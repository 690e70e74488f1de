#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A private X display (Xvfb with -noreset and a session bus of its own) on which programs are
// started one at a time and timed from their start to their first full frame: the moment the
// damage the program has drawn into one of its top-level windows covers the whole window.
// The damage is watched with the X Damage extension, as a compositor sees it.
class FirstFrame
{
public:
    FirstFrame();
    ~FirstFrame();
    bool ready() const { return m_display != nullptr; }
    std::string error() const { return m_error; }

    // Starts the program with its arguments in the given folder and returns the milliseconds
    // to its first full frame (-1 when none came within the time limit); the program is
    // then ended.
    double run(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& folder, double limitMs = 20000);

private:
    bool startServer();
    bool startBus();

    struct _XDisplay* m_display = nullptr;
    int m_damageEvent = 0;
    pid_t m_server = -1;
    pid_t m_bus = -1;
    std::string m_displayName;
    std::string m_busAddress;
    std::string m_runtimeDir;
    std::string m_error;
};
