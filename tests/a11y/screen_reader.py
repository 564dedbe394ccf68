#!/usr/bin/python3
"""Drives the real program through AT-SPI, as a screen reader would.

Starts Xvfb, a D-Bus session bus and the accessibility bus, runs the built program on a
temporary working folder whose Powerball.db is made by `quorvane import` of the bundled
history, and checks what a screen reader is told:
  - every top-level window (start-up window, main window, Enter Results, search, viewer,
    About) is a dialog or a frame and is named by its title;
  - the date label of the entry and search dialogs reads the accepted date, and is
    described as the drawing date; the entry dialog's add-on boxes are named and open;
  - the Games caption is a label whose text is the drawing count after Load History;
  - the Patterns window's tables are read by their titles and cells, and the line-up's
    choice and its answer are read;
  - Escape in the search dialog closes it and makes no pick, and a day chosen there with
    the arrow keys and Return is accepted as a click would accept it.

Exit status: 0 passed, 1 failed, 77 skipped (a service is missing outside CI; with CI set
a missing service is a failure). Every process it starts is ended before it returns.
"""

import argparse
import datetime
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

SKIP = 77
WAIT_S = 60  # how long any one thing may take to appear on a loaded machine
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
MARKER = "QV_A11Y_TEST_RUN"


class Missing(Exception):
    """A service or tool the test needs is not there."""


class Failed(Exception):
    """A check failed."""


class Processes:
    """The processes this test starts, each in its own session, and whatever they start."""

    def __init__(self, env):
        self.env = env
        self.started = []

    def start(self, args, **kwargs):
        proc = subprocess.Popen(args, env=kwargs.pop("env", self.env), start_new_session=True, **kwargs)
        self.started.append(proc)
        return proc

    def stop_all(self):
        for proc in reversed(self.started):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        deadline = time.monotonic() + 10
        for proc in reversed(self.started):
            try:
                proc.wait(timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                proc.wait()
        # Bus-activated services (the registry daemon) leave their starter's process
        # group; they carry this run's marker in their environment.
        for pid in self.marked_pids():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def marked_pids(self):
        token = ("%s=%s" % (MARKER, self.env[MARKER])).encode()
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if token in f.read().split(b"\0"):
                        pids.append(int(entry))
            except OSError:
                pass
        return pids


def read_line(stream, seconds, what):
    """The first line a child writes to a pipe, within the given time."""
    ready, _, _ = select.select([stream], [], [], seconds)
    if not ready:
        raise Missing("%s did not answer within %d s" % (what, seconds))
    line = stream.readline().decode().strip()
    if not line:
        raise Missing("%s ended without answering" % what)
    return line


def start_services(procs, env, log):
    for tool in ("Xvfb", "dbus-daemon"):
        if shutil.which(tool) is None:
            raise Missing("%s is not installed (scripts/install-deps installs it)" % tool)
    if not os.access(BUS_LAUNCHER, os.X_OK):
        raise Missing("%s is not installed (at-spi2-core)" % BUS_LAUNCHER)

    read_fd, write_fd = os.pipe()
    xvfb = procs.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                        "-noreset"],
                       pass_fds=[write_fd], stdout=log, stderr=log)
    os.close(write_fd)
    with os.fdopen(read_fd, "rb") as pipe:
        env["DISPLAY"] = ":" + read_line(pipe, WAIT_S, "Xvfb")
    if xvfb.poll() is not None:
        raise Missing("Xvfb exited at once")

    bus = procs.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                      stderr=log)
    env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout, WAIT_S, "dbus-daemon")

    procs.start([BUS_LAUNCHER, "--launch-immediately"], stdout=log, stderr=log)
    os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Gio
    except (ImportError, ValueError) as e:
        raise Missing("python3-gi with Atspi is not installed: %s" % e)
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    deadline = time.monotonic() + WAIT_S
    while True:
        try:
            session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                              Gio.DBusCallFlags.NONE, 2000, None)
            break
        except Exception as e:  # not on the bus yet
            if time.monotonic() > deadline:
                raise Missing("the accessibility bus did not come up: %s" % e)
            time.sleep(0.2)
    try:
        import pyatspi
    except ImportError as e:
        raise Missing("python3-pyatspi is not installed: %s" % e)
    return pyatspi


class Screen:
    """What a screen reader reads of the program, through pyatspi."""

    def __init__(self, pyatspi, program):
        self.at = pyatspi
        self.program = program

    def wait(self, what, probe):
        deadline = time.monotonic() + WAIT_S
        while True:
            if self.program.poll() is not None:
                raise Failed("the program ended (status %s) while waiting for %s" % (self.program.returncode, what))
            try:
                found = probe()
            except Exception:  # an object went away while it was read; read again
                found = None
            if found:
                return found
            if time.monotonic() > deadline:
                raise Failed("%s did not appear within %d s" % (what, WAIT_S))
            time.sleep(0.1)

    def app(self):
        desktop = self.at.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == "quorvane":
                return child
        return None

    def windows(self):
        app = self.app()
        return [app.getChildAtIndex(i) for i in range(app.childCount)] if app else []

    def window(self, name):
        return self.wait('the window "%s"' % name,
                         lambda: next((w for w in self.windows() if w is not None and w.name == name), None))

    def dump(self):
        """The program's tree as a screen reader sees it, for a failure report."""
        lines = []

        def walk(node, depth):
            if node is None or depth > 8:
                return
            lines.append("%s%s %r%s" % ("  " * depth, node.getRoleName(), node.name,
                                        " (%s)" % node.description if node.description else ""))
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
            cells = [c.name for c in children if c is not None and c.getRoleName() == "table cell"]
            if cells:
                lines.append("%s%d cells: %s" % ("  " * (depth + 1), len(cells), " ".join(cells[:60])))
            for child in children:
                if child is not None and child.getRoleName() != "table cell":
                    walk(child, depth + 1)
        try:
            walk(self.app(), 0)
        except Exception as e:  # the program went away meanwhile
            lines.append("(%s)" % e)
        return "\n".join(lines)

    @staticmethod
    def descendants(root, keep):
        found, stack = [], [root]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            if keep(node):
                found.append(node)
            # The cells of lists and calendars are leaves; skip walking into them.
            if node.getRoleName() not in ("table cell", "list item"):
                stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        return found

    def control(self, root, role, name):
        return self.wait('%s "%s"' % (role, name), lambda: next(
            iter(self.descendants(root, lambda n: n.getRoleName() == role and n.name == name)), None))

    def press(self, button):
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)

    def click(self, accessible, kind="b1c"):
        x, y, w, h = accessible.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        self.at.Registry.generateMouseEvent(x + w // 2, y + h // 2, kind)

    def labelled_by(self, root, label_text):
        """The control that the label with this text names (its buddy)."""
        def probe():
            for label in self.descendants(root, lambda n: n.getRoleName() == "label" and n.name == label_text):
                for relation in label.getRelationSet():
                    if relation.getRelationType() == self.at.RELATION_LABEL_FOR and relation.getNTargets():
                        return relation.getTarget(0)
            return None
        return self.wait('the control labelled "%s"' % label_text, probe)


class Checks:
    def __init__(self):
        self.failures = []

    def equal(self, what, actual, expected):
        if actual != expected:
            self.failures.append("%s: %r, expected %r" % (what, actual, expected))
        else:
            print("ok   %s: %r" % (what, actual))


def expect_window(checks, window, role, name):
    checks.equal('role of "%s"' % name, window.getRoleName(), role)


MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]


def drawing_day_of_last_month(today, weekday):
    """The day of last month between the 15th and the 21st that falls on weekday (Monday 0).
    Those days show once only in a month calendar, and are before today."""
    first = today.replace(day=1) - datetime.timedelta(days=1)
    for day in range(15, 22):
        d = first.replace(day=day)
        if d.weekday() == weekday:
            return d
    raise AssertionError("unreachable")


def accept_date(screen, checks, dialog, title):
    """Turns the calendar back a month, clicks a Wednesday and reads the date label."""
    calendar = screen.wait("the calendar of " + title, lambda: next(iter(screen.descendants(
        dialog, lambda n: n.getRoleName() == "table")), None))
    previous = screen.control(calendar, "push button", "Previous month")
    day = drawing_day_of_last_month(datetime.date.today(), 2)
    screen.press(previous)
    # The calendar's month and year buttons name the month its cells show.
    screen.control(calendar, "push button", MONTHS[day.month - 1])
    screen.control(calendar, "push button", str(day.year))
    cell = screen.wait("day %d of last month" % day.day, lambda: next(iter(screen.descendants(
        calendar, lambda n: n.getRoleName() == "table cell" and n.name == str(day.day))), None))
    screen.click(cell)
    expected = "%d/%d/%d" % (day.month, day.day, day.year)
    date_label = screen.labelled_by(dialog, "Drawing Date: ")
    screen.wait("the accepted date in " + title, lambda: date_label.name == expected)
    checks.equal("role of the date label of " + title, date_label.getRoleName(), "label")
    checks.equal("name of the date label of " + title, date_label.name, expected)
    checks.equal("description of the date label of " + title, date_label.description, "Drawing date")


KEYSYMS = {"Escape": 0xFF1B, "Return": 0xFF0D, "Left": 0xFF51, "Up": 0xFF52}


def key(screen, name):
    """Presses and releases a key by its X keysym, as the keyboard would."""
    screen.at.Registry.generateKeyboardEvent(KEYSYMS[name], None, screen.at.KEY_SYM)
    time.sleep(0.2)


def check_search_by_keyboard(screen, checks, main):
    """With Super Picks enabled: Escape in Search by date closes it and makes no pick; a
    day chosen with the arrow keys and Return is accepted as a click would accept it."""
    title = screen.control(main, "label", "Top Previous PowerBall Winners")
    games = "History Games: 817"
    search_item = screen.control(main, "menu item", "Get results for a specific date")

    screen.press(search_item)
    search = screen.window("Search History for Winners by Date")
    screen.wait("the search window active", lambda: search.getState().contains(screen.at.STATE_ACTIVE))
    key(screen, "Escape")
    screen.wait("the search window closed by Escape",
                lambda: all(w is None or w.name != search.name for w in screen.windows()))
    time.sleep(1)  # a pick, had one started, reveals its first balls within this
    checks.equal("main title after Escape in the search", title.name, "Top Previous PowerBall Winners")
    checks.equal("Games after Escape in the search", next(iter(screen.descendants(
        main, lambda n: n.name.startswith("History Games"))), main).name, games)

    # The calendar opens on today; Up goes back a week and Left a day at a time, to the
    # Wednesday at least a week before today.
    screen.press(search_item)
    search = screen.window("Search History for Winners by Date")
    calendar = screen.wait("the calendar of the search", lambda: next(iter(screen.descendants(
        search, lambda n: n.getRoleName() == "table")), None))
    calendar.queryComponent().grabFocus()
    screen.wait("the calendar focused", lambda: calendar.getState().contains(screen.at.STATE_FOCUSED))
    today = datetime.date.today()
    back = (today.weekday() - 2) % 7
    day = today - datetime.timedelta(days=7 + back)
    key(screen, "Up")
    for _ in range(back):
        key(screen, "Left")
    key(screen, "Return")
    expected = "%d/%d/%d" % (day.month, day.day, day.year)
    date_label = screen.labelled_by(search, "Drawing Date: ")
    try:
        screen.wait("the date chosen by keyboard", lambda: date_label.name == expected)
    except Failed:
        pass
    checks.equal("date chosen with the arrow keys and Return", date_label.name, expected)
    get_drawing = screen.control(search, "push button", "Get Drawing")
    checks.equal("Get Drawing enabled after Return", get_drawing.getState().contains(screen.at.STATE_ENABLED), True)
    screen.press(screen.control(search, "push button", "Cancel"))
    # The viewer is opened next by a click on the main window's list, which this window
    # may cover until it has closed.
    screen.wait("the search window closed by Cancel",
                lambda: all(w is None or w.name != search.name for w in screen.windows()))


def run_checks(screen, checks):
    screen.wait("the program on the accessibility bus", screen.app)

    splash = screen.window("Powerball Zentrope")
    expect_window(checks, splash, "dialog", "Powerball Zentrope")

    main = screen.window("PowerBall")
    expect_window(checks, main, "frame", "PowerBall")

    # Enter Results: opened by its button, a modeless window.
    screen.press(screen.control(main, "push button", "Enter Results"))
    entry = screen.window("Enter Drawing Results - PowerBall")
    expect_window(checks, entry, "dialog", entry.name)
    accept_date(screen, checks, entry, "Enter Results")
    # The optional add-on boxes are read by their names, and open for last month's
    # drawing day, which had Power Play and Double Play.
    for name in (["Power Play multiplier"] + ["Double Play ball %d" % k for k in range(1, 6)]
                 + ["Double Play Powerball"]):
        box = screen.control(entry, "text", name)
        checks.equal("enabled state of " + name, box.getState().contains(screen.at.STATE_ENABLED), True)
    screen.press(screen.control(entry, "push button", "Cancel"))

    # Search: opened by its menu item, a modeless window.
    screen.press(screen.control(main, "menu item", "Get results for a specific date"))
    search = screen.window("Search History for Winners by Date")
    expect_window(checks, search, "dialog", search.name)
    accept_date(screen, checks, search, "the search")
    screen.press(screen.control(search, "push button", "Cancel"))

    screen.press(screen.control(main, "menu item", "About the Powerball Zentrope"))
    about = screen.window("About The Powerball Zentrope")
    expect_window(checks, about, "dialog", about.name)
    screen.press(screen.control(about, "push button", "Close"))

    # Load History sets the Games caption to the drawing count.
    screen.press(screen.control(main, "push button", "Load History"))
    games = screen.wait("the Games caption with a count", lambda: next(iter(screen.descendants(
        main, lambda n: n.name.startswith("History Games: "))), None))
    checks.equal("role of Games", games.getRoleName(), "label")
    checks.equal("name of Games", games.name, "History Games: 817")
    checks.equal("text of Games", games.queryText().getText(0, -1), "History Games: 817")

    check_search_by_keyboard(screen, checks, main)

    # The viewer: a double click on the first row of the white-ball list.
    white = screen.control(main, "tree", "White balls")
    table = white.queryTable()
    screen.wait("the history rows", lambda: table.nRows > 0)
    first_cell = table.getAccessibleAt(0, 0)
    last_date = table.getAccessibleAt(0, 2).name
    screen.click(first_cell, "b1d")
    viewer = screen.window("Drawing Results")
    expect_window(checks, viewer, "dialog", viewer.name)
    heading = "Winning Results for: " + last_date
    screen.control(viewer, "label", heading)
    print("ok   the viewer reads %r" % heading)

    # Patterns: its tables are read by their titles, cell by cell; the line-up's choice and
    # its answer are read as the player makes them.
    screen.press(screen.control(main, "menu item", "Patterns..."))
    patterns = screen.window("Patterns - PowerBall Zentrope")
    screen.wait("the fair histories of Patterns", lambda: next(iter(screen.descendants(
        patterns, lambda n: n.getRoleName() == "label" and n.name.startswith("Compared with 2,000 fair histories"))),
        None))
    pairs = screen.control(patterns, "table", "The most frequent pairs of white numbers").queryTable()
    checks.equal("rows of the pairs table", pairs.nRows, 20)
    checks.equal("first column of the pairs table", pairs.getColumnDescription(0), "Pair")
    first_pair = pairs.getAccessibleAt(0, 0).name
    checks.equal("a pair read as two numbers", bool(re.fullmatch(r"\d+ and \d+", first_pair)), True)
    print("ok   the most frequent pair reads %r, drawn together %r times" % (first_pair,
                                                                            pairs.getAccessibleAt(0, 1).name))
    skips = screen.control(patterns, "table", "Drawings since each number was last drawn").queryTable()
    checks.equal("rows of the skips table", skips.nRows, 53 + 42)
    checks.equal("first skip row", [skips.getAccessibleAt(0, c).name for c in range(2)], ["White", "1"])
    screen.control(patterns, "table", "Each shape of a drawing against its exact distribution")
    screen.click(screen.control(patterns, "page tab", "Line-up"))
    # The box the question labels reads the chart chosen.
    choice = screen.labelled_by(patterns, "Which chart is the real history?")
    checks.equal("role of the line-up's choice", choice.getRoleName(), "combo box")
    checks.equal("the line-up's choice", choice.name, "Chart 1")
    checks.equal("the line-up's choice is enabled", choice.getState().contains(screen.at.STATE_ENABLED), True)
    screen.press(screen.control(patterns, "push button", "Show Which Is Real"))
    answer = screen.wait("the line-up's answer", lambda: next(iter(screen.descendants(
        patterns, lambda n: n.getRoleName() == "label" and n.name.startswith("You chose chart 1"))), None))
    print("ok   the line-up's answer reads %r" % answer.name)
    screen.press(screen.control(patterns, "push button", "Close"))
    screen.wait("Patterns closed", lambda: all(w is None or w.name != "Patterns - PowerBall Zentrope" for w in screen.windows()))

    # Every top-level window, shown or hidden, is a dialog, frame or alert with a name.
    for window in screen.windows():
        if window is None:
            continue
        role = window.getRoleName()
        if role not in ("dialog", "frame", "alert") or not window.name:
            checks.failures.append("top-level window %r has the role %r" % (window.name, role))
    print("ok   top-level windows: %s" % ", ".join("%s %r" % (w.getRoleName(), w.name) for w in screen.windows()))

    exit_button = screen.control(main, "push button", "Exit")
    try:
        screen.press(exit_button)
    except Exception:  # the program may end before it answers
        pass


def show_log(name, path):
    if os.path.exists(path):
        with open(path, errors="replace") as f:
            text = f.read().strip()
        if text:
            print("--- %s output:\n%s" % (name, text))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--history", required=True)
    args = parser.parse_args()
    in_ci = bool(os.environ.get("CI"))
    program_path = os.path.abspath(args.program)

    tmp = tempfile.mkdtemp(prefix="quorvane-a11y-")
    work = os.path.join(tmp, "work")
    runtime = os.path.join(tmp, "run")
    for d in (work, runtime, os.path.join(tmp, "home")):
        os.makedirs(d, mode=0o700)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                        "QUORVANE_DATA", "QT_QPA_PLATFORM", "QT_ACCESSIBILITY")}
    env.update({"HOME": os.path.join(tmp, "home"), "XDG_RUNTIME_DIR": runtime,
                "XDG_CONFIG_HOME": os.path.join(tmp, "home", ".config"),
                "XDG_DATA_HOME": os.path.join(tmp, "home", ".local", "share"),
                "LC_ALL": "C.UTF-8", MARKER: uuid.uuid4().hex})
    procs = Processes(env)
    program = None
    services_log = os.path.join(tmp, "services.log")
    program_log = os.path.join(tmp, "program.log")
    try:
        # The program finds Powerball.db in its working folder; the import is told the file.
        made = subprocess.run([program_path, "--database", "Powerball.db", "import", os.path.abspath(args.history)],
                              cwd=work, env=env, capture_output=True, text=True, timeout=120)
        if made.returncode != 0 or not os.path.exists(os.path.join(work, "Powerball.db")):
            raise Failed("quorvane import failed (%d): %s" % (made.returncode, made.stderr.strip()))

        with open(services_log, "w") as log:
            pyatspi = start_services(procs, env, log)
        with open(program_log, "w") as log:
            program_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
            program = procs.start([program_path], cwd=work, env=program_env, stdout=log, stderr=subprocess.STDOUT)
        checks = Checks()
        screen = Screen(pyatspi, program)
        try:
            run_checks(screen, checks)
        except Exception as e:
            raise Failed("\n".join(checks.failures + [str(e), "What the screen reader saw:", screen.dump()]))
        try:
            status = program.wait(timeout=WAIT_S)
        except subprocess.TimeoutExpired:
            status = None
        if status != 0:
            checks.failures.append("Exit did not end the program cleanly (status %s)" % status)
        if checks.failures:
            raise Failed("\n".join(checks.failures))
        print("PASS")
        return 0
    except Missing as e:
        print(("FAIL: " if in_ci else "SKIP: ") + str(e))
        show_log("services", services_log)
        return 1 if in_ci else SKIP
    except Failed as e:
        print("FAIL: " + str(e))
        for name, path in (("services", services_log), ("program", program_log)):
            show_log(name, path)
        return 1
    finally:
        procs.stop_all()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
