#!/usr/bin/env python3
"""Fails when a file includes a header its folder may not use: a header of a higher layer, or a
private header (src/) of another folder. The rules are one table (scripts/include_rules.txt).

    scripts/check_includes.py [ROOT [RULES]]

Each rule names a folder and the folders it uses. A file belongs to the longest folder of the
table that holds it, and may include:
  - any header of its own folder;
  - the public headers of each folder it uses, and of every folder those use, and so on (a public
    header is one under include/, or anywhere in a folder that has neither include/ nor src/);
  - the private headers (src/) of a folder it names with "/src".
A line "%direct PREFIX" makes the rules of the folders under PREFIX direct: such a folder may
include only from the folders it names, not from what those use.
A line "%default PATTERN USES..." gives a rule to every folder of the tree that PATTERN matches
(each "*" one folder name; "$1", "$2"... in USES stand for what the stars matched); a line of its
own for such a folder names only what it uses beyond that. A used folder with a "*" names every
folder with a rule that it matches.
Only headers in quotes are checked; a name found in no folder of the table (a system or other
library's header) is left alone. A name that matches two files of the table (other than one beside
the including file) is an error, and so is a code file in no folder of the table.
"""
import os
import re
import sys

CODE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp")
SKIPPED_DIRS = {".git", "build"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def matches(pattern, folder):
    """The names "*" stands for when pattern matches folder, or None."""
    wanted, parts = pattern.split("/"), folder.split("/")
    if len(wanted) != len(parts):
        return None
    stars = []
    for want, part in zip(wanted, parts):
        if want == "*":
            stars.append(part)
        elif want != part:
            return None
    return stars


def matching_folders(root, pattern):
    """Each folder of the tree that pattern matches, with what its stars matched."""
    found = [("", [])]
    for want in pattern.split("/"):
        step = []
        for base, stars in found:
            here = os.path.join(root, base)
            names = sorted(n for n in os.listdir(here) if os.path.isdir(os.path.join(here, n))) if want == "*" \
                else [want] if os.path.isdir(os.path.join(here, want)) else []
            for name in names:
                if name in SKIPPED_DIRS or name.startswith("build"):
                    continue
                step.append((os.path.join(base, name) if base else name, stars + [name] if want == "*" else stars))
        found = step
    return found


def fill_stars(word, stars):
    for number, star in enumerate(stars, 1):
        word = word.replace(f"${number}", star)
    return word


class Rules:
    def __init__(self, uses, private, direct):
        self.uses = uses          # folder -> the folders it names
        self.private = private    # folder -> the folders whose src/ it may include
        self.direct = direct      # the prefixes of the folders whose rules are direct

    @staticmethod
    def read(path, root):
        uses, private, direct, defaults = {}, {}, [], []
        with open(path, encoding="utf-8") as lines:
            for number, line in enumerate(lines, 1):
                words = line.split("#", 1)[0].split()
                if not words:
                    continue
                if words[0] == "%direct":
                    direct.extend(prefix.strip("/") for prefix in words[1:])
                    continue
                if words[0] == "%default":
                    if len(words) < 2:
                        raise ValueError(f"{path}:{number}: %default without a pattern")
                    defaults.append((words[1].strip("/"), words[2:]))
                    continue
                folder = words[0].strip("/")
                if folder in uses:
                    raise ValueError(f"{path}:{number}: {folder} has a rule already")
                uses[folder] = [used.strip("/") for used in words[1:]]
        for pattern, used in defaults:
            for folder, stars in matching_folders(root, pattern):
                uses.setdefault(folder, [])
                uses[folder] += [fill_stars(word.strip("/"), stars) for word in used]
        named = set(uses)
        rules = Rules({}, {}, direct)
        for folder, words in uses.items():
            rules.uses[folder] = set()
            rules.private[folder] = set()
            for used in words:
                if used.endswith("/src"):
                    used = used[: -len("/src")]
                    rules.private[folder].add(used)
                expanded = [other for other in named if matches(used, other) is not None and other != folder] if "*" in used \
                    else [used]
                rules.uses[folder].update(expanded)
        for folder, named_uses in rules.uses.items():
            for used in named_uses:
                if used not in uses:
                    raise ValueError(f"{path}: {folder} uses {used}, which has no rule")
        return rules

    def is_direct(self, folder):
        return any(folder == prefix or folder.startswith(prefix + "/") for prefix in self.direct)

    def reachable(self, folder):
        """The folders whose public headers folder may include, itself among them."""
        if self.is_direct(folder):
            return {folder} | self.uses[folder]
        seen, stack = set(), [folder]
        while stack:
            current = stack.pop()
            if current in seen:
                continue
            seen.add(current)
            stack.extend(self.uses[current])
        return seen


class Tree:
    def __init__(self, root, rules):
        self.root = root
        self.rules = rules
        self.folders = sorted(rules.uses, key=len, reverse=True)  # longest first
        self.files = set(self.code_files())
        # Each file under the name it has below each folder's include/, src/ and the folder itself.
        self.by_name = {}
        roots = [root for folder in self.folders for root in self.search_roots(folder)]
        for path in self.files:
            for root in roots:
                if path.startswith(root + "/"):
                    self.by_name.setdefault(path[len(root) + 1:], []).append(path)

    def owner(self, relative):
        for folder in self.folders:
            if relative == folder or relative.startswith(folder + "/"):
                return folder
        return None

    def is_private(self, folder, relative):
        inside = relative[len(folder) + 1:]
        if inside.startswith("src/"):
            return True
        if inside.startswith("include/"):
            return False
        # A folder without include/ and src/ (tests, programs): its headers are there to be used.
        return os.path.isdir(os.path.join(self.root, folder, "src"))

    @staticmethod
    def search_roots(folder):
        return [folder + "/include", folder + "/src", folder]

    def resolve(self, including, name):
        """Every file of the table the name may stand for: beside the including file first."""
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if beside in self.files:
            return [beside]
        if ".." not in name:
            return self.by_name.get(os.path.normpath(name), [])
        found = []
        for folder in self.folders:
            for base in self.search_roots(folder):
                candidate = os.path.normpath(os.path.join(base, name))
                if candidate in self.files:
                    found.append(candidate)
        return found

    def allowed(self, folder, header):
        owner = self.owner(header)
        if owner is None or owner == folder:
            return True
        if owner in self.rules.private[folder]:
            return True
        return not self.is_private(owner, header) and owner in self.rules.reachable(folder)

    def check_file(self, relative, problems):
        folder = self.owner(relative)
        if folder is None:
            problems.append(f"{relative}: no rule for its folder in the include rules")
            return
        with open(os.path.join(self.root, relative), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for match in INCLUDE.finditer(text):
            name = match.group(1)
            headers = sorted(set(self.resolve(relative, name)))
            line = text.count("\n", 0, match.start()) + 1
            if len(headers) > 1:
                # Which one the compiler takes depends on the order of the include folders.
                problems.append(f"{relative}:{line}: includes \"{name}\", which matches {len(headers)} files: "
                                + ", ".join(headers))
                continue
            if not headers or self.allowed(folder, headers[0]):
                continue
            header = headers[0]
            owner = self.owner(header)
            kind = "a private header" if self.is_private(owner, header) else "a header"
            problems.append(f"{relative}:{line}: includes \"{name}\", {kind} of {owner}, which {folder} may not use")

    def code_files(self):
        for directory, subdirs, files in os.walk(self.root):
            subdirs[:] = sorted(d for d in subdirs if d not in SKIPPED_DIRS and not d.startswith("build"))
            for name in sorted(files):
                if name.endswith(CODE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), self.root)


def check(root, rules_path):
    """The problems found, one line each."""
    tree = Tree(root, Rules.read(rules_path, root))
    problems = []
    for relative in sorted(tree.files):
        tree.check_file(relative, problems)
    return problems


def main(arguments):
    here = os.path.dirname(os.path.abspath(__file__))
    root = arguments[0] if arguments else os.path.dirname(here)
    rules = arguments[1] if len(arguments) > 1 else os.path.join(root, "scripts", "include_rules.txt")
    try:
        problems = check(root, rules)
    except (OSError, ValueError) as error:
        print(f"include check: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"include check: {len(problems)} include(s) break the rules in {rules}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
