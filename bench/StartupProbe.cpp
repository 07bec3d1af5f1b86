// startup_probe RUNS COMMAND [ARG ...] -- OTHER [ARG ...]
// Starts each command RUNS times in turn on the X display of $DISPLAY and
// prints, for each run, the milliseconds from starting the process to the
// first painted pixel of a window it shows; then each one's median and the
// ratio of the medians. A window counts as painted when the pixel at its
// centre is no longer the root window's black (start the server with -br).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A window may go between listing it and asking for it; that is no error here.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool AnyWindowPainted(Display* display)
{
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0)
        return false;
    bool painted = false;
    for (unsigned int i = 0; i < count && !painted; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable ||
            attributes.width < 16 || attributes.height < 16)
            continue;
        XImage* image = XGetImage(display, root, attributes.x + attributes.width / 2,
                                  attributes.y + attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            continue;
        painted = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
        XDestroyImage(image);
    }
    if (children != nullptr)
        XFree(children);
    return painted;
}

// Milliseconds from fork to the first painted window; -1 after 20 s.
double TimeToFirstPaint(Display* display, const std::vector<char*>& command)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command.data());
        std::perror(command[0]);
        _exit(127);
    }
    double ms = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (AnyWindowPainted(display)) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // The next run begins on an empty screen.
    while (AnyWindowPainted(display))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: startup_probe RUNS COMMAND [ARG ...] -- OTHER [ARG ...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<char*> commands[2];
    int which = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--" && which == 0)
            which = 1;
        else
            commands[which].push_back(argv[i]);
    }
    if (runs < 1 || commands[0].empty() || commands[1].empty()) {
        std::fprintf(stderr, "startup_probe: give a number of runs and two commands\n");
        return 2;
    }
    commands[0].push_back(nullptr);
    commands[1].push_back(nullptr);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    std::vector<double> times[2];
    for (int run = 0; run < runs; ++run) {
        for (int c = 0; c < 2; ++c) {
            const double ms = TimeToFirstPaint(display, commands[c]);
            if (ms < 0) {
                std::fprintf(stderr, "startup_probe: %s showed no painted window\n", commands[c][0]);
                return 1;
            }
            times[c].push_back(ms);
            std::printf("run %d\t%s\t%.1f ms\n", run + 1, commands[c][0], ms);
        }
    }
    const double a = Median(times[0]);
    const double b = Median(times[1]);
    std::printf("median\t%s\t%.1f ms\n", commands[0][0], a);
    std::printf("median\t%s\t%.1f ms\n", commands[1][0], b);
    std::printf("ratio\t%.2f\n", a / b);
    XCloseDisplay(display);
    return 0;
}
