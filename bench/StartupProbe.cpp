// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program on the X display in $DISPLAY and watches its window from
// outside, through the X server:
//   map    the window becomes viewable,
//   paint  the first drawing into it (an X Damage report),
//   final  the first drawing over at least half the window after its last
//          change of size: from then on the learner sees the window as it stays,
//   cpu    the CPU time of all the program's threads at its first paint,
// then, one second after the map, its resident memory (VmRSS, RssAnon,
// RssFile, Pss), and with --idle the CPU time it spends over that many
// seconds after the keys of --keys (one "a" unless told, "" for none) are
// typed into it, and how often its threads woke meanwhile.
// Prints one line of name=value pairs and ends the program.
//   startup_probe [--settle ms] [--idle seconds] [--keys "keysym ..."] -- program [args...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int defaultSettleMs = 1000;
constexpr int giveUpMs = 20000;

double nowMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The CPU time of every thread of the process, in ms, from the scheduler's
// own accounting (nanoseconds, not clock ticks).
double processCpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    double total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long onCpuNs = 0;
        if (stat >> onCpuNs)
            total += double(onCpuNs) / 1e6;
    }
    closedir(dir);
    return total;
}

// How often the threads of the process have been put on a CPU so far (the
// scheduler's count, the third figure of schedstat): each time one woke.
long long processWakeUps(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long onCpuNs = 0, waitingNs = 0, runs = 0;
        if (stat >> onCpuNs >> waitingNs >> runs)
            total += static_cast<long long>(runs);
    }
    closedir(dir);
    return total;
}

long statusKiB(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

long pssKiB(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("Pss:", 0) == 0)
            return std::atol(line.c_str() + 4);
    return -1;
}

long windowPid(Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data)
            == Success
        && data && format == 32 && count == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

void usage()
{
    std::fprintf(stderr,
                 "usage: startup_probe [--settle ms] [--idle seconds] [--key keysym] -- program [args...]\n");
}

} // namespace

int main(int argc, char** argv)
{
    int settleMs = defaultSettleMs;
    int idleSeconds = 0;
    std::string keys = "a";
    int first = 1;
    for (; first < argc; ++first) {
        const std::string option = argv[first];
        if (option == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc) {
            usage();
            return 2;
        }
        if (option == "--settle")
            settleMs = std::atoi(argv[++first]);
        else if (option == "--idle")
            idleSeconds = std::atoi(argv[++first]);
        else if (option == "--keys")
            keys = argv[++first];
        else {
            usage();
            return 2;
        }
    }
    if (first >= argc) {
        usage();
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_probe: the X server has no Damage extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::_Exit(127);
    }

    Window window = None;
    int width = 0, height = 0;
    double mapped = -1, painted = -1, final = -1, cpuAtPaint = -1;
    // Rectangles of one drawing arrive as several reports with one timestamp.
    Time burst = 0;
    long burstArea = 0;
    bool burstCounted = false;

    const auto watch = [&](Window candidate) {
        if (window != None)
            return;
        XSelectInput(display, candidate, StructureNotifyMask | PropertyChangeMask);
        XSync(display, False);
        if (windowPid(display, candidate, pidAtom) != pid)
            return;
        XWindowAttributes attributes {};
        if (!XGetWindowAttributes(display, candidate, &attributes) || attributes.c_class != InputOutput)
            return;
        window = candidate;
        width = attributes.width;
        height = attributes.height;
        XDamageCreate(display, window, XDamageReportRawRectangles);
        if (attributes.map_state == IsViewable)
            mapped = nowMs() - start;
    };

    const int fd = ConnectionNumber(display);
    for (;;) {
        const double elapsed = nowMs() - start;
        if (mapped >= 0 && elapsed > mapped + settleMs)
            break;
        if (elapsed > giveUpMs || waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_probe: %s showed no window\n", argv[first]);
            kill(pid, SIGKILL);
            return 1;
        }
        if (!XPending(display)) {
            pollfd ready { fd, POLLIN, 0 };
            poll(&ready, 1, 5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double at = nowMs() - start;
        if (event.type == CreateNotify && window == None) {
            watch(event.xcreatewindow.window);
        } else if (event.type == PropertyNotify && window == None && event.xproperty.atom == pidAtom) {
            watch(event.xproperty.window);
        } else if (event.type == MapNotify && event.xmap.window == window && mapped < 0) {
            mapped = at;
        } else if (event.type == ConfigureNotify && event.xconfigure.window == window) {
            if (event.xconfigure.width != width || event.xconfigure.height != height) {
                width = event.xconfigure.width;
                height = event.xconfigure.height;
                final = -1;
            }
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (damage.drawable != window)
                continue;
            if (painted < 0) {
                painted = at;
                cpuAtPaint = processCpuMs(pid);
            }
            if (damage.timestamp != burst) {
                burst = damage.timestamp;
                burstArea = 0;
                burstCounted = false;
            }
            burstArea += long(damage.area.width) * damage.area.height;
            if (!burstCounted && burstArea * 2 >= long(width) * height) {
                burstCounted = true;
                if (final < 0)
                    final = at;
            }
        }
    }

    std::ostringstream line;
    line << "map_ms=" << mapped << " paint_ms=" << painted << " final_ms=" << final
         << " cpu_paint_ms=" << cpuAtPaint << " rss_kib=" << statusKiB(pid, "VmRSS")
         << " anon_kib=" << statusKiB(pid, "RssAnon") << " file_kib=" << statusKiB(pid, "RssFile")
         << " pss_kib=" << pssKiB(pid);

    if (idleSeconds > 0) {
        std::istringstream names(keys);
        for (std::string name; names >> name;) {
            const KeySym symbol = XStringToKeysym(name.c_str());
            const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
            if (!code)
                continue;
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            XFlush(display);
            usleep(50000);
        }
        sleep(1);
        const double before = processCpuMs(pid);
        const long long wakeUpsBefore = processWakeUps(pid);
        sleep(static_cast<unsigned>(idleSeconds));
        const double after = processCpuMs(pid);
        const long long wakeUpsAfter = processWakeUps(pid);
        line << " idle_cpu_ms=" << (after - before) << " idle_wakeups=" << (wakeUpsAfter - wakeUpsBefore)
             << " idle_s=" << idleSeconds;
    }

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::printf("%s\n", line.str().c_str());
    XCloseDisplay(display);
    return 0;
}
