#!/usr/bin/env python3
"""No two source files of one target define the same file-scope name.

Each target compiles its sources in unity batches (cmake/engine.cmake): the
files of a batch are one translation unit, so a static function, a constant
or a class of an anonymous namespace defined in two of them is a
redefinition, or worse, two overloads that compile and call the wrong one.
Which files share a batch changes whenever a file is added, so a clash that
builds today breaks a target tomorrow in files nobody touched. This reads
every C++ source of every target (as CMake listed them in the build
directory's targetsources.txt) and fails on any name that two files of one
target define at namespace scope:
  - functions with internal linkage (static, or in an anonymous namespace),
  - variables at namespace scope (static, const, constexpr or plain),
  - classes, structs, unions and enums, and the enumerators of plain enums,
  - type aliases (using X = ..., typedef),
  - macros #defined in the file and not #undef'd after.
Functions with external linkage are the linker's business (a second
definition does not link), and may be public overloads declared in a header.
Then, since a batch can break in ways no reading of names foresees, every
target's batched files are compiled together, in both orders, with the
target's flags from compile_commands.json (targetunits.py); any error fails.

One arrangement is made on purpose: the command files (*_cmds.cc) each
define the script commands of their class, n_create, n_setaxis..., and the
helpers those share (Self, GetVec...), in an anonymous namespace, and
cmake/engine.cmake gives each of them a batch of its own. A name that only
command files of a target define passes, as long as no batch of the target
holds two command files; the same name in any other file of the target
fails.

With --plant FILE:LINE the line is added to the end of the file (FILE from
the source tree's root) before the check, and with --join A:B the command
file B is put into A's batch; then the check passes only when it reports
every planted line and every joined pair, so the test keeps proving that
a clash is caught.

usage: filescopenames.py <build directory> [--plant FILE:LINE ...] [--join A:B ...]
"""
import collections
import os
import pathlib
import re
import sys

import targetunits

CLASS_KEYS = {"class", "struct", "union", "enum"}
# words that come before a declarator without naming it
SPECIFIERS = {
    "static", "const", "constexpr", "consteval", "constinit", "inline", "volatile", "mutable",
    "thread_local", "extern", "unsigned", "signed", "short", "long", "int", "char", "bool",
    "float", "double", "void", "auto", "typename", "virtual", "explicit", "friend",
    "register", "char8_t", "char16_t", "char32_t", "wchar_t", "noexcept", "override", "final",
}
TOKEN = re.compile(r"""
    (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<punct>::|->|\.\.\.|[{}()\[\];,<>=:*&~!+\-/%^|?.\#@$\\])
  | (?P<str>\x00)
""", re.VERBOSE)


class ParseError(Exception):
    pass


def strip_comments_and_literals(text):
    """Returns text with comments blanked and each string or character
    literal replaced by one NUL character; line breaks are kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j) or " ")
            i = j
        elif c == "R" and text.startswith('R"', i) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i + 2)
            delim = ")" + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append("\x00" + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            if c == "'" and i and text[i - 1].isalnum():   # digit separator 1'000
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append("\x00")
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def split_preprocessor(text):
    """Returns (code, macros): the text without its directives, and the
    macros #defined and not #undef'd after, each with its line."""
    code, macros = [], {}
    lines = text.split("\n")
    number = 0
    while number < len(lines):
        line = lines[number]
        start = number
        if line.lstrip().startswith("#"):
            directive = line
            while directive.endswith("\\") and number + 1 < len(lines):
                number += 1
                directive = directive[:-1] + " " + lines[number]
                code.append("")
            match = re.match(r"\s*#\s*(define|undef)\s+([A-Za-z_]\w*)", directive)
            if match and match.group(1) == "define":
                macros[match.group(2)] = start + 1
            elif match:
                macros.pop(match.group(2), None)
            code.append("")
        else:
            code.append(line)
        number += 1
    return "\n".join(code), macros


def tokenize(code):
    """Returns [(kind, text, line)] of code."""
    tokens = []
    line = 1
    pos = 0
    for match in TOKEN.finditer(code):
        line += code.count("\n", pos, match.start())
        pos = match.start()
        kind = match.lastgroup
        tokens.append((kind, match.group(kind) if kind != "str" else '""', line))
    return tokens


def is_macro_name(word):
    return re.fullmatch(r"[A-Z][A-Z0-9_]*", word) is not None and len(word) > 1


class FileScope:
    """The file-scope names of one source file."""

    def __init__(self, path, text):
        self.path = path
        self.names = {}      # (namespace path + name) -> (kind, line)
        code, macros = split_preprocessor(strip_comments_and_literals(text))
        for name, line in macros.items():
            self.add((name,), "macro", line)
        self.tokens = tokenize(code)
        self.pos = 0
        self.parse_scope((), internal=False, closing=False)

    def add(self, key, kind, line):
        self.names.setdefault(key, (kind, line))

    # -- token helpers ----------------------------------------------------
    def peek(self, offset=0):
        index = self.pos + offset
        return self.tokens[index] if index < len(self.tokens) else ("eof", "", 0)

    def skip_group(self):
        """Skips from an opening (, [ or { to past its match; returns the
        tokens inside."""
        pairs = {"(": ")", "[": "]", "{": "}"}
        start = self.pos
        stack = []
        while self.pos < len(self.tokens):
            text = self.tokens[self.pos][1]
            if self.tokens[self.pos][0] == "punct":
                if text in pairs:
                    stack.append(pairs[text])
                elif text in (")", "]", "}"):
                    if not stack or stack[-1] != text:
                        raise ParseError(f"line {self.tokens[self.pos][2]}: unbalanced '{text}'")
                    stack.pop()
                    if not stack:
                        self.pos += 1
                        return self.tokens[start + 1:self.pos - 1]
            self.pos += 1
        raise ParseError(f"line {self.tokens[start][2]}: '{self.tokens[start][1]}' never closed")

    # -- scopes -----------------------------------------------------------
    def parse_scope(self, namespace, internal, closing):
        """Reads declarations up to the closing brace of a namespace (or the
        end of the file)."""
        while True:
            kind, text, line = self.peek()
            if kind == "eof":
                if closing:
                    raise ParseError("a namespace is never closed")
                return
            if text == "}" and kind == "punct":
                if not closing:
                    raise ParseError(f"line {line}: unbalanced '}}'")
                self.pos += 1
                return
            if text == ";":
                self.pos += 1
                continue
            self.parse_declaration(namespace, internal)

    def parse_declaration(self, namespace, internal):
        kind, text, line = self.peek()
        # namespace X { / namespace { / inline namespace X {
        offset = 1 if text == "inline" and self.peek(1)[1] == "namespace" else 0
        if self.peek(offset)[1] == "namespace":
            self.pos += offset + 1
            names = []
            while self.peek()[1] not in ("{", "=", ";", ""):
                if self.peek()[0] == "id":
                    names.append(self.peek()[1])
                self.pos += 1
            if self.peek()[1] != "{":         # namespace alias
                self.add(namespace + tuple(names[:1]), "namespace alias", line)
                return self.skip_to_semicolon()
            self.pos += 1
            if names:
                return self.parse_scope(namespace + tuple(names), internal, closing=True)
            return self.parse_scope(namespace, True, closing=True)
        # extern "C" { ... }
        if text == "extern" and self.peek(1)[0] == "str" and self.peek(2)[1] == "{":
            self.pos += 3
            return self.parse_scope(namespace, internal, closing=True)
        # a macro invocation at namespace scope: TEST(...) { }, N_IMPLEMENT_MODULE(...)
        if kind == "id" and is_macro_name(text) and self.peek(1)[1] == "(":
            self.pos += 1
            self.skip_group()
            if self.peek()[1] == "{":
                self.skip_group()
            elif self.peek()[1] == ";":
                self.pos += 1
            return None
        return self.parse_statement(namespace, internal)

    def skip_to_semicolon(self):
        while self.peek()[0] != "eof" and self.peek()[1] != ";":
            if self.peek()[1] in ("(", "[", "{"):
                self.skip_group()
            else:
                self.pos += 1
        self.pos += 1

    def parse_statement(self, namespace, internal):
        """Reads one declaration or definition at namespace scope and adds
        the names it defines."""
        tokens = []          # the statement, each brace group as one "{}" token
        blocks = []          # the contents of those groups
        ctor_init = False
        while True:
            kind, text, line = self.peek()
            if kind == "eof":
                raise ParseError(f"line {tokens[0][2] if tokens else line}: a declaration never ends")
            if kind == "punct" and text == ";":
                self.pos += 1
                break
            if kind == "punct" and text == "}":
                raise ParseError(f"line {line}: unbalanced '}}'")
            if kind == "punct" and text in ("(", "["):
                inner = self.skip_group()
                tokens.append(("group", text, line, inner))
                continue
            if kind == "punct" and text == ":" and any(t[0] == "group" and t[1] == "(" for t in tokens):
                ctor_init = True      # Foo::Foo() : member{1}, other(2) { body }
            if kind == "punct" and text == "{":
                before = tokens[-1] if tokens else None
                inner = self.skip_group()
                tokens.append(("block", "{", line, inner))
                blocks.append(inner)
                if ctor_init and before is not None and (before[0] == "id" or before[1] in (">", "...")):
                    continue          # a member's braced initialiser
                if self.ends_at_block(tokens):
                    break
                continue
            tokens.append((kind, text, line))
            self.pos += 1
        self.record(tokens, namespace, internal)

    @staticmethod
    def ends_at_block(tokens):
        """True when the brace group just read ends the statement: the body
        of a function (a declarator's parameters before it, no '=')."""
        head = tokens[:-1]
        words = [t[1] for t in head if t[0] == "id"]
        if "operator" in words:
            return True
        if any(t[1] == "=" and t[0] == "punct" for t in head):
            return False
        if strip_template(head) and strip_template(head)[0][1] in CLASS_KEYS and \
                not any(t[0] == "group" and t[1] == "(" for t in head):
            return False
        return any(t[0] == "group" and t[1] == "(" for t in head)

    def record(self, tokens, namespace, internal):
        tokens = strip_attributes(strip_template(tokens))
        if not tokens:
            return
        first = tokens[0][1]
        line = tokens[0][2]
        if first in ("static_assert", "asm", "friend"):
            return
        if first == "using":
            # using X = type;  (using namespace / using a::b declare nothing new)
            if len(tokens) > 2 and tokens[1][0] == "id" and tokens[2][1] == "=":
                self.add(namespace + (tokens[1][1],), "type alias", line)
            return
        if first == "typedef":
            name = declarator_name(tokens[1:])
            if name:
                self.add(namespace + (name,), "typedef", line)
            return
        static = any(t[1] == "static" for t in tokens if t[0] == "id")
        rest = drop_specifiers(tokens)
        if rest and rest[0][1] in CLASS_KEYS:
            declaration = self.record_class(rest, namespace, line)
            if declaration is None:
                return
            # the specifiers (static, extern...) stay in front of the declarator
            tokens = tokens[:len(tokens) - len(rest)] + declaration
        name_at = declarator_index(tokens)
        if name_at is None:
            return
        name = tokens[name_at][1]
        if name_at > 0 and tokens[name_at - 1][1] in ("::", "~"):
            return            # a member of a class or namespace defined elsewhere
        after = tokens[name_at + 1] if name_at + 1 < len(tokens) else None
        function = after is not None and after[0] == "group" and after[1] == "(" and \
            looks_like_parameters(after[3])
        if function:
            if internal or static:
                self.add(namespace + (name,), "function", line)
            return
        if any(t[1] == "extern" for t in tokens[:name_at]) and not any(t[1] == "=" for t in tokens):
            return            # declared, defined elsewhere
        self.add(namespace + (name,), "variable", line)


    def record_class(self, rest, namespace, line):
        """Adds the names of a class, struct, union or enum head (rest starts
        with its key): the type if defined here, the enumerators of a plain
        enum, and a variable declared with it. Returns None when done, or the
        tokens of a plain declaration whose type is named with its key
        (struct sigaction saved = {}) for the caller to read."""
        key = rest[0][1]
        index = 1
        scoped = False
        if key == "enum" and index < len(rest) and rest[index][1] in ("class", "struct"):
            index += 1
            scoped = True
        rest = rest[:index] + strip_attributes(rest[index:])
        name = rest[index][1] if index < len(rest) and rest[index][0] == "id" else None
        block_at = next((i for i, t in enumerate(rest) if t[0] == "block"), None)
        if block_at is None or any(t[1] == "=" for t in rest[:block_at]):
            # struct Foo; declares a class; struct Foo* pointer; or struct
            # sigaction saved = {}; a variable, read as any other
            return [("id", "int", line)] + rest[index + 1:] if len(rest) > index + 1 else None
        # a specialisation (Foo<int>) or a member class (Outer::Inner) names no new file-scope class
        qualified = index + 1 < len(rest) and rest[index + 1][1] in ("<", "::")
        if name and name != "final" and not qualified:
            self.add(namespace + (name,), key, line)
        if key == "enum" and not scoped:
            for enumerator in enumerators(rest[block_at][3]):
                self.add(namespace + (enumerator,), "enumerator", line)
        variable = declarator_name(rest[block_at + 1:])
        if variable:
            self.add(namespace + (variable,), "variable", line)
        return None

def strip_template(tokens):
    """tokens without a leading template <...> (or several)."""
    while tokens and tokens[0][1] == "template" and len(tokens) > 1 and tokens[1][1] == "<":
        depth = 0
        for i, t in enumerate(tokens[1:], 1):
            if t[1] == "<":
                depth += 1
            elif t[1] == ">":
                depth -= 1
                if depth == 0:
                    tokens = tokens[i + 1:]
                    break
        else:
            return []
    return tokens


def strip_attributes(tokens):
    """tokens without [[...]], __attribute__((...)), alignas(...)."""
    out = []
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t[0] == "group" and t[1] == "[" and t[3][:1] and t[3][0][1] == "[":
            i += 1
            continue
        if t[1] in ("__attribute__", "alignas", "__declspec") and i + 1 < len(tokens) and tokens[i + 1][0] == "group":
            i += 2
            continue
        out.append(t)
        i += 1
    return out


def drop_specifiers(tokens):
    i = 0
    while i < len(tokens) and tokens[i][1] in SPECIFIERS and tokens[i][1] not in CLASS_KEYS:
        i += 1
    return tokens[i:]


def declarator_index(tokens):
    """The index of the name a declaration declares: the last identifier
    before the first (, [, {, = or the end, outside template arguments;
    None when there is none (or it is an operator)."""
    depth = 0
    candidate = None
    for i, t in enumerate(tokens):
        if t[1] == "<" and t[0] == "punct":
            depth += 1
            continue
        if t[1] == ">" and t[0] == "punct" and depth:
            depth -= 1
            continue
        if depth:
            continue
        if t[1] == "operator":
            return None
        if t[0] == "group" and t[1] == "(":
            if candidate is None or tokens[candidate][1] in SPECIFIERS:
                # void (*handler)(int): the name is inside the parentheses
                inner = [x for x in t[3] if x[0] == "id"]
                if inner and any(x[1] in ("*", "&") for x in t[3]):
                    name = inner[-1]
                    tokens[i:i + 1] = [name]
                    return i
            return candidate
        if t[0] in ("group", "block") or t[1] in ("=", ",", ":"):
            return candidate
        if t[0] == "id" and t[1] not in SPECIFIERS and t[1] != "decltype":
            candidate = i
    return candidate


def declarator_name(tokens):
    index = declarator_index(list(tokens))
    if index is None:
        return None
    name = list(tokens)[index][1] if index < len(tokens) else None
    return None if name in SPECIFIERS else name


def looks_like_parameters(inner):
    """True when the contents of ( ) after a name are a parameter list
    rather than a constructor's arguments: empty, void, or starting with
    a type (a word followed by another word, *, &, ::, < or ...)."""
    if not inner:
        return True
    first = inner[0]
    if first[0] != "id":
        return False
    if first[1] in SPECIFIERS or first[1] in CLASS_KEYS:
        return True
    second = inner[1][1] if len(inner) > 1 else ")"
    if inner[1][0] == "id" if len(inner) > 1 else False:
        return True
    return second in ("*", "&", "::", "<", "...", ")") and not (second == ")" and first[1][:1].islower())


def enumerators(block):
    names = []
    expect = True
    depth = 0
    for t in block:
        if t[0] == "group":
            continue
        if t[1] == "<":
            depth += 1
        elif t[1] == ">" and depth:
            depth -= 1
        elif t[1] == "," and not depth:
            expect = True
        elif expect and t[0] == "id":
            names.append(t[1])
            expect = False
        else:
            expect = False
    return names


def read_targets(build):
    """{target: [(batch, path)]} from the build directory's list."""
    listing = pathlib.Path(build) / "targetsources.txt"
    if not listing.exists():
        sys.exit(f"filescopenames.py: {listing} is missing; configure the build first")
    targets = collections.defaultdict(list)
    for line in listing.read_text().splitlines():
        if line.strip():
            target, batch, path = line.split("\t")
            targets[target].append((batch, pathlib.Path(path)))
    return targets


ROOT = pathlib.Path(__file__).resolve().parents[2]


def show(path):
    """path from the source tree's root where it is below it."""
    try:
        return str(path.relative_to(ROOT))
    except ValueError:
        return str(path)


def clashes(target, sources, texts):
    """Yields one message per name two files of the target define, and
    one per batch holding two command files."""
    by_name = collections.defaultdict(list)
    for _, path in sources:
        try:
            names = FileScope(path, texts(path)).names
        except ParseError as error:
            yield f"{target}: {show(path)}: cannot read its file-scope names ({error})"
            continue
        for key, (kind, line) in names.items():
            by_name[key].append((path, kind, line))
    commands = collections.defaultdict(list)
    for batch, path in sources:
        if path.name.endswith("_cmds.cc") and batch != "-":
            commands[batch].append(path)
    for batch, paths in sorted(commands.items()):
        if len(paths) > 1:
            yield (f"{target}: the command files {' and '.join(map(show, paths))} share the unity batch "
                   f"{batch}: their command functions clash (cmake/engine.cmake keeps them apart)")
    for key, places in sorted(by_name.items()):
        if len(places) < 2:
            continue
        if all(path.name.endswith("_cmds.cc") for path, _, _ in places):
            continue          # command files never share a batch (checked above)
        where = "\n".join(f"    {show(path)}:{line}: {kind}" for path, kind, line in places)
        yield f"{target}: '{'::'.join(key)}' is defined at file scope in {len(places)} files:\n{where}"


class Texts:
    """The sources' text, with the planted lines added at their ends."""

    def __init__(self, root, plants):
        self.plants = collections.defaultdict(list)    # path -> [line]
        for plant in plants:
            relpath, _, line = plant.partition(":")
            self.plants[root / relpath].append(line)
        self.cache = {}

    def __call__(self, path):
        if path not in self.cache:
            text = path.read_text(errors="replace")
            self.cache[path] = "\n".join([text.rstrip("\n"), *self.plants.get(path, [])])
        return self.cache[path]

    def planted_lines(self, path):
        """The line numbers of the lines planted in path."""
        total = self(path).count("\n") + 1
        return range(total - len(self.plants.get(path, [])) + 1, total + 1)


def main(argv):
    if not argv or argv[0].startswith("--"):
        sys.exit(__doc__)
    options = {"--plant": [], "--join": []}
    for i, arg in enumerate(argv[1:], 1):
        if arg in options and i + 1 < len(argv):
            options[arg].append(argv[i + 1])
    root = ROOT
    targets = read_targets(argv[0])
    for join in options["--join"]:
        # --join A:B puts B into A's batch in every target that has both
        first, _, second = (root / part for part in join.partition(":"))
        for sources in targets.values():
            batch = dict((p, b) for b, p in sources)
            if first in batch and second in batch:
                sources[:] = [(batch[first] if p == second else b, p) for b, p in sources]
    texts = Texts(root, options["--plant"])
    problems = []
    for target, sources in sorted(targets.items()):
        problems.extend(clashes(target, sources, texts))
    for problem in problems:
        print(problem)
    files = len({p for sources in targets.values() for _, p in sources})
    if options["--plant"] or options["--join"]:
        return planted_report(problems, texts, options["--join"], root)
    if problems:
        print(f"filescopenames.py: {len(problems)} clashes of file-scope names in "
              f"{len(targets)} targets ({files} files); rename one side of each")
        return 1
    jobs = max(1, min(3, int(os.environ.get("JOBS", "3"))))
    failed = list(targetunits.failures(argv[0], targets, show, jobs))
    for failure in failed:
        print(failure)
    if failed:
        print(f"filescopenames.py: {len(failed)} compiles of a target's files as one unity batch "
              f"failed; rename or move what clashes")
        return 1
    print(f"filescopenames.py: the file-scope names of {len(targets)} targets ({files} files) are unique, "
          f"and each target's files compile as one unity batch")
    return 0


def planted_report(problems, texts, joins, root):
    """With planted lines and joined batches the check must report each of
    them: 0 when it does, 1 naming what it missed."""
    report = "\n".join(problems)
    missed = [f"the planted line {path}:{line}" for path in texts.plants
              for line in texts.planted_lines(path) if f"{show(path)}:{line}:" not in report]
    missed += [f"the command files of --join {join}" for join in joins
               if not all(show(root / part) in report for part in join.split(":"))]
    for what in missed:
        print(f"filescopenames.py: {what} was not caught")
    if not missed:
        print("filescopenames.py: every planted clash was caught")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
