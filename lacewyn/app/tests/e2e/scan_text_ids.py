#!/usr/bin/env python3
"""Finds every place the program loads a text by id and writes the ids as a C++ include.

    scan_text_ids.py SOURCE_ROOT OUTPUT

Scans the program's sources under SOURCE_ROOT/lacewyn (tests left out) for calls of the text
loaders (LoadString, ProgramString, StandardMessageBoxId, KvMessageBoxId, MessageBoxId and every function a
comment names as one) and works out the id argument: a number, a named constant, a choice
`a ? b : c`, a sum of those, or an element of a constant table. Where the argument is anything
else, a comment on the call's line or on the comment lines right above it names the ids:

    // text ids: 133, 146-148, kRulerLabels
    // text ids: optional            (a missing text is part of the behaviour)
    // text ids: field 4 of the PictureButtonRow tables
    // text ids: from the callers of PaletteText
    // text ids: from the callers of AddToolBar (argument 2)
    // text ids: from the callers of Format in this file

The field form takes that field of every row of every table of that row type; the last forms
make PaletteText and AddToolBar loaders whose first (or given) argument is the id, the last only
within its own file (for a file's own helper with a common name). OUTPUT holds
LW_TEXT_ID(id, "file:line") for each id found and LW_TEXT_SITE_UNKNOWN("file:line", "argument")
for each call whose ids could not be told, so the test names both.
"""
import os
import re
import sys

LOADERS = {
    # name: index of the id among the arguments, counted from the end
    "LoadString": -1,
    "ProgramString": -1,
    "StandardMessageBoxId": -2,
    "KvMessageBoxId": -2,
    "MessageBoxId": -2,
}
NOTE = re.compile(r"//\s*text ids:\s*(.*)$", re.M)
FROM_CALLERS = re.compile(r"from the callers of (\w+)(?: \(argument (\d+)\))?( in this file)?")
FIELD = re.compile(r"field (\d+) of the (\w+) tables")
CONSTANT = re.compile(
    r"(?:#define\s+(\w+)\s+\(?(\d+)\)?\s*$)|(?:\bconstexpr\s+(?:int|unsigned|UINT|uint32_t|long)\s+(\w+)\s*=\s*(\d+)\s*;)"
    r"|(?:^\s*(\w+)\s*=\s*(\d+)\s*,?\s*(?://.*)?$)"
    r"|(?:\bX\((\w+),\s*(\d+)\))",
    re.M,
)
TABLE = re.compile(r"\b(?:constexpr|const)\s+[\w:<>, ]+?\s+(\w+)\s*(?:\[\s*\w*\s*\])?\s*=?\s*\{([^{}]*)\}\s*;", re.M)
# How far above a call the definition of the loader it sits in may begin.
OWN_DEFINITION_LINES = 6
DECLARATION_WORDS = ("int ", "unsigned ", "const ", "QWidget ", "UINT ")


def sources(root):
    for folder, dirs, files in os.walk(os.path.join(root, "lacewyn")):
        dirs[:] = sorted(d for d in dirs if d not in ("tests", "testing", "shelltests"))
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(path, root), f.read()


def strip_comments(text):
    """Blanks comments and string literals, keeping every offset and line break."""
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, text, flags=re.S)


def arguments(code, start):
    """The top-level arguments of the call whose "(" ends just before start."""
    depth, current, found = 0, "", []
    for i in range(start, len(code)):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                found.append(current.strip())
                return found
            depth -= 1
        if c == "," and depth == 0:
            found.append(current.strip())
            current = ""
        else:
            current += c
    return None


class Constants:
    def __init__(self):
        self.by_file = {}
        self.everywhere = {}
        self.tables_by_file = {}
        self.tables = {}
        self.row_tables = {}

    def learn(self, path, code):
        own = self.by_file.setdefault(path, {})
        for m in CONSTANT.finditer(code):
            name, value = next((m.group(i), m.group(i + 1)) for i in (1, 3, 5, 7) if m.group(i))
            own[name] = int(value)
            self.everywhere.setdefault(name, set()).add(int(value))
        tables = self.tables_by_file.setdefault(path, {})
        for m in TABLE.finditer(code):
            items = [item.strip() for item in m.group(2).split(",") if item.strip()]
            tables[m.group(1)] = items
            self.tables.setdefault(m.group(1), []).append(items)
        # Tables of rows: "std::array<Row, N> Name = {{ {...}, ... }};" or "Row Name[] = { {...}, ... };".
        for m in re.finditer(r"(?:std::array<\s*(\w+)\s*,\s*\d+\s*>|\b(\w+))\s+\w+\s*(?:\[\s*\w*\s*\])?\s*=\s*\{\{?((?:\s*\{[^{}]*\}\s*,?)+)\s*\}?\}\s*;", code):
            rows = [[f.strip() for f in row.split(",")] for row in re.findall(r"\{([^{}]*)\}", m.group(3))]
            self.row_tables.setdefault(m.group(1) or m.group(2), []).append((path, rows))

    def value(self, path, name):
        if name in self.by_file.get(path, {}):
            return {self.by_file[path][name]}
        values = self.everywhere.get(name, set())
        return values if len(values) == 1 else None

    def table(self, path, name):
        if name in self.tables_by_file.get(path, {}):
            return self.tables_by_file[path][name]
        found = self.tables.get(name, [])
        return found[0] if len(found) == 1 else None


def resolve(expression, path, constants):
    """The set of ids the expression can give, or None when it cannot be told."""
    e = expression.strip()
    while e.startswith("(") and e.endswith(")"):
        e = e[1:-1].strip()
    if re.fullmatch(r"\d+", e):
        return {int(e)}
    choice = re.fullmatch(r"[^?]+\?(.+):(.+)", e, re.S)
    if choice:
        left, right = resolve(choice.group(1), path, constants), resolve(choice.group(2), path, constants)
        return left | right if left is not None and right is not None else None
    name = re.fullmatch(r"(?:\w+::)*(\w+)", e)
    if name:
        return constants.value(path, name.group(1))
    element = re.fullmatch(r"(?:\w+::)*(\w+)\s*\[[^\]]+\]", e)
    if element:
        items = constants.table(path, element.group(1))
        if items is None:
            return None
        ids = set()
        for item in items:
            found = resolve(item, path, constants)
            if found is None:
                return None
            ids |= found
        return ids
    terms = re.fullmatch(r"([^+\-]+)([+\-])\s*(\d+)", e)
    if terms:
        base = resolve(terms.group(1), path, constants)
        step = int(terms.group(3)) * (1 if terms.group(2) == "+" else -1)
        return {b + step for b in base} if base is not None else None
    return None


def note_of(lines, index):
    """The text ids comment on this line or on the comment lines right above it."""
    m = NOTE.search(lines[index])
    if m:
        return m.group(1).strip()
    i = index - 1
    while i >= 0 and lines[i].strip().startswith("//"):
        m = NOTE.search(lines[i])
        if m:
            return m.group(1).strip()
        i -= 1
    return None


def passes_own_parameter(code, start, argument, loaders):
    """Whether the call is inside a loader's own definition and hands on its id parameter."""
    first = start
    for _ in range(OWN_DEFINITION_LINES):
        first = code.rfind("\n", 0, max(0, first))
    for m in re.finditer(r"\b(\w+)\s*\(([^()]*)\)", code[first + 1:start]):
        if m.group(1) in loaders and re.search(r"\bint\s+" + re.escape(argument) + r"\b", m.group(2)):
            return True
    return False


def note_ids(note, path, constants):
    ids = set()
    field = FIELD.fullmatch(note)
    if field:
        index = int(field.group(1)) - 1
        tables = constants.row_tables.get(field.group(2), [])
        for table_path, rows in tables:
            for row in rows:
                found = resolve(row[index], table_path, constants) if index < len(row) else None
                if found is None:
                    return None
                ids |= found
        return ids if tables else None
    for part in note.split(","):
        part = part.strip()
        span = re.fullmatch(r"(\d+)\s*-\s*(\d+)", part)
        if span:
            ids |= set(range(int(span.group(1)), int(span.group(2)) + 1))
            continue
        table = constants.table(path, part)
        found = resolve(part, path, constants) if table is None else resolve(part + "[0]", path, constants)
        if found is None:
            return None
        ids |= found
    return ids


def main(root, output):
    files = list(sources(root))
    constants = Constants()
    loaders = dict(LOADERS)
    local_loaders = {}
    for path, text in files:
        constants.learn(path, strip_comments(text))
        for m in NOTE.finditer(text):
            callers = FROM_CALLERS.search(m.group(1))
            if callers:
                scope = local_loaders.setdefault(path, {}) if callers.group(3) else loaders
                scope.setdefault(callers.group(1), int(callers.group(2) or 1) - 1)
    found, unknown = [], []
    for path, text in files:
        file_loaders = dict(loaders, **local_loaders.get(path, {}))
        # A call, a template argument (make_unique<Dialog>(...)) or a constructed variable (Dialog d(...)).
        call = re.compile(r"\b(" + "|".join(sorted(file_loaders)) + r")\b(?:\s*>)?(?:\s+\w+)?\s*[({]")
        code = strip_comments(text)
        lines = text.split("\n")
        for m in call.finditer(code):
            args = arguments(code, m.end())
            if not args or args == [""]:
                continue
            # A declaration or definition of a loader, not a call.
            if any(a.startswith(DECLARATION_WORDS) or a in ("int", "unsigned") for a in args):
                continue
            loader = m.group(1)
            # The module form of LoadString reads a plug-in's own table.
            if loader == "LoadString" and len(args) != 1:
                continue
            index = file_loaders[loader]
            if -index > len(args) or index >= len(args):
                continue
            line = code.count("\n", 0, m.start())
            site = "%s:%d" % (path, line + 1)
            if passes_own_parameter(code, m.start(), args[index], file_loaders):
                continue
            note = note_of(lines, line)
            if note is not None:
                if note == "optional" or FROM_CALLERS.search(note):
                    continue
                ids = note_ids(note, path, constants)
            else:
                ids = resolve(args[index], path, constants)
            if ids is None:
                unknown.append((site, args[index]))
            else:
                # Id 0 is a table row's "no text of its own".
                found.extend((i, site) for i in sorted(ids) if i != 0)
    with open(output + ".tmp", "w", encoding="utf-8") as out:
        out.write("// Generated by scan_text_ids.py from the program's sources.\n")
        for i, site in found:
            out.write('LW_TEXT_ID(%d, "%s")\n' % (i, site))
        for site, argument in unknown:
            out.write('LW_TEXT_SITE_UNKNOWN("%s", "%s")\n' % (site, argument.replace("\\", "\\\\").replace('"', '\\"')))
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
