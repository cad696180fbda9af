#!/usr/bin/env python3
"""Tests of the program as a system gets it: installed under a prefix, or unpacked from its
Debian package.

    install_test.py CASE BUILD_DIR FAKE_MAME

metadata         `cmake --install` into a temporary prefix: the desktop entry and the AppStream
                 metadata validate, every icon is there at its size
installed_twice  an installed copy in a folder it cannot write keeps its files in the XDG folders;
                 started again, it has its table
deb              `cpack` builds the package; its Depends name the package of every library the
                 program links; unpacked into a temporary root, the program starts and writes
                 into the XDG folders

Exit code 77 (ctest's skip) when a tool the case needs is missing.
"""

import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import traceback
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import SETTINGS, SKIP, Program, Skip, XServer, missing_tools, read_table, wait_for

GAMES = 5
PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        raise Skip(f"{' and '.join(missing)} not installed (scripts/install-deps installs them)")


def run(*command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


def install(build, prefix):
    run("cmake", "--install", build, "--prefix", prefix)
    return os.path.join(prefix, "bin", "zarn")


def read_only(folder):
    """Takes every write bit off, as a system folder is for a user (for root too: the program
    goes by the bits)."""
    mode = os.stat(folder).st_mode
    os.chmod(folder, mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG"
    return struct.unpack(">II", head[16:24])


def games_in(path):
    return sorted(row["ROM"] for row in read_table(path)[0].values() if "ROM" in row)


def test_metadata(work, build, fake_mame):
    need("desktop-file-validate", "appstreamcli")
    prefix = os.path.join(work, "prefix")
    exe = install(build, prefix)
    assert os.access(exe, os.X_OK), exe
    share = os.path.join(prefix, "share")
    entry = os.path.join(share, "applications", "zarn.desktop")
    run("desktop-file-validate", entry)
    with open(entry) as f:
        lines = f.read().splitlines()
    assert "Categories=Game;Emulator;" in lines, lines
    assert "Exec=zarn" in lines and "Icon=zarn" in lines, lines

    metainfo = [os.path.join(share, "metainfo", n) for n in os.listdir(os.path.join(share, "metainfo"))]
    assert len(metainfo) == 1 and metainfo[0].endswith(".metainfo.xml"), metainfo
    run("appstreamcli", "validate", "--no-net", metainfo[0])
    # The tree as a whole: the entry the metadata launches, and its icon, are where they belong.
    run("appstreamcli", "validate-tree", "--no-net", prefix)
    root = ET.parse(metainfo[0]).getroot()
    assert root.find("launchable").text == "zarn.desktop"
    images = [i.text for i in root.iter("image")]
    assert images and all(i.startswith("https://") for i in images), images

    icons = os.path.join(share, "icons", "hicolor")
    svg = ET.parse(os.path.join(icons, "scalable", "apps", "zarn.svg")).getroot()
    assert svg.tag.endswith("svg"), svg.tag
    for size in PNG_SIZES:
        assert png_size(os.path.join(icons, f"{size}x{size}", "apps", "zarn.png")) == (size, size), size


def test_installed_twice(work, build, fake_mame):
    exe = install(build, os.path.join(work, "prefix"))
    bin_dir = os.path.dirname(exe)
    read_only(bin_dir)
    x = XServer()
    try:
        p = Program(x, exe, fake_mame, root=os.path.join(work, "run"), installed=True)
        config = os.path.join(p.root, "home", ".config", "zarn")
        data = os.path.join(p.root, "home", ".local", "share", "zarn")
        os.makedirs(config)
        with open(os.path.join(config, "zarn.ini"), "w") as f:
            f.write(f"[ZARN]\nEXECUTABLE={p.mame}\n")
        table = os.path.join(data, "zarn_data.dat")
        try:
            # First start: the list from MAME is saved in the data folder.
            p.start(FAKE_MAME_LISTXML_GAMES=GAMES)
            p.menu("alt+g", "r")
            p.answer_box("Return")
            wait_for("zarn_data.dat in the data folder", lambda: os.path.exists(table))
            p.x.wait_window_gone(r"Refreshing Gamelist")
            games = games_in(table)
            assert len(games) == GAMES, games
            assert p.close() == 0

            # Second start: the table is there. Saved again (a new file renamed into place), it
            # holds the same games.
            first = os.stat(table).st_ino
            p.start()
            p.menu("alt+g", "s")
            wait_for("zarn_data.dat saved again", lambda: os.stat(table).st_ino != first)
            assert games_in(table) == games
            assert p.close() == 0
        finally:
            p.stop()
        assert os.listdir(bin_dir) == ["zarn"], os.listdir(bin_dir)
        assert sorted(os.listdir(config)) == ["zarn.ini"], os.listdir(config)
    except Exception:
        x.screenshot(os.path.join(work, "failure.png"))
        raise
    finally:
        x.stop()


def package_of(path):
    """The Debian package that ships a file (merged /usr: tried with and without /usr)."""
    candidates = [path, os.path.realpath(path)]
    for c in list(candidates):
        candidates.append(c[4:] if c.startswith("/usr/") else "/usr" + c)
    for c in candidates:
        done = subprocess.run(["dpkg", "-S", c], capture_output=True, text=True)
        if done.returncode == 0:
            return done.stdout.split(":", 1)[0].strip()
    raise AssertionError(f"no package ships {path}")


def linked_libraries(exe):
    """The shared libraries the program names itself (not what they pull in), by path."""
    needed = [line.split("[", 1)[1].rstrip("]") for line in run("readelf", "-d", exe).splitlines()
              if "(NEEDED)" in line]
    paths = {}
    for line in run("ldd", exe).splitlines():
        if "=>" in line:
            name, rest = line.strip().split(" => ", 1)
            paths[name] = rest.split(" (", 1)[0]
        elif line.strip().startswith("/"):
            # The dynamic loader, named by a program that uses thread-local storage, comes by path.
            path = line.strip().split(" (", 1)[0]
            paths[os.path.basename(path)] = path
    missing = [n for n in needed if n not in paths or not paths[n].startswith("/")]
    assert not missing, f"libraries not found: {missing}"
    return [paths[n] for n in needed]


def test_deb(work, build, fake_mame):
    need("cpack", "dpkg-deb", "dpkg-shlibdeps", "readelf", "ldd")
    out = os.path.join(work, "package")
    run("cpack", "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake"))
    debs = [n for n in os.listdir(out) if n.endswith(".deb")]
    assert len(debs) == 1, os.listdir(out)
    deb = os.path.join(out, debs[0])

    depends = run("dpkg-deb", "-f", deb, "Depends")
    names = {d.strip().split(" ")[0] for d in depends.replace("|", ",").split(",") if d.strip()}
    root = os.path.join(work, "root")
    run("dpkg-deb", "-x", deb, root)
    exe = os.path.join(root, "usr", "bin", "zarn")
    for library in linked_libraries(exe):
        assert package_of(library) in names, f"{library} ({package_of(library)}) not in Depends: {depends}"
    for package in ("libsqlite3-0", "libarchive13"):
        assert package in names, f"{package} not in Depends: {depends}"
    assert "mame" in run("dpkg-deb", "-f", deb, "Recommends")

    # /usr/bin is not the user's to write in.
    bin_dir = os.path.dirname(exe)
    read_only(bin_dir)
    x = XServer()
    try:
        p = Program(x, exe, fake_mame, root=os.path.join(work, "run"), installed=True)
        config = os.path.join(p.root, "home", ".config", "zarn")
        data = os.path.join(p.root, "home", ".local", "share", "zarn")
        try:
            p.start()
            p.menu("alt+g", "s")  # Save Table Data Now
            wait_for("zarn_data.dat in the data folder", lambda: os.path.exists(os.path.join(data, "zarn_data.dat")))
            # Settings > Edit ZARN Paths, MAME's path, "Close & Save".
            p.menu("alt+s", "Return")
            p.x.focus(p.x.wait_window(SETTINGS))
            p.x.type(p.mame)
            p.x.keys("alt+s")
            wait_for("zarn.ini in the config folder", lambda: os.path.exists(os.path.join(config, "zarn.ini")))
            with open(os.path.join(config, "zarn.ini")) as f:
                assert f"EXECUTABLE={p.mame}" in f.read().splitlines()
            assert p.close() == 0
        finally:
            p.stop()
        assert os.listdir(bin_dir) == ["zarn"], os.listdir(bin_dir)
    except Exception:
        x.screenshot(os.path.join(work, "failure.png"))
        raise
    finally:
        x.stop()


def remove(folder):
    # Folders made read-only by a case come back writable first.
    for base, dirs, _ in os.walk(folder):
        for d in dirs:
            os.chmod(os.path.join(base, d), 0o755)
    shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    case, build, fake_mame = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    test = globals().get("test_" + case)
    if test is None:
        sys.exit(f"no such case: {case}")
    work = tempfile.mkdtemp(prefix=f"zarn-install-{case}-")
    try:
        if case != "metadata":
            missing = missing_tools()
            if missing:
                raise Skip(f"{' and '.join(missing)} not installed (scripts/install-deps installs them)")
        test(work, build, fake_mame)
    except Skip as e:
        print(f"SKIP: {e}")
        remove(work)
        return SKIP
    except Exception:
        traceback.print_exc()
        print(f"FAIL: {case}; its folder is kept: {work}")
        return 1
    remove(work)
    print(f"PASS: {case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
