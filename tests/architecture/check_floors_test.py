#!/usr/bin/env python3
"""The floors check on small trees of its own: clean trees pass, each kind of wrong include fails
and is named with its file and line."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-floors")


def tree(files):
    root = tempfile.mkdtemp(prefix="zarn_floors_")
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


def check(files, known=None):
    args = [sys.executable, SCRIPT, tree(files)]
    if known is not None:
        path = os.path.join(tempfile.mkdtemp(prefix="zarn_known_"), "known.txt")
        with open(path, "w") as f:
            f.write("# waiting\n" + "".join(line + "\n" for line in known))
        args += ["--known", path]
    result = subprocess.run(args, capture_output=True, text=True)
    return result.returncode, result.stdout


CLEAN = {
    "core/atomic_file.h": "#pragma once\n",
    "table/game_table.h": '#include "core/atomic_file.h"\n',
    "roms/verification.cpp": '#include "table/game_table.h"\n#include "mame/run.h"\n',
    "mame/run.h": '#include "core/atomic_file.h"\n',
    "app/main_window.cpp": '#include "roms/verification.cpp"\n#include <QMainWindow>\n',
}


class CheckFloors(unittest.TestCase):
    def test_a_tree_whose_includes_go_down_passes(self):
        self.assertEqual(check(CLEAN), (0, ""))

    def test_each_wrong_include_fails_and_is_named(self):
        cases = [
            ("an area reaching up into app", {"roms/rom_handlers.cpp": '#include "app/main_window.h"\n'},
             "roms/rom_handlers.cpp:1: #include \"app/main_window.h\""),
            ("the bottom floor reaching up", {"core/text.cpp": '\n#include "table/game_table.h"\n'},
             "core/text.cpp:2:"),
            ("two areas using each other", {"mame/caps.cpp": '#include "roms/verification.h"\n'},
             "'mame' and 'roms' include each other"),
            ("a circle of files in one folder",
             {"table/a.h": '#include "table/b.h"\n', "table/b.h": '#include "table/a.h"\n'},
             "include circle: table/a -> table/b -> table/a"),
            ("a folder the floors do not know", {"extra/x.cpp": '#include "core/atomic_file.h"\n'},
             "folder 'extra' has no floor"),
        ]
        for name, extra, expected in cases:
            with self.subTest(name):
                code, out = check({**CLEAN, **extra})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)


    def test_known_includes_pass_until_gone_and_new_ones_fail(self):
        upward = {"tools/search_handlers.cpp": '#include "core/atomic_file.h"\n#include "app/main_window.h"\n'}
        entry = "tools/search_handlers.cpp: #include \"app/main_window.h\": 'tools' includes 'app', a floor above it"
        code, out = check({**CLEAN, **upward}, known=[entry])
        self.assertEqual(code, 0, out)
        self.assertIn("known: tools/search_handlers.cpp:2:", out)
        # Another upward include beside the known one still fails.
        code, out = check({**CLEAN, **upward, "media/x.cpp": '#include "app/main_window.h"\n'}, known=[entry])
        self.assertEqual(code, 1, out)
        self.assertIn("media/x.cpp:1:", out)
        # Once the include is gone, its entry must go too.
        code, out = check(CLEAN, known=[entry])
        self.assertEqual(code, 1, out)
        self.assertIn("no longer breaks the floors", out)


if __name__ == "__main__":
    unittest.main()
