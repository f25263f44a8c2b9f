"""Each target's batched sources compiled together, as a unity batch would.

A unity batch is one translation unit, so two of its files can break each
other in ways no reading of names foresees: a static function a shared
macro makes in both, a macro that rewrites a later file's local name, a
`using namespace std;` that makes a later file-scope `count` ambiguous, a
`using std::string;` against an anonymous `string`, a file-scope name that
hides a class another file's header declares. Which files share a batch
changes whenever a file is added, so every batched file of a target is
compiled with every other, in both orders (a macro or a using-directive
breaks only the files after it), with the target's own flags and
-fsyntax-only. The command files (*_cmds.cc) define the same command
functions on purpose and never share a batch: cmake/engine.cmake deals them
out first, one to a batch, so each leads its batch, and each is compiled
ahead of all the other files of its target, these in their order for every
other command file and reversed for the rest.
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import tempfile

OBJECT_DIR = re.compile(r"CMakeFiles/([^/]+)\.dir/")


def target_commands(build):
    """{target: [compiler, flags...]}: the flags of one of each target's
    compile commands in the build's compile_commands.json, without its
    input, output and dependency files."""
    entries = json.loads((pathlib.Path(build) / "compile_commands.json").read_text())
    commands = {}
    for entry in entries:
        args = entry.get("arguments") or shlex.split(entry["command"])
        output = args[args.index("-o") + 1] if "-o" in args else ""
        match = OBJECT_DIR.search(output)
        if match and match.group(1) not in commands:
            commands[match.group(1)] = (flags_only(args), entry["directory"])
    return commands


def flags_only(args):
    """args without -o, -c, the dependency file options and the input."""
    flags = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg not in ("-MD", "-MMD"):
            flags.append(arg)
    return flags


def units(sources):
    """The orders of files to compile as one unit: [(batch, path)] -> lists
    of paths. Files compiled alone (batch "-") take no part."""
    batched = [path for batch, path in sources if batch != "-"]
    commands = [path for path in batched if path.name.endswith("_cmds.cc")]
    plain = [path for path in batched if path not in commands]
    orders = [plain, plain[::-1]] if len(plain) > 1 else [plain]
    if not commands:
        return orders if len(plain) > 1 else []
    result = [[command] + orders[i % len(orders)] for i, command in enumerate(commands)]
    if len(commands) == 1 and len(orders) == 2:
        result.append(orders[1])
    return [unit for unit in result if len(unit) > 1]


def compile_unit(flags, directory, paths, scratch):
    """Compiles the files as one unit: None, or the compiler's errors."""
    handle, name = tempfile.mkstemp(suffix=".cc", dir=scratch)
    with os.fdopen(handle, "w") as unit:
        unit.writelines(f'#include "{path}"\n' for path in paths)
    result = subprocess.run(flags + ["-fsyntax-only", name], cwd=directory,
                            capture_output=True, text=True)
    os.unlink(name)
    if result.returncode == 0:
        return None
    errors = [line for line in result.stderr.splitlines() if "error" in line]
    return "\n".join(errors[:6]) or result.stderr.strip()[:2000]


def failures(build, targets, show, jobs):
    """Yields one message per unit of a target that does not compile.
    targets: {target: [(batch, path)]}."""
    commands = target_commands(build)
    work = []
    for target, sources in sorted(targets.items()):
        for paths in units(sources):
            if target not in commands:
                yield f"{target}: no compile command in compile_commands.json"
                break
            work.append((target, paths))
    work.sort(key=lambda item: -len(item[1]))     # the longest first, for the workers to end together
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(lambda item: compile_unit(*commands[item[0]], item[1], scratch), work)
        for (target, paths), errors in zip(work, results):
            if errors:
                order = ", ".join(show(path) for path in paths)
                yield f"{target}: its files do not compile as one unity batch ({order}):\n{errors}"
