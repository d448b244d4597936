// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/X11WindowSystem.h"

#include "platform/Log.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QLibrary>
#include <QScreen>
#include <QSizeF>
#include <QString>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include <xcb/xproto.h>

// Xlib's macros (None, Bool, Status, ...) clash with Qt: its headers come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// XTest's two calls, from libXtst loaded at the first click rather than
// linked: a run where no other program takes the foreground never clicks.
struct FakeInput {
    decltype(&XTestFakeMotionEvent) motion = nullptr;
    decltype(&XTestFakeButtonEvent) button = nullptr;
};

const FakeInput& fakeInput()
{
    static const FakeInput calls = [] {
        QLibrary library(QStringLiteral("Xtst"), 6);
        FakeInput found {
            reinterpret_cast<decltype(&XTestFakeMotionEvent)>(library.resolve("XTestFakeMotionEvent")),
            reinterpret_cast<decltype(&XTestFakeButtonEvent)>(library.resolve("XTestFakeButtonEvent"))
        };
        if (found.motion && found.button)
            return found;
        qCInfo(x11Log, "no XTest library (%s): the keeper raises the window but cannot click into it",
               qUtf8Printable(library.errorString()));
        return FakeInput {};
    }();
    return calls;
}

// Longest property read, in 32-bit units: titles and window lists stay far below.
constexpr long maxPropertyUnits = 1L << 16;
// How deep below a frame the client window is looked for.
constexpr int maxClientDepth = 3;
// The WM_STATE value of a window the manager does not show at all.
constexpr long withdrawnState = 0;
// Who asks the window manager: 1 is an ordinary program, 2 a pager or a
// taskbar acting for the user, which focus-stealing prevention lets through.
constexpr long sourceApplication = 1;
constexpr long sourceUser = 2;
// _NET_WM_STATE actions.
constexpr long stateRemove = 0;
constexpr long stateAdd = 1;
// _NET_MOVERESIZE_WINDOW: x, y, width and height given, placed by the frame's
// top-left corner.
constexpr long moveResizeAllGiven = (1L << 8) | (1L << 9) | (1L << 10) | (1L << 11);
constexpr long moveResizeSourceShift = 12;
constexpr int leftButton = 1;
// How long a window manager that keeps _NET_REQUEST_FRAME_EXTENTS may take to
// answer it (a few milliseconds when it is not busy), and how often its answer
// is looked for meanwhile.
constexpr auto frameAnswerWait = std::chrono::milliseconds(250);
constexpr auto frameAnswerPoll = std::chrono::milliseconds(1);
constexpr auto timePropertyName = "_JIANWUFEIHUA_SERVER_TIME";
// What Qt's connection must hear of a watched window: its properties
// changing, and its end.
constexpr long watchMask = PropertyChangeMask | StructureNotifyMask;
constexpr auto xcbEventType = "xcb_generic_event_t";
// The high bit of an event's type marks one sent by another client.
constexpr unsigned sentEventBit = 0x80;

int errorsSeen = 0;

int countError(Display*, XErrorEvent*)
{
    ++errorsSeen;
    return 0;
}

// Keeps X errors (a window that vanished between two calls) from reaching
// the default handler, which would end the program, for as long as it lives.
// Leaving it syncs, so errors of requests sent inside are counted inside.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display)
        : m_display(display)
        , m_previous(XSetErrorHandler(countError))
        , m_errorsBefore(errorsSeen)
    {
    }
    ~ErrorTrap()
    {
        settle();
        XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether any request so far failed; waits for the server's answers.
    bool failed()
    {
        settle();
        return errorsSeen != m_errorsBefore;
    }

private:
    // Waits for the server to answer every request sent, unless it already
    // has: after a request with a reply (a property read) the errors of all
    // requests before it have come, and a sync would only cost a round trip.
    void settle()
    {
        if (LastKnownRequestProcessed(m_display) + 1 != NextRequest(m_display))
            XSync(m_display, False);
    }

    Display* m_display;
    XErrorHandler m_previous;
    int m_errorsBefore;
};

Atom atomNamed(Display* display, const char* name) { return XInternAtom(display, name, False); }

std::vector<Window> childrenOf(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return {};
    std::vector<Window> result(children, children + count);
    if (children)
        XFree(children);
    return result;
}

Window parentOf(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

} // namespace

X11WindowSystem::X11WindowSystem()
{
    if (!qGuiApp) {
        qCInfo(x11Log, "no GUI application: no window-system calls, the keeper and the help watch do nothing");
        return;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) {
        qCInfo(x11Log,
               "Qt runs on \"%s\", not X11: no window-system calls, the keeper and the help watch do nothing",
               qUtf8Printable(QGuiApplication::platformName()));
        return;
    }
    m_display = x11->display();
    m_root = DefaultRootWindow(m_display);
    // The window manager's selection, through which it says it runs.
    const QByteArray managerSelection = "WM_S" + QByteArray::number(DefaultScreen(m_display));
    std::array names { "_NET_ACTIVE_WINDOW", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_PID", "_NET_WM_STATE",
                       "_NET_WM_STATE_ABOVE",
                       // Asked for by name, before the window first maps.
                       "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "WM_STATE",
                       managerSelection.constData() };
    std::array<Atom, names.size()> atoms {};
    // One round trip for all of them; Xlib keeps the names of atoms it knows.
    XInternAtoms(m_display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False, atoms.data());
    m_atoms = { atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5] };

    // Qt's connection listens on the root window already; the active window
    // and the window manager's lists change as properties of it.
    QCoreApplication::instance()->installNativeEventFilter(this);
    XWindowAttributes root {};
    if (XGetWindowAttributes(m_display, m_root, &root) && !(root.your_event_mask & PropertyChangeMask)) {
        m_rootMaskBefore = root.your_event_mask;
        XSelectInput(m_display, m_root, root.your_event_mask | PropertyChangeMask);
    }
}

X11WindowSystem::~X11WindowSystem()
{
    if (!m_display)
        return;
    if (auto* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    unwatch(m_front);
    unwatch(m_stateWindow);
    if (m_rootMaskBefore) {
        ErrorTrap trap(m_display);
        XSelectInput(m_display, m_root, *m_rootMaskBefore);
    }
    if (m_timeDisplay)
        XCloseDisplay(m_timeDisplay); // takes its window with it
}

bool X11WindowSystem::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != xcbEventType)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~sentEventBit) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        m_known.erase({ change->window, change->atom });
        const bool title = change->atom == m_atoms.netWmName || change->atom == XA_WM_NAME;
        if (title)
            m_titles.erase(change->window);
        if (change->atom == m_atoms.netWmState)
            m_onTopAsked.erase(change->window);
        if ((change->window == m_root && change->atom == m_atoms.netActiveWindow)
            || (change->window == m_front.window && title)
            || (change->window == m_stateWindow.window && change->atom == m_atoms.netWmState))
            tellForegroundChange();
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* end = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (end->window == m_front.window)
            tellForegroundChange();
        forget(end->window);
        for (Watch* slot : { &m_front, &m_stateWindow }) {
            if (slot->window == end->window)
                *slot = Watch();
        }
        break;
    }
    default:
        break;
    }
    return false; // Qt handles every event as before
}

void X11WindowSystem::tellForegroundChange()
{
    if (std::exchange(m_changeToTell, true))
        return;
    // Not from inside Qt's event handling: the listener may show and hide windows.
    QMetaObject::invokeMethod(
        &m_changeTeller,
        [this] {
            m_changeToTell = false;
            if (onForegroundChange)
                onForegroundChange();
        },
        Qt::QueuedConnection);
}

bool X11WindowSystem::watched(WindowId window) const
{
    return window && (window == m_root || window == m_front.window || window == m_stateWindow.window);
}

void X11WindowSystem::watch(Watch& slot, WindowId window)
{
    if (slot.window == window)
        return;
    unwatch(slot);
    if (!window)
        return;
    ErrorTrap trap(m_display);
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return;
    std::optional<long> maskBefore;
    if ((attributes.your_event_mask & watchMask) != watchMask) {
        // Selected before anything is read, so that no change after the
        // read goes unheard.
        XSelectInput(m_display, window, attributes.your_event_mask | watchMask);
        maskBefore = attributes.your_event_mask;
    }
    if (trap.failed())
        return; // gone meanwhile
    slot.window = window;
    slot.maskBefore = maskBefore;
}

void X11WindowSystem::unwatch(Watch& slot)
{
    const WindowId window = std::exchange(slot.window, 0);
    const std::optional<long> maskBefore = std::exchange(slot.maskBefore, std::nullopt);
    if (!window)
        return;
    Watch& other = &slot == &m_front ? m_stateWindow : m_front;
    if (other.window == window) {
        // Still watched: the other watch gives the mask back in the end.
        if (!other.maskBefore)
            other.maskBefore = maskBefore;
        return;
    }
    forget(window);
    if (maskBefore) {
        ErrorTrap trap(m_display);
        XSelectInput(m_display, window, *maskBefore);
    }
}

void X11WindowSystem::forget(WindowId window)
{
    m_known.erase(m_known.lower_bound({ window, 0 }), m_known.lower_bound({ window + 1, 0 }));
    m_titles.erase(window);
    m_onTopAsked.erase(window);
}

std::optional<X11WindowSystem::Property> X11WindowSystem::property(WindowId window, unsigned long name)
{
    const bool keep = watched(window);
    if (keep) {
        if (const auto known = m_known.find({ window, name }); known != m_known.end())
            return known->second;
    }
    ErrorTrap trap(m_display);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(m_display, window, name, 0, maxPropertyUnits, False, AnyPropertyType,
                                          &type, &format, &items, &remaining, &data);
    if (status != Success) {
        if (data)
            XFree(data);
        return std::nullopt; // no such window: nothing to keep
    }
    std::optional<Property> read;
    if (type != None) {
        read.emplace();
        read->type = type;
        read->format = format;
        read->items = items;
        const std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        if (data)
            read->bytes
                = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(items * itemSize));
    }
    if (data)
        XFree(data);
    if (keep)
        m_known[{ window, name }] = read;
    return read;
}

std::vector<unsigned long> X11WindowSystem::numbers(WindowId window, const char* name, unsigned long type)
{
    return numbers(window, atomNamed(m_display, name), type);
}

std::vector<unsigned long> X11WindowSystem::numbers(WindowId window, unsigned long name, unsigned long type)
{
    const auto read = property(window, name);
    if (!read || read->format != 32 || read->type != type || read->items == 0)
        return {};
    std::vector<unsigned long> numbers(read->items);
    std::memcpy(numbers.data(), read->bytes.constData(), numbers.size() * sizeof(long));
    return numbers;
}

bool X11WindowSystem::available() const { return m_display != nullptr; }

WindowSystem::WindowId X11WindowSystem::foregroundWindow()
{
    if (!m_display)
        return 0;
    const auto active = numbers(m_root, m_atoms.netActiveWindow, XA_WINDOW);
    const bool named = !active.empty() && active.front() != None;
    if (named == m_askingFocus) {
        m_askingFocus = !named;
        qCInfo(x11Log,
               named ? "the window manager names the active window: its changes are followed"
                     : "no active window named by a window manager: the input focus is asked at every tick");
    }
    const WindowId front = named ? active.front() : focusedClient();
    watch(m_front, front);
    m_frontHeard = m_front.window == front;
    return front;
}

bool X11WindowSystem::reportsForegroundChanges()
{
    // The input focus moves unreported; the active window, its title and
    // the state of a window asked about are reported while watched.
    return m_display && !m_askingFocus && m_frontHeard;
}

WindowSystem::WindowId X11WindowSystem::focusedClient()
{
    // No window manager keeps the active window (or it has not focused
    // anything yet): the input focus tells, often on a child window. Nothing
    // reports its moves to this connection, so it is asked each time.
    ErrorTrap trap(m_display);
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(m_display, &focus, &revertTo);
    if (focus == PointerRoot) {
        Window pointerRoot = 0;
        Window child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XQueryPointer(m_display, m_root, &pointerRoot, &child, &rootX, &rootY, &x, &y, &mask);
        focus = child;
    }
    if (focus == None || focus == m_root)
        return 0;
    const WindowId client = clientWindowOf(focus);
    return trap.failed() ? 0 : client;
}

Text X11WindowSystem::windowTitle(WindowId window)
{
    if (const auto known = m_titles.find(window); known != m_titles.end())
        return known->second;
    const auto unicode = unicodeTitle(window);
    Text title = unicode ? toText(*unicode) : Text();
    if (watched(window))
        m_titles[window] = title;
    return title;
}

std::int64_t X11WindowSystem::windowProcess(WindowId window)
{
    if (!m_display || !window)
        return 0;
    const auto pid = numbers(window, m_atoms.netWmPid, XA_CARDINAL);
    return pid.empty() ? 0 : static_cast<std::int64_t>(pid.front());
}

std::vector<WindowSystem::WindowId> X11WindowSystem::windowsTitled(const Text& title)
{
    std::vector<WindowId> titled;
    if (!m_display)
        return titled;
    for (const WindowId window : clientWindows()) {
        const auto windowTitle = unicodeTitle(window);
        if (windowTitle && toText(*windowTitle) == title)
            titled.push_back(window);
    }
    return titled;
}

std::vector<WindowSystem::WindowId> X11WindowSystem::windowsOfProcess(std::int64_t process)
{
    std::vector<WindowId> owned;
    if (!m_display || process <= 0)
        return owned;
    for (const WindowId window : clientWindows()) {
        if (windowProcess(window) == process)
            owned.push_back(window);
    }
    return owned;
}

void X11WindowSystem::bringToTop(WindowId window)
{
    if (!m_display || !window)
        return;
    {
        // The window manager turns this into raising the frame.
        ErrorTrap trap(m_display);
        XRaiseWindow(m_display, window);
    }
    if (windowManagerSupports("_NET_ACTIVE_WINDOW")) {
        const auto active = numbers(m_root, m_atoms.netActiveWindow, XA_WINDOW);
        const long current = active.empty() ? 0 : static_cast<long>(active.front());
        sendToRoot(window, "_NET_ACTIVE_WINDOW", { sourceUser, static_cast<long>(serverTime()), current, 0, 0 });
        return;
    }
    // Without a window manager the focus is ours to give.
    ErrorTrap trap(m_display);
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable)
        XSetInputFocus(m_display, window, RevertToParent, serverTime());
}

void X11WindowSystem::clickAt(QPoint screenPoint)
{
    if (!m_display)
        return;
    if (!m_hasXTest) {
        // Asked in the core protocol: the XTest library itself comes with the first click.
        int opcode = 0;
        int eventBase = 0;
        int errorBase = 0;
        m_hasXTest = XQueryExtension(m_display, XTestExtensionName, &opcode, &eventBase, &errorBase);
        if (!*m_hasXTest)
            qCInfo(x11Log,
                   "the X server has no XTest extension: the keeper raises the window but cannot click into it");
    }
    if (!*m_hasXTest)
        return;
    const FakeInput& fake = fakeInput();
    if (!fake.motion)
        return;
    fake.motion(m_display, DefaultScreen(m_display), screenPoint.x(), screenPoint.y(), CurrentTime);
    fake.button(m_display, leftButton, True, CurrentTime);
    fake.button(m_display, leftButton, False, CurrentTime);
    XFlush(m_display);
}

bool X11WindowSystem::pointShowsWindow(WindowId window, QPoint screenPoint)
{
    if (!m_display || !window)
        return false;
    ErrorTrap trap(m_display);
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    // The server's own answer: the topmost mapped child of the root whose
    // input area holds the point, which is where a click there goes. Windows
    // that only take input count, though nothing of them shows.
    int x = 0;
    int y = 0;
    Window under = None;
    if (!XTranslateCoordinates(m_display, m_root, m_root, screenPoint.x(), screenPoint.y(), &x, &y, &under))
        return false;
    return under != None && under == topLevelAncestor(window) && !trap.failed();
}

QRect X11WindowSystem::frameGeometry(WindowId window)
{
    if (!m_display || !window)
        return {};
    ErrorTrap trap(m_display);
    if (const auto extents = frameExtents(window)) {
        Window child = 0;
        int x = 0, y = 0;
        Window geometryRoot = 0;
        int ignoredX = 0, ignoredY = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        if (!XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child)
            || !XGetGeometry(m_display, window, &geometryRoot, &ignoredX, &ignoredY, &width, &height, &border,
                             &depth))
            return {};
        const auto [left, right, top, bottom] = *extents;
        return QRect(x - static_cast<int>(left), y - static_cast<int>(top), static_cast<int>(width + left + right),
                     static_cast<int>(height + top + bottom));
    }
    const Window topLevel = topLevelAncestor(window);
    Window geometryRoot = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!topLevel || !XGetGeometry(m_display, topLevel, &geometryRoot, &x, &y, &width, &height, &border, &depth))
        return {};
    return QRect(x, y, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border));
}

std::optional<QMargins> X11WindowSystem::windowFrame(WindowId window)
{
    if (!m_display || !window)
        return std::nullopt;
    const auto asMargins = [](const std::array<long, 4>& extents) {
        const auto [left, right, top, bottom] = extents;
        return QMargins(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                        static_cast<int>(bottom));
    };
    const auto toldFrame = [&]() -> std::optional<std::array<long, 4>> {
        ErrorTrap trap(m_display);
        auto extents = frameExtents(window);
        return trap.failed() ? std::nullopt : extents;
    };
    if (const auto extents = toldFrame())
        return asMargins(*extents);
    // A window manager owns the screen's WM_Sn selection (ICCCM); where none
    // does, nothing frames a window.
    const QByteArray selection = "WM_S" + QByteArray::number(DefaultScreen(m_display));
    if (XGetSelectionOwner(m_display, atomNamed(m_display, selection.constData())) == None)
        return QMargins();
    if (hasWmState(window)) {
        // Managed by a manager that keeps no _NET_FRAME_EXTENTS: the frame is
        // the window it put around the client.
        const QRect outer = frameGeometry(window);
        ErrorTrap trap(m_display);
        Window child = 0;
        int x = 0, y = 0;
        Window root = 0;
        int ignoredX = 0, ignoredY = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        if (outer.isEmpty()
            || !XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child)
            || !XGetGeometry(m_display, window, &root, &ignoredX, &ignoredY, &width, &height, &border, &depth))
            return std::nullopt;
        const QRect client(x, y, static_cast<int>(width), static_cast<int>(height));
        // A frame window not yet grown round the client tells nothing yet.
        if (!outer.contains(client))
            return std::nullopt;
        return QMargins(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                        outer.bottom() - client.bottom());
    }
    if (!windowManagerSupports("_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    // Not mapped yet: the manager answers the request by setting
    // _NET_FRAME_EXTENTS. Its events are Qt's to read, so the property
    // itself is looked at.
    if (m_frameAskedFor != window)
        sendToRoot(window, "_NET_REQUEST_FRAME_EXTENTS", {});
    const auto deadline = std::chrono::steady_clock::now() + frameAnswerWait;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(frameAnswerPoll);
        if (const auto extents = toldFrame())
            return asMargins(*extents);
    }
    qCInfo(x11Log, "the window manager did not tell the frame before mapping");
    return std::nullopt;
}

void X11WindowSystem::askWindowFrame(WindowId window)
{
    if (!m_display || !window || window == m_frameAskedFor || !windowManagerSupports("_NET_REQUEST_FRAME_EXTENTS"))
        return;
    sendToRoot(window, "_NET_REQUEST_FRAME_EXTENTS", {});
    m_frameAskedFor = window;
}

void X11WindowSystem::moveWindow(WindowId window, QRect frame)
{
    if (!m_display || !window || frame.isEmpty())
        return;
    ErrorTrap trap(m_display);
    const auto [left, right, top, bottom] = frameExtents(window).value_or(std::array<long, 4> {});
    const long clientWidth = std::max(1L, frame.width() - left - right);
    const long clientHeight = std::max(1L, frame.height() - top - bottom);
    if (windowManagerSupports("_NET_MOVERESIZE_WINDOW")) {
        sendToRoot(window, "_NET_MOVERESIZE_WINDOW",
                   { NorthWestGravity | moveResizeAllGiven | (sourceUser << moveResizeSourceShift), frame.x(),
                     frame.y(), clientWidth, clientHeight });
        return;
    }
    // A window manager that keeps no such message places the frame by the
    // client's gravity, north-west unless the client asked otherwise.
    XMoveResizeWindow(m_display, window, frame.x(), frame.y(), static_cast<unsigned int>(clientWidth),
                      static_cast<unsigned int>(clientHeight));
}

QSize X11WindowSystem::primaryScreenSize()
{
    if (!m_display)
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

void X11WindowSystem::setAlwaysOnTop(WindowId window, bool onTop)
{
    if (!m_display || !window)
        return;
    watch(m_stateWindow, window);
    ErrorTrap trap(m_display);
    const Atom above = m_atoms.netWmStateAbove;
    if (hasWmState(window) && windowManagerSupports("_NET_WM_STATE")) {
        sendToRoot(window, "_NET_WM_STATE",
                   { onTop ? stateAdd : stateRemove, static_cast<long>(above), 0, sourceApplication, 0 });
    } else {
        // Not managed yet: the window manager reads the property when it
        // maps the window.
        std::vector<unsigned long> atoms = numbers(window, m_atoms.netWmState, XA_ATOM);
        atoms.erase(std::remove(atoms.begin(), atoms.end(), above), atoms.end());
        if (onTop)
            atoms.push_back(above);
        XChangeProperty(m_display, window, m_atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    }
    // Until the window's state changes, the answer is the one asked for: a
    // manager that refuses is not asked again and again.
    if (watched(window))
        m_onTopAsked[window] = onTop;
}

bool X11WindowSystem::isAlwaysOnTop(WindowId window)
{
    if (!m_display || !window)
        return false;
    watch(m_stateWindow, window);
    if (const auto asked = m_onTopAsked.find(window); asked != m_onTopAsked.end())
        return asked->second;
    const auto atoms = numbers(window, m_atoms.netWmState, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), m_atoms.netWmStateAbove) != atoms.end();
}

std::optional<QString> X11WindowSystem::unicodeTitle(WindowId window)
{
    if (!m_display || !window)
        return std::nullopt;
    const Atom utf8 = m_atoms.utf8String;
    const auto netName = property(window, m_atoms.netWmName);
    if (netName && netName->type == utf8 && netName->format == 8)
        return QString::fromUtf8(netName->bytes);

    const auto name = property(window, XA_WM_NAME);
    if (!name || name->format != 8)
        return std::nullopt;
    if (name->type == XA_STRING)
        return QString::fromLatin1(name->bytes);
    if (name->type == utf8)
        return QString::fromUtf8(name->bytes);
    // Compound text and the like: Xlib knows how to read them.
    XTextProperty text {};
    text.value = reinterpret_cast<unsigned char*>(const_cast<char*>(name->bytes.constData()));
    text.encoding = name->type;
    text.format = name->format;
    text.nitems = static_cast<unsigned long>(name->bytes.size());
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(m_display, &text, &list, &count) != Success || !list)
        return std::nullopt;
    QString title;
    for (int i = 0; i < count; ++i)
        title += QString::fromUtf8(list[i]);
    XFreeStringList(list);
    return title;
}

WindowSystem::WindowId X11WindowSystem::clientWindowOf(WindowId window)
{
    // The focus may sit on a frame or on a child of the client: the client
    // is the first window below the top-level one that the manager marked.
    const Window topLevel = topLevelAncestor(window);
    std::vector<Window> level { topLevel };
    for (int depth = 0; depth < maxClientDepth && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (const Window candidate : level) {
            if (hasWmState(candidate))
                return candidate;
            const auto children = childrenOf(m_display, candidate);
            next.insert(next.end(), children.begin(), children.end());
        }
        level = std::move(next);
    }
    return topLevel; // no window manager: the top-level window is the client
}

WindowSystem::WindowId X11WindowSystem::topLevelAncestor(WindowId window)
{
    Window current = window;
    while (current) {
        const Window parent = parentOf(m_display, current);
        if (!parent)
            return 0;
        if (parent == m_root)
            return current;
        current = parent;
    }
    return 0;
}

std::vector<WindowSystem::WindowId> X11WindowSystem::clientWindows()
{
    const auto managed = numbers(m_root, "_NET_CLIENT_LIST", XA_WINDOW);
    if (!managed.empty())
        return { managed.begin(), managed.end() };
    ErrorTrap trap(m_display);
    std::vector<WindowId> clients;
    for (const Window topLevel : childrenOf(m_display, m_root))
        clients.push_back(clientWindowOf(topLevel));
    return clients;
}

bool X11WindowSystem::hasWmState(WindowId window)
{
    const Atom wmState = atomNamed(m_display, "WM_STATE");
    const auto state = property(window, wmState);
    if (!state || state->type != wmState || state->format != 32 || state->items == 0)
        return false;
    long value = 0;
    std::memcpy(&value, state->bytes.constData(), sizeof value);
    return value != withdrawnState;
}

bool X11WindowSystem::windowManagerSupports(const char* atomName)
{
    const auto supported = numbers(m_root, "_NET_SUPPORTED", XA_ATOM);
    return std::find(supported.begin(), supported.end(), atomNamed(m_display, atomName)) != supported.end();
}

std::optional<std::array<long, 4>> X11WindowSystem::frameExtents(WindowId window)
{
    const auto extents = numbers(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() != 4)
        return std::nullopt;
    return std::array<long, 4> { static_cast<long>(extents[0]), static_cast<long>(extents[1]),
                                 static_cast<long>(extents[2]), static_cast<long>(extents[3]) };
}

// Also a current time for the requests that window managers check.
std::uint32_t X11WindowSystem::serverTime()
{
    if (!m_display)
        return CurrentTime;
    if (!m_timeDisplayTried)
        openTimeDisplay();
    if (!m_timeDisplay || !m_timeWindow)
        return CurrentTime;
    // Appending nothing to a property of our own window changes nothing but
    // makes the server report the moment, on our own connection.
    const Atom timeProperty = atomNamed(m_timeDisplay, timePropertyName);
    XChangeProperty(m_timeDisplay, m_timeWindow, timeProperty, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XSync(m_timeDisplay, False);
    unsigned long time = CurrentTime;
    XEvent event;
    while (XCheckTypedWindowEvent(m_timeDisplay, m_timeWindow, PropertyNotify, &event))
        time = event.xproperty.time;
    return static_cast<std::uint32_t>(time);
}

void X11WindowSystem::openTimeDisplay()
{
    m_timeDisplayTried = true;
    m_timeDisplay = XOpenDisplay(DisplayString(m_display));
    if (!m_timeDisplay) {
        qCInfo(x11Log, "no second connection to %s: requests carry no server time", DisplayString(m_display));
        return;
    }
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.event_mask = PropertyChangeMask;
    m_timeWindow = XCreateWindow(m_timeDisplay, DefaultRootWindow(m_timeDisplay), -1, -1, 1, 1, 0, CopyFromParent,
                                 InputOnly, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XFlush(m_timeDisplay);
}

void X11WindowSystem::sendToRoot(WindowId window, const char* messageType, const std::array<long, 5>& data)
{
    ErrorTrap trap(m_display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atomNamed(m_display, messageType);
    event.xclient.format = 32;
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}
