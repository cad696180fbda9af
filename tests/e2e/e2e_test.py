#!/usr/bin/env python3
"""End-to-end tests: the built program in its own X server, driven from the keyboard.

    e2e_test.py CASE ZARN FAKE_MAME

Each case starts a fresh Xvfb and the program in a fresh folder, types as a user would and checks
what the program wrote on disk. Exit code 77 (ctest's skip) when Xvfb or xdotool is missing. A
failing case keeps its folder, with a picture of the screen at the moment of failure.
"""

import os
import shutil
import signal
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import (EXPORT_DIALOG, MESSAGE_BOX, SETTINGS, SKIP, Program, Skip, XServer,
                     missing_tools, processes_of, read_table, wait_for)

GAMES = 5  # games in the stand-in's list
GAME_NAMES = [f"g{i:05d}" for i in range(1, GAMES + 1)]


def settings_for(p):
    return f"[ZARN]\nEXECUTABLE={p.mame}\n"


def refresh(p):
    """Game Data > Read GameInfo from mame, confirmed; returns once the table is saved."""
    data = p.file("zarn_data.dat")
    p.menu("alt+g", "r")
    p.answer_box("Return")
    wait_for("zarn_data.dat after the refresh", lambda: os.path.exists(data))
    p.x.wait_window_gone(r"Refreshing Gamelist")
    return read_table(data)[0]


def own_temp(p):
    """The running program's own folder in its temporary folder, where its capture and log files go."""
    names = os.listdir(p.tmp)
    assert len(names) == 1 and names[0].startswith("zarn-"), names
    return os.path.join(p.tmp, names[0])


def games_of(table):
    return {row["ROM"]: row for row in table.values() if "ROM" in row}


def test_first_run(p):
    p.start()
    # Nothing is written by starting and closing: no settings, no table, no temporary files.
    assert p.close() == 0
    assert sorted(os.listdir(p.dir)) == ["zarn"], os.listdir(p.dir)
    assert os.listdir(p.tmp) == [], os.listdir(p.tmp)
    assert p.mame_calls() == []


def test_paths_dialog(p):
    p.start()
    ini = p.file("zarn.ini")
    snapshots = os.path.join(p.root, "snap")

    def open_dialog():
        # A menu opened from the keyboard starts on its first item, which is "&Edit ZARN Paths".
        p.menu("alt+s", "Return")
        dialog = p.x.wait_window(SETTINGS)
        p.x.focus(dialog)
        return dialog

    # Escape closes the dialog without saving.
    open_dialog()
    p.x.type(p.mame)
    p.x.keys("Escape")
    p.x.wait_window_gone(SETTINGS)

    # A MAME that does not exist is refused with the system's words, and nothing is written.
    dialog = open_dialog()
    p.x.keys("ctrl+a")
    p.x.type(os.path.join(p.root, "no-such-mame"))
    p.x.keys("alt+s")
    # The box belongs to the dialog, which stays on top: on the main window it would open under it.
    box = p.x.wait_window(MESSAGE_BOX)
    assert p.x.transient_for(box) == dialog, f"the box belongs to {p.x.transient_for(box)}, not {dialog}"
    p.answer_box("Return")
    assert dialog in p.x.windows(SETTINGS), "the dialog should stay open after a refused path"
    assert not os.path.exists(ini), "a refused path must not be saved"

    # The real one, and a snapshot folder four fields down, saved with "Close & Save".
    p.x.focus(dialog)
    p.x.keys("ctrl+a")
    p.x.type(p.mame)
    p.x.keys("Tab", "Tab", "Tab", "Tab")
    p.x.type(snapshots)
    p.x.keys("alt+s")
    p.x.wait_window_gone(SETTINGS)
    wait_for("zarn.ini", lambda: os.path.exists(ini))
    assert p.close() == 0

    with open(ini, "rb") as f:
        text = f.read().decode()
    lines = text.splitlines()
    section = lines.index("[ZARN]")
    values = dict(line.split("=", 1) for line in lines[section + 1:] if "=" in line)
    expected = {"EXECUTABLE": p.mame, "ARTWORK": "", "CABINET": "", "FLYERS": "",
                "SNAPSHOT": snapshots, "HISTORY.DAT": "", "AUTOEXTRACT": "0", "PNG": "1",
                "JPG": "1", "TIF": "0", "GIF": "0", "BMP": "0", "ICO": "0"}
    for key, value in expected.items():
        assert values.get(key) == value, f"{key}={values.get(key)!r}, expected {value!r}\n{text}"
    assert not os.path.exists(p.file("zarn_data.dat"))


def test_refresh(p):
    p.write_settings(settings_for(p))
    p.start(FAKE_MAME_LISTXML_GAMES=GAMES)
    data = p.file("zarn_data.dat")

    # Answering No (Escape) leaves MAME unasked: a save made after it holds no games.
    p.menu("alt+g", "r")
    p.answer_box("Escape")
    p.menu("alt+g", "s")
    wait_for("zarn_data.dat from Save Table Data Now", lambda: os.path.exists(data))
    assert games_of(read_table(data)[0]) == {}
    assert p.mame_calls() == []
    os.remove(data)

    games = games_of(refresh(p))
    assert sorted(games) == GAME_NAMES, sorted(games)
    for i, name in enumerate(GAME_NAMES, 1):
        row = games[name]
        assert row["Description"] == f"Game {i}", row
        assert row["Manufacturer"] == f"Maker {i % 7}", row
        assert row["Played"] == "0", row
        # Every third game of the stand-in is a clone of the one before.
        assert row.get("Clone Of", "") == (GAME_NAMES[i - 2] if i % 3 == 0 else ""), row
    assert p.mame_calls() == [("-sortname -listxml", p.mame_dir)], p.mame_calls()
    # The capture is read and removed.
    assert os.listdir(own_temp(p)) == [], os.listdir(own_temp(p))
    assert p.close() == 0


def test_close_during_refresh(p):
    p.write_settings(settings_for(p))
    # The list never ends by itself within the test.
    p.start(FAKE_MAME_LISTXML_GAMES=GAMES, FAKE_MAME_HANG_SECONDS=40)
    p.menu("alt+g", "r")
    p.answer_box("Return")
    wait_for("MAME to make the list", lambda: ("-sortname -listxml", p.mame_dir) in p.mame_calls())

    # Closing asks first; No (Escape) lets MAME go on.
    p.x.close_window(p.main)
    p.answer_box("Escape")
    assert p.process.poll() is None, "No should keep the program running"
    assert processes_of(p.mame), "No should leave MAME running"

    # Yes stops MAME and ends the program, with nothing written.
    p.x.close_window(p.main)
    p.answer_box("Return")
    try:
        code = p.process.wait(15)
    except subprocess.TimeoutExpired:
        raise AssertionError("the program did not end after Yes")
    assert code == 0, code
    assert not processes_of(p.mame), "MAME should be stopped"
    assert not os.path.exists(p.file("zarn_data.dat"))
    assert sorted(os.listdir(p.dir)) == ["zarn", "zarn.ini"], \
        os.listdir(p.dir)


def test_save_now(p):
    p.write_settings(settings_for(p))
    p.start(FAKE_MAME_LISTXML_GAMES=GAMES)
    data = p.file("zarn_data.dat")
    games = games_of(refresh(p))
    os.remove(data)
    p.menu("alt+g", "s")
    wait_for("zarn_data.dat from Save Table Data Now", lambda: os.path.exists(data))
    assert games_of(read_table(data)[0]) == games
    assert not os.path.exists(data + ".tmp")
    assert p.close() == 0


def check_html(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert "<table" in text.lower(), text[:300]
    assert '<meta charset="utf-8">' in text, text[:300]
    for i, name in enumerate(GAME_NAMES, 1):
        assert f">{name}<" in text and f">Game {i}<" in text, f"{name} missing from {path}"


def check_xls(path):
    with open(path, "rb") as f:
        assert f.read(8) == bytes.fromhex("D0CF11E0A1B11AE1"), "not an OLE2 compound file"
    try:
        import xlrd  # Debian's python3-xlrd
    except ImportError:
        return
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    rows = [[str(v) for v in sheet.row_values(r)] for r in range(sheet.nrows)]
    assert "ROM" in rows[0], rows[0]
    rom, description = rows[0].index("ROM"), rows[0].index("Description")
    found = {(r[rom], r[description]) for r in rows[1:]}
    for i, name in enumerate(GAME_NAMES, 1):
        assert (name, f"Game {i}") in found, f"{name} missing from {path}: {rows}"


def check_text(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    assert lines[0].split()[:3] == ["Status", "ROM", "Description"], lines[0]
    for i, name in enumerate(GAME_NAMES, 1):
        assert any(line.split()[:3] == [name, "Game", str(i)] for line in lines), \
            f"{name} missing from {path}"


def test_export(p):
    p.write_settings(settings_for(p))
    p.start(FAKE_MAME_LISTXML_GAMES=GAMES)
    refresh(p)
    # The first letter picks the type in the dialog's type list; the program adds the extension
    # of the type to the name typed, whatever that name is.
    cases = [("x", "spreadsheet", ".xls", check_xls),
             ("a", "text", ".txt", check_text),
             ("h", "page", ".html", check_html)]
    for letter, name, extension, check in cases:
        p.menu("alt+g", "e")
        dialog = p.x.wait_window(EXPORT_DIALOG)
        p.x.focus(dialog)
        # Tab goes from the name to the type list; Alt+N ("File &name") goes back.
        p.x.keys("Tab", letter, "alt+n")
        p.x.type(os.path.join(p.out, name))
        p.x.keys("Return")
        p.x.wait_window_gone(EXPORT_DIALOG)
        path = os.path.join(p.out, name + extension)
        wait_for(path, lambda: os.path.exists(path) and os.path.getsize(path) > 0)
        check(path)
    assert sorted(os.listdir(p.out)) == ["page.html", "spreadsheet.xls", "text.txt"], os.listdir(p.out)
    assert not p.x.windows(MESSAGE_BOX)
    assert p.close() == 0


# (status, ROM, description) in table order; statuses 0 and 3 are the sets the user has.
FILTER_GAMES = [("0", "pacman", "Pac-Man"), ("4", "mspacman", "Ms. Pac-Man"), ("3", "pacland", "Pac-Land"),
                ("0", "galaga", "Galaga"), ("0", "spacman", "Space Man"), ("1", "pacmania", "Pac-Mania"),
                ("0", "pacgal", "Pac-Gal"), ("0", "puckman", "Puck Man")]


def write_table(path, games):
    """A table data file holding the games, as the program writes it."""
    headers = ["Status", "ROM", "Description", "Year", "Manufacturer", "Clone Of", "Played", "RomSize",
               "Category", "Resolution", "Type", "Players", "CPU", "Rom Of", "Bio", "Info"]
    lines = [f"{len(headers)},{len(games) + 1}"]
    lines += [f"{c},0,{name}" for c, name in enumerate(headers)]
    for row, (status, rom, description) in enumerate(games, 1):
        lines += [f"0,{row},{status}", f"1,{row},{rom}", f"2,{row},{description}"]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))


def text_column(path, header):
    """The cells of one column of a text export, top to bottom, the header line left out."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = lines[0].index(header)
    end = lines[0].find(" ", start + len(header))
    while end != -1 and lines[0][end] == " ":
        end += 1
    return [line[start:end if end != -1 else None].strip() for line in lines[1:]]


def test_filtered_export(p):
    write_table(p.file("zarn_data.dat"), FILTER_GAMES)
    p.start()
    p.focus_main()
    # Ctrl+F reaches the filter box from anywhere; each word must start a word of the game.
    p.x.keys("ctrl+f")
    p.x.type("pac")
    p.menu("alt+v", "a")  # View > Available only
    p.menu("alt+g", "e")
    dialog = p.x.wait_window(EXPORT_DIALOG)
    p.x.focus(dialog)
    p.x.keys("Tab", "a", "alt+n")
    p.x.type(os.path.join(p.out, "shown"))
    p.x.keys("Return")
    p.x.wait_window_gone(EXPORT_DIALOG)
    path = os.path.join(p.out, "shown.txt")
    wait_for(path, lambda: os.path.exists(path) and os.path.getsize(path) > 0)
    # The games shown, in the order shown: "pac" starts a word of each, and each is available.
    expected = [rom for status, rom, description in FILTER_GAMES
                if status in ("0", "3") and any(w.lower().startswith("pac") for w in
                                                 [rom] + description.replace("-", " ").replace(".", " ").split())]
    assert expected == ["pacman", "pacland", "pacgal"], expected
    assert text_column(path, "ROM") == expected, open(path).read()
    assert not p.x.windows(MESSAGE_BOX)
    assert p.close() == 0


def test_game_start_and_kill(p):
    p.write_settings(settings_for(p))
    args_file = os.path.join(p.root, "game-args.txt")
    # The game runs until it is killed (40 s at most, so nothing outlives a broken test for long).
    p.start(FAKE_MAME_LISTXML_GAMES=GAMES, FAKE_MAME_GAME_HANG=40, FAKE_MAME_ARGS=args_file,
            FAKE_MAME_GAME_STDOUT="game output\n")
    refresh(p)
    log = os.path.join(own_temp(p), "zarn_msglog.txt")

    # The search box has the focus: find the second game there, then Tab into the table and
    # press Enter on the row found.
    p.focus_main()
    p.x.type(GAME_NAMES[1])
    p.x.keys("Return", "Tab", "Return")
    # The file holds the arguments of MAME's latest run: the refresh's until the game starts.
    def game_args():
        if not os.path.exists(args_file):
            return None
        with open(args_file) as f:
            lines = f.read().splitlines()
        return lines if "-v" in lines else None
    assert wait_for("the game to start", game_args) == [GAME_NAMES[1], "-v"]
    games = wait_for("the running game", lambda: processes_of(p.mame))
    assert len(games) == 1, games
    assert os.path.exists(log), "the game's output should go to zarn_msglog.txt"

    p.focus_main()
    p.x.keys("ctrl+k")
    wait_for("the game to end", lambda: not processes_of(p.mame), timeout=10)
    # Its output is copied to the console and the log removed at the next check of the game.
    wait_for("zarn_msglog.txt to be read", lambda: not os.path.exists(log), timeout=10)
    assert p.process.poll() is None, "the program should keep running"

    # The start counted: the saved table has it played once, the others not at all.
    data = p.file("zarn_data.dat")
    os.remove(data)
    p.menu("alt+g", "s")
    wait_for("zarn_data.dat", lambda: os.path.exists(data))
    played = {name: row.get("Played") for name, row in games_of(read_table(data)[0]).items()}
    assert played == {n: "1" if n == GAME_NAMES[1] else "0" for n in GAME_NAMES}, played
    assert p.close() == 0


def test_close_with_unsaved_plays(p):
    p.write_settings(settings_for(p))
    # The game runs a little over a second, so the program sees it running, and then ends itself.
    p.start(FAKE_MAME_LISTXML_GAMES=GAMES, FAKE_MAME_GAME_DELAY_MS=1500)
    data = p.file("zarn_data.dat")
    refresh(p)
    with open(data, "rb") as f:
        refreshed = f.read()

    p.focus_main()
    p.x.type(GAME_NAMES[2])
    p.x.keys("Return", "Tab", "Return")
    wait_for("the game to start", lambda: processes_of(p.mame))
    wait_for("the game to end", lambda: not processes_of(p.mame), timeout=10)
    # Its log is read (and removed) at the check that finds it ended.
    log = os.path.join(own_temp(p), "zarn_msglog.txt")
    wait_for("the game's log to be read", lambda: not os.path.exists(log), timeout=10)
    with open(data, "rb") as f:
        assert f.read() == refreshed, "autosave is off: nothing is saved before the close"

    # Closing saves the play, and keeps the file it replaces.
    assert p.close() == 0
    played = {name: row.get("Played") for name, row in games_of(read_table(data)[0]).items()}
    assert played == {n: "1" if n == GAME_NAMES[2] else "0" for n in GAME_NAMES}, played
    with open(data + ".bak", "rb") as f:
        assert f.read() == refreshed, "the backup should be the table the refresh saved"
    assert not os.path.exists(data + ".tmp")
    assert not os.path.exists(p.file("zarn.lock"))
    # The program's own temporary folder goes with it.
    assert os.listdir(p.tmp) == [], os.listdir(p.tmp)


def launch(p, tmp=None):
    """Starts another copy of p's program (its output in a file of its own); no window is awaited."""
    home, runtime = os.path.join(p.root, "home"), os.path.join(p.root, "runtime")
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = p.x.env()
    env.pop("WAYLAND_DISPLAY", None)
    env.update({"QT_QPA_PLATFORM": "xcb", "TMPDIR": tmp or p.tmp, "HOME": home, "XDG_RUNTIME_DIR": runtime})
    out = open(os.path.join(p.root, f"copy-{time.monotonic_ns()}.txt"), "w+")
    process = subprocess.Popen([p.exe], cwd=p.root, env=env, stdout=out, stderr=subprocess.STDOUT,
                               start_new_session=True)
    return process, out


def refused_copy(p, folder):
    """Starts a second copy on p's folder, which must say so in a box and end, touching nothing."""
    files = sorted(os.listdir(p.dir))
    with open(p.file("zarn.lock"), "rb") as f:
        lock = f.read()
    process, out = launch(p)
    try:
        p.answer_box("Return")
        assert process.wait(15) == 1
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    out.seek(0)
    said = out.read()
    out.close()
    assert f"is already running on the folder {folder}/ (process {p.process.pid}" in said, said
    assert sorted(os.listdir(p.dir)) == files, os.listdir(p.dir)
    with open(p.file("zarn.lock"), "rb") as f:
        assert f.read() == lock, "the lock file should be the first copy's"


def test_one_copy_per_folder(p):
    p.write_settings(settings_for(p))
    p.start(FAKE_MAME_LISTXML_GAMES=GAMES)
    refresh(p)
    assert os.path.exists(p.file("zarn.lock"))
    own_temp(p)

    refused_copy(p, p.dir)
    # However old the lock file is, a live copy keeps it.
    old = time.time() - 3600
    os.utime(p.file("zarn.lock"), (old, old))
    refused_copy(p, p.dir)

    # A copy on another folder runs beside it, with a temporary folder of its own in the same
    # temporary folder.
    other = Program(p.x, p.exe, p.mame, root=os.path.join(p.root, "other"))
    beside, beside_out = launch(other, tmp=p.tmp)
    try:
        wait_for("the other copy's window", lambda: len(p.x.windows(r"Front End$")) == 2)
        assert beside.poll() is None
        assert len(os.listdir(p.tmp)) == 2, os.listdir(p.tmp)
        window = [w for w in p.x.windows(r"Front End$") if w != p.main][0]
        p.x.close_window(window)
        assert beside.wait(15) == 0
    finally:
        if beside.poll() is None:
            beside.kill()
            beside.wait()
        beside_out.close()

    # A copy that died leaves its lock file; the next start takes it over.
    os.killpg(p.process.pid, signal.SIGKILL)
    p.process.wait()
    assert os.path.exists(p.file("zarn.lock"))
    with open(p.file("zarn_data.dat"), "rb") as f:
        table = f.read()
    p.log.close()
    p.start()
    with open(p.file("zarn.lock"), "rb") as f:
        assert f.read().split(b"\n")[0] == str(p.process.pid).encode()
    assert p.close() == 0
    assert not os.path.exists(p.file("zarn.lock"))
    with open(p.file("zarn_data.dat"), "rb") as f:
        assert f.read() == table


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    case, zarn, fake_mame = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    test = globals().get("test_" + case)
    if test is None:
        sys.exit(f"no such case: {case}")
    missing = missing_tools()
    if missing:
        print(f"SKIP: {' and '.join(missing)} not installed (scripts/install-deps installs them)")
        return SKIP
    try:
        x = XServer()
    except Skip as e:
        print(f"SKIP: {e}")
        return SKIP
    p = Program(x, zarn, fake_mame)
    try:
        test(p)
    except Exception:
        traceback.print_exc()
        try:
            x.screenshot(os.path.join(p.root, "failure.png"))
        except Exception:
            pass
        print(f"FAIL: {case}; its folder is kept: {p.root}")
        return 1
    finally:
        p.stop()
        x.stop()
    shutil.rmtree(p.root, ignore_errors=True)
    print(f"PASS: {case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
