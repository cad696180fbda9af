"""A private X server and the built program in a fresh folder, driven with xdotool.

Used by the end-to-end tests and by scripts/screenshot. Every wait has a deadline, so a program
that hangs or a window that never shows fails the run instead of stalling it.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests

MAIN_WINDOW = r"Front End$"
MESSAGE_BOX = r"^Z\.A\.R\.N\.$"  # the program's question and message boxes
SETTINGS = r"^Z\.A\.R\.N\. Settings$"
EXPORT_DIALOG = r"^Extract Game Data$"


class Skip(Exception):
    pass


def missing_tools():
    return [t for t in ("Xvfb", "xdotool") if shutil.which(t) is None]


def wait_for(what, check, timeout=15.0, step=0.05):
    """Calls check until it returns something true and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(step)


def link_or_copy(source, target):
    # A hard link keeps the path the program finds itself at; a symbolic one would not.
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


class XServer:
    """Xvfb on a display it picks itself (-displayfd), so parallel runs never collide."""

    def __init__(self, size="1024x768", window_manager=None):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        os.set_blocking(read_end, False)
        while not number.endswith(b"\n"):
            if self.process.poll() is not None or time.monotonic() > deadline:
                os.close(read_end)
                self.stop()
                raise Skip("Xvfb did not start")
            try:
                chunk = os.read(read_end, 16)
            except BlockingIOError:
                time.sleep(0.02)
                continue
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.wm = None
        if window_manager:
            self.wm = subprocess.Popen([window_manager], env=self.env(), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            # Windows mapped before the manager runs get no frame: wait for it to announce itself.
            wait_for(window_manager, lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(), capture_output=True,
                text=True, timeout=10).stdout)

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def stop(self):
        for p in (self.wm, self.process):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def xdotool(self, *args, timeout=10):
        done = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True,
                              timeout=timeout)
        return done.stdout

    def windows(self, pattern):
        """Ids of the shown windows whose title matches pattern."""
        out = self.xdotool("search", "--onlyvisible", "--name", pattern)
        return [int(w) for w in out.split()]

    def wait_window(self, pattern, timeout=15):
        return wait_for(f"a window named /{pattern}/", lambda: self.windows(pattern), timeout)[-1]

    def wait_window_gone(self, pattern, timeout=15):
        wait_for(f"no window named /{pattern}/", lambda: not self.windows(pattern), timeout)

    def transient_for(self, window):
        """The window a dialog or box belongs to (WM_TRANSIENT_FOR), or None."""
        out = subprocess.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], env=self.env(),
                             capture_output=True, text=True, timeout=10).stdout
        found = re.search(r"window id # (0x[0-9a-fA-F]+)", out)
        return int(found.group(1), 16) if found else None

    def focus(self, window):
        # Without a window manager nothing moves the keyboard focus: do it as a click would.
        self.xdotool("windowfocus", "--sync", str(window))

    def keys(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "10", text)

    def close_window(self, window):
        """Asks a window to close, as a window manager's close button does (WM_DELETE_WINDOW)."""
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.display.encode())
        if not display:
            raise AssertionError(f"cannot open display {self.display}")
        try:
            event = _XEvent()
            event.xclient.type = 33  # ClientMessage
            event.xclient.window = window
            event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
                raise AssertionError("XSendEvent failed")
            x11.XFlush(display)
        finally:
            x11.XCloseDisplay(display)

    def screenshot(self, path, crop=None):
        """The whole screen, or the rectangle crop = (x, y, width, height), as an image file."""
        command = ["import", "-window", "root"]
        if crop:
            x, y, w, h = crop
            command += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        subprocess.run(command + [path], env=self.env(), check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def geometry(self, window):
        """(x, y, width, height) of a window, its frame included when a window manager adds one."""
        out = subprocess.run(["xwininfo", "-id", str(window)], env=self.env(), capture_output=True,
                             text=True, timeout=10, check=True).stdout
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        x, y = value("Absolute upper-left X"), value("Absolute upper-left Y")
        left, top = value("Relative upper-left X"), value("Relative upper-left Y")
        return x - left, y - top, value("Width") + 2 * left, value("Height") + left + top


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class Program:
    """The built zarn in a fresh folder of its own, with its own temporary folder, and the
    stand-in MAME as "mame" in a folder of its own (the program runs MAME in MAME's folder).
    With installed set, zarn is an installed copy, started where it is."""

    def __init__(self, x, zarn, fake_mame, root=None, installed=False):
        self.x = x
        self.root = root or tempfile.mkdtemp(prefix="zarn-e2e-")
        self.dir = os.path.join(self.root, "prog")
        self.tmp = os.path.join(self.root, "tmp")
        self.mame_dir = os.path.join(self.root, "mame")
        self.out = os.path.join(self.root, "out")
        for d in (self.dir, self.tmp, self.mame_dir, self.out):
            os.makedirs(d)
        self.exe = zarn if installed else os.path.join(self.dir, "zarn")
        if not installed:
            link_or_copy(zarn, self.exe)
        self.mame = os.path.join(self.mame_dir, "mame")
        link_or_copy(fake_mame, self.mame)
        self.process = None
        self.main = None

    def file(self, name):
        return os.path.join(self.dir, name)

    def write_settings(self, text):
        with open(self.file("zarn.ini"), "w") as f:
            f.write(text)

    def start(self, **fake_env):
        home = os.path.join(self.root, "home")
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = self.x.env()
        env.pop("WAYLAND_DISPLAY", None)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "TMPDIR": self.tmp,
            "HOME": home,  # Qt's file dialog keeps its own settings under the home folder
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_RUNTIME_DIR": runtime,
            "FAKE_MAME_LOG": os.path.join(self.root, "mame-calls.txt"),
        })
        env.update({k: str(v) for k, v in fake_env.items()})
        self.log = open(os.path.join(self.root, "zarn-output.txt"), "w")
        self.process = subprocess.Popen([self.exe], cwd=self.root, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        self.main = self.x.wait_window(MAIN_WINDOW)
        return self

    def focus_main(self):
        self.x.focus(self.main)

    def menu(self, *keys):
        """Opens a menu with its access key and picks an item, e.g. menu("alt+g", "r")."""
        self.focus_main()
        self.x.keys(*keys)

    def answer_box(self, key="Return", timeout=15):
        """Answers the program's next question or message box with a key."""
        box = self.x.wait_window(MESSAGE_BOX, timeout)
        self.x.focus(box)
        self.x.keys(key)
        wait_for("the box to close", lambda: box not in self.x.windows(MESSAGE_BOX))

    def mame_calls(self):
        """The stand-in MAME's calls so far: (arguments, working folder) pairs."""
        try:
            with open(os.path.join(self.root, "mame-calls.txt")) as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        return [(lines[i], lines[i + 1].removeprefix("cwd ")) for i in range(0, len(lines) - 1, 2)]

    def close(self, timeout=15):
        """Closes the main window as its close button would and returns the exit code."""
        self.x.close_window(self.main)
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not end within {timeout} s of closing its window")

    def stop(self):
        """Ends whatever is left of the program and the games it started."""
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        for pid in processes_of(self.mame):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if self.process:
            self.log.close()


def processes_of(executable):
    """Ids of the live processes running this executable file (zombies excluded)."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.readlink(f"/proc/{entry}/exe") != executable:
                continue
            with open(f"/proc/{entry}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        if state != "Z":
            pids.append(int(entry))
    return pids


def read_table(path):
    """The table data file as {row: {column name: text}} for the game rows, and its declared
    row count."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    _, rows = (int(n) for n in lines[0].split(","))
    cells = {}
    for line in lines[1:]:
        if not line or line.startswith("cw "):
            continue
        column, row, text = line.split(",", 2)
        cells.setdefault(int(row), {})[int(column)] = text
    names = cells.pop(0)
    table = {r: {names[c]: t for c, t in row.items()} for r, row in cells.items()}
    return table, rows
