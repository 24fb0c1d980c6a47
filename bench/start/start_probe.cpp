// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program on the X display of $DISPLAY (a private Xvfb) and watches it from outside:
// when its window is mapped, when its painting settles (the end of the first burst of drawing
// into the window that is followed by a quiet spell), and its resident memory two seconds after
// the map. Then ends the program. Prints "map_ms settle_ms rss_kib", times from the start.
// Usage: start_probe PROGRAM [ARGUMENTS...]

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds quietSpell{300};
constexpr std::chrono::milliseconds memoryAfterMap{2000};
constexpr std::chrono::seconds giveUp{30};

double msSince(Clock::time_point start, Clock::time_point when) {
    return std::chrono::duration<double, std::milli>(when - start).count();
}

long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: start_probe PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fputs("start_probe: no X display with the DAMAGE extension\n", stderr);
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // Windows are watched from their creation, so that no drawing before the map is missed.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::perror("start_probe: exec");
        _exit(127);
    }

    std::optional<Clock::time_point> mapped;
    std::optional<Clock::time_point> lastDrawn;
    std::optional<Clock::time_point> settled;
    long rss = -1;
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const Clock::time_point now = Clock::now();
            if (event.type == CreateNotify) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            } else if (event.type == MapNotify && !mapped) {
                mapped = now;
            } else if (event.type == damageEvent + XDamageNotify && mapped && !settled) {
                lastDrawn = now;
            }
        }
        const Clock::time_point now = Clock::now();
        if (mapped && !settled && lastDrawn && now - *lastDrawn >= quietSpell) {
            settled = lastDrawn;
        }
        if (mapped && rss < 0 && now - *mapped >= memoryAfterMap) {
            rss = residentKib(pid);
        }
        if ((settled && rss >= 0) || now - start > giveUp) {
            break;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 1000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    if (!mapped || !settled || rss < 0) {
        std::fputs("start_probe: the window was not mapped and drawn in time\n", stderr);
        return 1;
    }
    std::printf("%.1f %.1f %ld\n", msSince(start, *mapped), msSince(start, *settled), rss);
    return 0;
}
