#!/usr/bin/env python3
"""The include check on small trees in a temporary folder: each case is a tree and the problems
the check must report (none for a tree that keeps the rules)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_includes  # noqa: E402

RULES = """
low
mid        low
high       mid
other      low
tests/mid  mid/src
%direct plugins
%default plugins/*  low
%default tests/plugins/*  plugins/$1
plugins/one  high
host  plugins/*
"""

# A tree that keeps the rules; each case below adds files to it.
BASE_TREE = {
    "low/include/low/api.h": "#pragma once\n",
    "low/src/helper.h": "#pragma once\n",
    "low/src/api.cpp": '#include "low/api.h"\n#include "helper.h"\n#include <vector>\n',
    "mid/include/mid/api.h": '#pragma once\n#include "low/api.h"\n',
    "mid/src/internal/state.h": "#pragma once\n",
    "mid/src/api.cpp": '#include "mid/api.h"\n#include "internal/state.h"\n',
    "high/include/high/api.h": '#pragma once\n#include "mid/api.h"\n',
    "high/src/api.cpp": '#include "high/api.h"\n#include "low/api.h"\n#include "not_ours.h"\n',
    "tests/mid/state_test.cpp": '#include "internal/state.h"\n#include "mid/api.h"\n',
    "plugins/one/src/one.cpp": '#include "high/api.h"\n#include "low/api.h"\n',
    "plugins/two/include/two/api.h": "#pragma once\n",
    "plugins/two/src/two.cpp": '#include "low/api.h"\n',
    "tests/plugins/two/two_test.cpp": '#include "two/api.h"\n',
    "host/main.cpp": '#include "two/api.h"\n',
}

CASES = [
    ("the base tree", {}, []),
    ("a lower layer includes a higher one's header",
     {"low/src/up.cpp": '#include "mid/api.h"\n'},
     ["low/src/up.cpp:1: includes \"mid/api.h\", a header of mid, which low may not use"]),
    ("a layer includes another layer of its level",
     {"mid/src/side.cpp": '// the other one\n#include "other/api.h"\n', "other/include/other/api.h": "#pragma once\n"},
     ["mid/src/side.cpp:2: includes \"other/api.h\", a header of other, which mid may not use"]),
    ("a folder includes another folder's private header",
     {"high/src/peek.cpp": '#include "internal/state.h"\n'},
     ["high/src/peek.cpp:1: includes \"internal/state.h\", a private header of mid, which high may not use"]),
    ("a relative path reaches into another folder's src/",
     {"high/src/reach.cpp": '#include "../../low/src/helper.h"\n'},
     ["high/src/reach.cpp:1: includes \"../../low/src/helper.h\", a private header of low, which high may not use"]),
    ("tests may use the private headers their rule names, not others",
     {"tests/mid/low_test.cpp": '#include "helper.h"\n'},
     ["tests/mid/low_test.cpp:1: includes \"helper.h\", a private header of low, which tests/mid may not use"]),
    ("a name that matches a header of two folders, even where both are allowed",
     {"low/include/common.h": "#pragma once\n", "mid/include/common.h": "#pragma once\n",
      "high/src/two.cpp": '#include "common.h"\n'},
     ["high/src/two.cpp:1: includes \"common.h\", which matches 2 files: low/include/common.h, mid/include/common.h"]),
    ("a folder with a direct rule includes from a folder its rule does not name",
     {"plugins/one/src/below.cpp": '#include "mid/api.h"\n'},
     ["plugins/one/src/below.cpp:1: includes \"mid/api.h\", a header of mid, which plugins/one may not use"]),
    ("a folder with a default rule includes from a folder the default does not name",
     {"plugins/two/src/up.cpp": '#include "high/api.h"\n'},
     ["plugins/two/src/up.cpp:1: includes \"high/api.h\", a header of high, which plugins/two may not use"]),
    ("a default rule's tests include another folder than the one they test",
     {"tests/plugins/two/one_test.cpp": '#include "one/api.h"\n', "plugins/one/include/one/api.h": "#pragma once\n"},
     ["tests/plugins/two/one_test.cpp:1: includes \"one/api.h\", a header of plugins/one, which tests/plugins/two "
      "may not use"]),
    ("a folder that uses every folder a pattern matches includes from a new one",
     {"plugins/three/include/three/api.h": "#pragma once\n", "host/three.cpp": '#include "three/api.h"\n'}, []),
    ("a code file in a folder without a rule",
     {"tools/tool.cpp": "int main() {}\n"},
     ["tools/tool.cpp: no rule for its folder in the include rules"]),
]


def write_tree(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


class IncludeCheckTest(unittest.TestCase):
    def test_cases(self):
        for name, added, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**BASE_TREE, **added, "rules.txt": RULES})
                self.assertEqual(check_includes.check(root, os.path.join(root, "rules.txt")), expected)

    def test_exit_codes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**BASE_TREE, "rules.txt": RULES})
            rules = os.path.join(root, "rules.txt")
            self.assertEqual(check_includes.main([root, rules]), 0)
            write_tree(root, {"low/src/up.cpp": '#include "high/api.h"\n'})
            self.assertEqual(check_includes.main([root, rules]), 1)
            write_tree(root, {"rules.txt": RULES + "orphan  missing\n"})
            self.assertEqual(check_includes.main([root, rules]), 2)


if __name__ == "__main__":
    unittest.main()
