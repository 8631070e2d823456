// orvalis-paintwatch: times a program from outside, through the X server, so
// that the reader and a bare Qt window are measured the same way.
//
//   orvalis-paintwatch [--title TEXT] [--keys N] [--click] -- COMMAND [ARG ...]
//
// It starts COMMAND on $DISPLAY and waits for the first top-level window
// whose name holds TEXT to be drawn into (an X DAMAGE event; the report the
// server makes at once when the watch begins on a window already on the
// screen is no drawing and does not count). It prints
//   first-paint-ms F  vmhwm-kib M
// F from just before the start of COMMAND to that first drawing, M the
// program's peak resident memory (VmHWM) a moment later, when the window has
// been quiet for 300 ms. With --keys N it then sends N presses of Page Down
// through XTEST, one at a time, each when the window has been quiet for
// 30 ms, and prints the median and quartiles of the time from the press to
// the first drawing that follows it, and to the last one (the drawing after
// which the window stays quiet for 20 ms):
//   key-to-screen-ms first median .. q1 .. q3 ..  last median .. ..
// With --click it first clicks the middle of the window, as a reader clicks
// into the text before paging through it: the presses then go to the control
// there (the page box of the reader and of the bare window), not to the one
// that has the focus when the window opens.
// COMMAND is then ended with SIGTERM.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "orvalis-paintwatch: %s\n", what);
    std::exit(2);
}

struct Watch {
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;
    std::string title;
    std::set<xcb_window_t> seen;
    xcb_window_t target = 0;
    xcb_damage_damage_t damage = 0;
    // A window already on the screen when its damage object is made is
    // reported damaged whole at once, before anything is drawn into it. That
    // report carries the sequence number of the request that made the
    // object, and is no drawing.
    uint32_t madeAt = 0;
    std::optional<Clock::time_point> reportOfTheMaking;

    std::string nameOf(xcb_window_t w)
    {
        std::string name;
        for (xcb_atom_t atom : { atomOf("_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME) }) {
            xcb_get_property_reply_t *r = xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
            if (r) {
                name.append(static_cast<const char *>(xcb_get_property_value(r)),
                    xcb_get_property_value_length(r));
                std::free(r);
            }
            if (!name.empty())
                break;
        }
        return name;
    }

    xcb_atom_t atomOf(const char *name)
    {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return atom;
    }

    // A new top-level window (or a window manager's frame's child): watch
    // its name; once it holds the title, watch its drawing.
    void consider(xcb_window_t w)
    {
        if (target || !seen.insert(w).second)
            return;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
        checkName(w);
    }

    void checkName(xcb_window_t w)
    {
        if (target || nameOf(w).find(title) == std::string::npos)
            return;
        target = w;
        damage = xcb_generate_id(c);
        madeAt = xcb_damage_create(c, damage, w, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY).sequence;
        // A request behind it, so that whatever is drawn later carries a
        // later sequence number.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    // Waits up to timeoutMs for an event; returns whether the target was
    // drawn into.
    bool next(int timeoutMs)
    {
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            pollfd p { xcb_get_file_descriptor(c), POLLIN, 0 };
            if (poll(&p, 1, timeoutMs) <= 0)
                return false;
            e = xcb_poll_for_event(c);
            if (!e)
                return false;
        }
        bool drawn = false;
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY)
            consider(reinterpret_cast<xcb_create_notify_event_t *>(e)->window);
        else if (type == XCB_PROPERTY_NOTIFY)
            checkName(reinterpret_cast<xcb_property_notify_event_t *>(e)->window);
        else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
            auto *d = reinterpret_cast<xcb_damage_notify_event_t *>(e);
            if (d->drawable == target) {
                drawn = e->full_sequence != madeAt;
                if (!drawn)
                    reportOfTheMaking = Clock::now();
                xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
                xcb_flush(c);
            }
        }
        std::free(e);
        return drawn;
    }

    // Waits until the target has not been drawn into for quietMs.
    void settle(int quietMs)
    {
        auto last = Clock::now();
        while (msSince(last) < quietMs)
            if (next(quietMs))
                last = Clock::now();
    }
};

long vmhwmKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[std::size_t(q * double(v.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char *argv[])
{
    Watch watch;
    int keys = 0;
    bool click = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--title" && i + 1 < argc)
            watch.title = argv[++i];
        else if (a == "--keys" && i + 1 < argc)
            keys = std::atoi(argv[++i]);
        else if (a == "--click")
            click = true;
        else if (a == "--") {
            ++i;
            break;
        } else
            fail("usage: orvalis-paintwatch [--title TEXT] [--keys N] [--click] -- COMMAND "
                 "[ARG ...]");
    }
    if (i >= argc)
        fail("no command given");

    watch.c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(watch.c))
        fail("cannot open the display");
    watch.root = xcb_setup_roots_iterator(xcb_get_setup(watch.c)).data->root;
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(watch.c, &xcb_damage_id);
    if (!ext || !ext->present)
        fail("the X server has no DAMAGE extension");
    watch.damageEvent = ext->first_event;
    std::free(xcb_damage_query_version_reply(watch.c,
        xcb_damage_query_version(watch.c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch.c, watch.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(watch.c);

    const Clock::time_point t0 = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[i], argv + i);
        _exit(127);
    }
    double firstPaint = -1;
    while (firstPaint < 0) {
        if (watch.next(100) && watch.target)
            firstPaint = msSince(t0);
        // Drawn into before it was watched, it is drawn no more: the report
        // of the making is all there is, and stands for the drawing.
        if (firstPaint < 0 && watch.reportOfTheMaking && msSince(*watch.reportOfTheMaking) > 1000) {
            std::fprintf(
                stderr, "orvalis-paintwatch: the window was drawn before it was watched\n");
            firstPaint
                = std::chrono::duration<double, std::milli>(*watch.reportOfTheMaking - t0).count();
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            fail("the command ended before its window was drawn");
        if (msSince(t0) > 60000)
            fail("no window drawn within a minute");
    }
    watch.settle(300);
    std::printf("first-paint-ms %.2f  vmhwm-kib %ld\n", firstPaint, vmhwmKib(child));

    if (keys > 0) {
        // As a window manager would on a click: the window takes the keys.
        xcb_set_input_focus(watch.c, XCB_INPUT_FOCUS_POINTER_ROOT, watch.target, XCB_CURRENT_TIME);
        xcb_flush(watch.c);
        watch.settle(100);
        if (click) {
            xcb_get_geometry_reply_t *g
                = xcb_get_geometry_reply(watch.c, xcb_get_geometry(watch.c, watch.target), nullptr);
            xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(watch.c,
                xcb_translate_coordinates(watch.c, watch.target, watch.root, 0, 0), nullptr);
            if (!g || !at)
                fail("cannot find where the window is");
            const int16_t x = int16_t(at->dst_x + g->width / 2);
            const int16_t y = int16_t(at->dst_y + g->height / 2);
            std::free(g);
            std::free(at);
            xcb_test_fake_input(
                watch.c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, watch.root, x, y, 0);
            xcb_test_fake_input(watch.c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(
                watch.c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(watch.c);
            watch.settle(300);
        }
        const xcb_keycode_t pageDown = 117; // Next (Page Down) in Xvfb's default keymap
        std::vector<double> times;
        std::vector<double> lastTimes;
        for (int k = 0; k < keys; ++k) {
            watch.settle(30);
            const Clock::time_point pressed = Clock::now();
            xcb_test_fake_input(
                watch.c, XCB_KEY_PRESS, pageDown, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(
                watch.c, XCB_KEY_RELEASE, pageDown, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(watch.c);
            bool drawn = false;
            while (!drawn && msSince(pressed) < 2000)
                drawn = watch.next(2000);
            if (!drawn)
                continue;
            times.push_back(msSince(pressed));
            // The last drawing of the turn: the one after which the window
            // stays quiet for 20 ms.
            double last = times.back();
            for (;;) {
                const double before = msSince(pressed);
                if (!watch.next(20) && msSince(pressed) - before >= 19)
                    break;
                last = msSince(pressed);
            }
            lastTimes.push_back(last);
        }
        if (times.empty())
            fail("no key press was drawn");
        std::printf("key-to-screen-ms first median %.3f q1 %.3f q3 %.3f  last median %.3f q1 %.3f "
                    "q3 %.3f  presses drawn %zu of %d\n",
            quantile(times, 0.5), quantile(times, 0.25), quantile(times, 0.75),
            quantile(lastTimes, 0.5), quantile(lastTimes, 0.25), quantile(lastTimes, 0.75),
            times.size(), keys);
    }
    std::fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(watch.c);
    return 0;
}
