#!/usr/bin/env python3
"""The layer check on small trees: it passes a tree that keeps its table and fails, naming the
file and line, on each kind of fault."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")

TABLE = """# Architecture

## Layers and what may call what

| Folder | May include | Why |
|---|---|---|
| `app/` | everything below | the program |
| `game/` | `ground/` | the game |
| `ground/` | — | the ground |

| Exception (file, included header) | Why |
|---|---|
{exceptions}
"""

TREE = {
    "ground/Settings.h": "#pragma once\n",
    "game/Board.h": '#pragma once\n#include "ground/Settings.h"\n',
    "game/Board.cpp": '#include "game/Board.h"\n#include <vector>\n#include "not/in/the/tree.h"\n',
    "app/main.cpp": '#include "game/Board.h"\n#include "ground/Settings.h"\n',
}


def run(tree, table=TABLE, exceptions=""):
    with tempfile.TemporaryDirectory() as root:
        files = dict(tree)
        files["docs/ARCHITECTURE.md"] = table.format(exceptions=exceptions)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_keeps_its_table_passes(self):
        code, out = run(TREE)
        self.assertEqual(code, 0, out)

    def test_each_fault_fails_naming_where_it_is(self):
        cases = [
            ("an upward include",
             dict(TREE, **{"ground/Settings.h": '#pragma once\n\n#include "game/Board.h"\n'}), "",
             ["ground/Settings.h:3: ground/ may not include game/Board.h", "include cycle between folders"]),
            ("a skipped row's folder",
             dict(TREE, **{"game/Menu.cpp": '#include "app/main.cpp"\n'}), "",
             ["game/Menu.cpp:1: game/ may not include app/main.cpp"]),
            ("an include found beside the file",
             dict(TREE, **{"ground/Sound.cpp": '#include "../game/Board.h"\n'}), "",
             ["ground/Sound.cpp:1: ground/ may not include game/Board.h"]),
            ("a file in no folder of the table",
             dict(TREE, **{"extra/Loose.cpp": "int x;\n"}), "",
             ["extra/Loose.cpp: in no folder of the layer table"]),
            ("an exception that matches nothing",
             TREE, "| `game/Board.cpp`, `app/main.cpp` | was needed once |",
             ["the exception game/Board.cpp -> app/main.cpp matches no include any more"]),
        ]
        for name, tree, exceptions, expected in cases:
            with self.subTest(name):
                code, out = run(tree, exceptions=exceptions)
                self.assertEqual(code, 1, out)
                for line in expected:
                    self.assertIn(line, out)

    def test_an_exception_allows_its_one_include_only(self):
        tree = dict(TREE, **{"ground/Settings.cpp": '#include "game/Board.h"\n',
                             "ground/Sound.cpp": '#include "game/Board.h"\n'})
        code, out = run(tree, exceptions="| `ground/Settings.cpp`, `game/Board.h` | the one allowed |")
        self.assertEqual(code, 1, out)
        self.assertIn("ground/Sound.cpp:1: ground/ may not include game/Board.h", out)
        self.assertNotIn("ground/Settings.cpp:1", out)

    def test_a_folder_exception_allows_that_files_includes_of_that_folder(self):
        tree = dict(TREE, **{"ground/Settings.cpp": '#include "game/Board.h"\n#include "app/main.cpp"\n'})
        code, out = run(tree, exceptions="| `ground/Settings.cpp`, `game/` | the game's board, not the program |")
        self.assertEqual(code, 1, out)
        self.assertIn("ground/Settings.cpp:2: ground/ may not include app/main.cpp", out)
        self.assertNotIn("ground/Settings.cpp:1", out)

    def test_a_table_that_lets_two_folders_include_each_other_fails(self):
        table = TABLE.replace("| `ground/` | — | the ground |", "| `ground/` | `game/` | the ground |")
        tree = dict(TREE, **{"ground/Settings.cpp": '#include "game/Board.h"\n'})
        code, out = run(tree, table=table)
        self.assertEqual(code, 1, out)
        self.assertIn("the layer table lets folders include each other: game/ -> ground/ -> game/", out)
        self.assertIn("include cycle between folders: game/ (game/Board.h:2) -> ground/ (ground/Settings.cpp:1) -> game/", out)


if __name__ == "__main__":
    unittest.main()
