/*
 * Times how long a program takes from its start to its first full frame on a private display. The
 * constructor starts an Xvfb server and a session bus, each reporting its display number or bus
 * address through a pipe. It then opens the display and watches the root window for children being
 * created, resized, mapped and destroyed. run starts the program on that display, bus and runtime
 * folder. It gives each new top-level window a Damage object and an empty region, and adds every
 * reported damage to that region until a mapped window of at least 100 by 100 pixels is wholly
 * drawn.
 */
#include "FirstFrame.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Read in run, so the child inherits this process's environment, less the entries run replaces.
extern char** environ;

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // A monotonic clock, so a change of the wall clock during a run cannot shift a measured time.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

bool tracing()
{
    // Set at all, whatever its value, the variable turns on the per-event trace written to stderr.
    return std::getenv("BENCH_STARTUP_TRACE") != nullptr;
}

// A window created or destroyed between our request and the server's answer is no fault.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Reads one line from a child's pipe, waiting at most limitMs.
std::string readLine(int fd, int limitMs)
{
    std::string line;
    const double end = nowMs() + limitMs;
    while (nowMs() < end) {
        pollfd p{fd, POLLIN, 0};
        // Polls in 100 ms slices so the deadline is checked even when nothing arrives; a partial
        // line is returned when time runs out, and an empty one means the child wrote nothing in
        // time.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        // End of file (the child ended, and the parent's write end is closed) or a read error
        // stops early.
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return line;
}

// Starts argv with its standard output (or the given descriptor) on a pipe; returns the pid.
pid_t startWithPipe(std::vector<std::string> argv, int* readEnd)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The child learns the pipe through its arguments: the first @FD@ in each argument becomes
        // the write end's number, which stays open across exec.
        for (std::string& arg : argv) {
            const auto at = arg.find("@FD@");
            if (at != std::string::npos)
                arg.replace(at, 4, std::to_string(fds[1]));
        }
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDERR_FILENO);
        dup2(null, STDIN_FILENO);
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    // Closing the parent's write end lets readLine see end of file once the child ends.
    close(fds[1]);
    *readEnd = fds[0];
    return pid;
}

void stop(pid_t pid)
{
    // A failed fork (-1) or a child never started (0) has nothing to stop.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// What run knows of one top-level window: its last size, whether it is mapped, the Damage object
// reporting its drawing and the region gathering all drawing since its creation.
struct Watched
{
    int width = 0;
    int height = 0;
    bool mapped = false;
    Damage damage = 0;
    XserverRegion drawn = 0;
};

// The area of the window's rectangle that the region covers.
long coveredArea(Display* display, XserverRegion region, int width, int height)
{
    int count = 0;
    XRectangle* rects = XFixesFetchRegion(display, region, &count);
    long area = 0;
    // Each rectangle is clipped to the window, so drawing outside it does not count: a rectangle
    // at x -10, 50 wide, on a 40 pixel wide window covers x 0 to 40. The rectangles of an X region
    // do not overlap, so their sum is the covered area.
    for (int i = 0; i < count; ++i) {
        const int x0 = std::max<int>(rects[i].x, 0);
        const int y0 = std::max<int>(rects[i].y, 0);
        const int x1 = std::min<int>(rects[i].x + rects[i].width, width);
        const int y1 = std::min<int>(rects[i].y + rects[i].height, height);
        if (x1 > x0 && y1 > y0)
            area += long(x1 - x0) * (y1 - y0);
    }
    if (rects)
        XFree(rects);
    return area;
}

} // namespace

FirstFrame::FirstFrame()
{
    // Becomes XDG_RUNTIME_DIR of every started program; when mkdtemp fails it stays empty.
    char folder[] = "/tmp/bench-startup-runtime-XXXXXX";
    if (mkdtemp(folder))
        m_runtimeDir = folder;
    if (!startServer() || !startBus())
        return;
    m_display = XOpenDisplay(m_displayName.c_str());
    if (!m_display) {
        m_error = "cannot open the display " + m_displayName;
        return;
    }
    // Errors for windows that vanish between an event and a request made on them would otherwise
    // end this process through Xlib's default handler.
    XSetErrorHandler(ignoreErrors);
    int damageError = 0, fixesEvent = 0, fixesError = 0;
    if (!XDamageQueryExtension(m_display, &m_damageEvent, &damageError)
        || !XFixesQueryExtension(m_display, &fixesEvent, &fixesError)) {
        m_error = "the X server has no Damage or XFixes extension";
        XCloseDisplay(m_display);
        m_display = nullptr;
        return;
    }
    int major = 2, minor = 0;
    // XFixes needs the client to announce its version before other requests; 2.0 brings the region
    // requests used in run.
    XFixesQueryVersion(m_display, &major, &minor);
    // Top-level windows are children of the root, so their create, configure, map and destroy
    // events reach this connection.
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    XSync(m_display, False);
}

FirstFrame::~FirstFrame()
{
    if (m_display)
        XCloseDisplay(m_display);
    stop(m_bus);
    stop(m_server);
    if (!m_runtimeDir.empty())
        rmdir(m_runtimeDir.c_str());
}

bool FirstFrame::startServer()
{
    int fd = -1;
    m_server = startWithPipe({"Xvfb", "-displayfd", "@FD@", "-noreset", "-nolisten", "tcp",
                              "-screen", "0", "1280x1024x24"},
                             &fd);
    // Xvfb picks a free display number and writes it to the pipe; no line within 10 s means it did
    // not start.
    const std::string number = m_server > 0 ? readLine(fd, 10000) : std::string();
    if (fd >= 0)
        close(fd);
    if (number.empty()) {
        m_error = "Xvfb did not start";
        return false;
    }
    m_displayName = ":" + number;
    return true;
}

bool FirstFrame::startBus()
{
    int fd = -1;
    m_bus = startWithPipe({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                           "--print-address=@FD@"},
                          &fd);
    // The bus writes its address to the pipe; an empty line within 10 s counts as a failed start.
    m_busAddress = m_bus > 0 ? readLine(fd, 10000) : std::string();
    if (fd >= 0)
        close(fd);
    if (m_busAddress.empty()) {
        m_error = "dbus-daemon did not start";
        return false;
    }
    return true;
}

double FirstFrame::run(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder, double limitMs)
{
    // The child's environment: ours, on this display and bus, with the platform's default.
    std::vector<std::string> environment;
    // Entries run sets itself, and the platform and Wayland ones, are dropped, so the child picks
    // its default platform and finds this X display rather than the caller's.
    const auto replaced = [](const std::string& entry) {
        for (const char* name : {"DISPLAY=", "DBUS_SESSION_BUS_ADDRESS=", "QT_QPA_PLATFORM=",
                                 "XDG_RUNTIME_DIR=", "WAYLAND_DISPLAY="})
            if (entry.rfind(name, 0) == 0)
                return true;
        return false;
    };
    for (char** entry = environ; *entry; ++entry)
        if (!replaced(*entry))
            environment.push_back(*entry);
    environment.push_back("DISPLAY=" + m_displayName);
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_busAddress);
    environment.push_back("XDG_RUNTIME_DIR=" + m_runtimeDir);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::map<Window, Watched> windows;
    // The clock starts before fork, so the result includes creating the process.
    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // execve does not search PATH, so program must be a path to the executable.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    double result = -1;
    const int connection = ConnectionNumber(m_display);
    while (result < 0) {
        const double left = start + limitMs - nowMs();
        if (left <= 0)
            break;
        if (!XPending(m_display)) {
            pollfd p{connection, POLLIN, 0};
            // Waits at most 100 ms, plus one so that less than a millisecond left never becomes a
            // zero timeout (int(0.5) + 1 = 1), before checking whether the child has ended.
            poll(&p, 1, int(std::min(left, 100.0)) + 1);
            if (waitpid(child, nullptr, WNOHANG) == child)
                return -1; // ended before showing anything
            continue;
        }
        XEvent event;
        XNextEvent(m_display, &event);
        const double at = nowMs() - start;
        if (event.type == CreateNotify) {
            Watched& w = windows[event.xcreatewindow.window];
            w.width = event.xcreatewindow.width;
            w.height = event.xcreatewindow.height;
            // ReportNonEmpty sends one notify when the damage turns from empty to non-empty;
            // emptying it with XDamageSubtract below lets the next drawing be reported.
            w.damage = XDamageCreate(m_display, event.xcreatewindow.window,
                                     XDamageReportNonEmpty);
            w.drawn = XFixesCreateRegion(m_display, nullptr, 0);
            XFlush(m_display);
            if (tracing())
                std::fprintf(stderr, "%8.2f create %lx %dx%d\n", at, event.xcreatewindow.window,
                             w.width, w.height);
        } else if (event.type == ConfigureNotify && windows.count(event.xconfigure.window)) {
            Watched& w = windows[event.xconfigure.window];
            w.width = event.xconfigure.width;
            w.height = event.xconfigure.height;
        } else if (event.type == MapNotify && windows.count(event.xmap.window)) {
            windows[event.xmap.window].mapped = true;
            if (tracing())
                std::fprintf(stderr, "%8.2f map %lx\n", at, event.xmap.window);
        } else if (event.type == DestroyNotify) {
            windows.erase(event.xdestroywindow.window);
        } else if (event.type == m_damageEvent + XDamageNotify) {
            const auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
            auto found = windows.find(notify->drawable);
            if (found == windows.end())
                continue;
            Watched& w = found->second;
            XserverRegion part = XFixesCreateRegion(m_display, nullptr, 0);
            // Moves the window's pending damage into part and clears it, so the next drawing
            // raises a new notify.
            XDamageSubtract(m_display, w.damage, None, part);
            XFixesUnionRegion(m_display, w.drawn, w.drawn, part);
            XFixesDestroyRegion(m_display, part);
            const long area = coveredArea(m_display, w.drawn, w.width, w.height);
            if (tracing())
                std::fprintf(stderr, "%8.2f damage %lx covered %ld of %d\n", at,
                             notify->drawable, area, w.width * w.height);
            // Full coverage is needed: an 800 by 600 window must have 480,000 pixels drawn.
            // Windows under 100 by 100 pixels are skipped, so a small helper window cannot end the
            // timing.
            if (w.mapped && w.width * w.height >= 100 * 100 && area >= long(w.width) * w.height)
                result = at;
        }
    }
    // The program is killed as soon as its frame is seen or the limit passes.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (auto& [window, watched] : windows)
        XFixesDestroyRegion(m_display, watched.drawn);
    // The server tears the ended program's windows down after it sees the connection close;
    // the next program starts only when that is done, so that no run pays for the one before.
    const double teardownEnd = nowMs() + 2000;
    while (!windows.empty() && nowMs() < teardownEnd) {
        if (!XPending(m_display)) {
            pollfd p{connection, POLLIN, 0};
            poll(&p, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == DestroyNotify)
            windows.erase(event.xdestroywindow.window);
    }
    // Discards whatever is still queued, so the next run starts with an empty queue.
    XSync(m_display, True); // drops the events of the ended program
    return result;
}
