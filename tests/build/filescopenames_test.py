#!/usr/bin/env python3
"""The check build.filescopenames against clashes planted in scratch targets.

Each case is a target of two files that compile one by one and sit in
different batches, yet break when a batch holds both: the check must fail
on each, through its compile of the target's files as one unit, and must
pass the same target without the clash.

usage: filescopenames_test.py <C++ compiler>
"""
import json
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
FLAGS = ["-std=c++20", "-Wall", "-Wextra", "-Werror"]

COUNTER_HEADER = "#define MAKE_COUNTER(name) static int name() { static int n = 0; return ++n; }\n"
WIDGET_HEADER = "struct Widget { int Size() const { return 1; } };\n"

# name: {file: text}; the .cc files are the target's, in this order
CASES = {
    "a static function a shared macro makes in two files": {
        "counter.h": COUNTER_HEADER,
        "a.cc": '#include "counter.h"\nMAKE_COUNTER(Next)\nint A() { return Next(); }\n',
        "b.cc": '#include "counter.h"\nMAKE_COUNTER(Next)\nint B() { return Next(); }\n',
    },
    "a macro against a later file's local name": {
        "a.cc": "#define Limit 10\nint A() { return Limit; }\n",
        "b.cc": "int B(int x) { const int Limit = 3; return x < Limit ? x : Limit; }\n",
    },
    "using namespace std against a file-scope count": {
        "a.cc": "#include <algorithm>\n#include <vector>\nusing namespace std;\n"
                "long A(const vector<int>& v) { return count(v.begin(), v.end(), 1); }\n",
        "b.cc": "static int count = 0;\nint B() { return ++count; }\n",
    },
    "using std::string against an anonymous string": {
        "a.cc": "#include <string>\nusing std::string;\nstring A() { return \"a\"; }\n",
        "b.cc": "namespace { const char* string = \"b\"; }\nconst char* B() { return string; }\n",
    },
    "a file-scope name against a class another file's header declares": {
        "widget.h": WIDGET_HEADER,
        "b.cc": '#include "widget.h"\nint B() { Widget w; return w.Size(); }\n',
        "a.cc": "static int Widget = 0;\nint A() { return Widget; }\n",
    },
}
CLEAN = {
    "counter.h": COUNTER_HEADER,
    "widget.h": WIDGET_HEADER,
    "a.cc": '#include "counter.h"\n#include "widget.h"\nMAKE_COUNTER(NextA)\nint A() { Widget w; return NextA() + w.Size(); }\n',
    "b.cc": '#include "counter.h"\nMAKE_COUNTER(NextB)\nint B() { return NextB(); }\n',
}


def scratch_target(root, files, compiler):
    """Writes the files to root/src and a build directory that lists the
    .cc files as the target "scratch", each in a batch of its own; returns
    the build directory."""
    src = root / "src"
    build = root / "build"
    src.mkdir()
    build.mkdir()
    for name, text in files.items():
        (src / name).write_text(text)
    sources = [src / name for name in files if name.endswith(".cc")]
    (build / "targetsources.txt").write_text(
        "".join(f"scratch\t{batch}\t{path}\n" for batch, path in enumerate(sources)))
    commands = [{"directory": str(build), "file": str(path),
                 "arguments": [compiler, *FLAGS, f"-I{src}", "-o", f"CMakeFiles/scratch.dir/{path.name}.o",
                               "-c", str(path)]} for path in sources]
    (build / "compile_commands.json").write_text(json.dumps(commands))
    return build, commands


def run_check(build):
    return subprocess.run([sys.executable, str(HERE / "filescopenames.py"), str(build)],
                          capture_output=True, text=True)


def check_case(name, files, compiler, clash):
    """An error message, or None when the check answers as it must."""
    with tempfile.TemporaryDirectory() as scratch:
        build, commands = scratch_target(pathlib.Path(scratch), files, compiler)
        for command in commands:
            alone = subprocess.run(command["arguments"][:-4] + ["-fsyntax-only", command["file"]],
                                   capture_output=True, text=True)
            if alone.returncode != 0:
                return f"{name}: {command['file']} does not compile alone:\n{alone.stderr}"
        result = run_check(build)
        caught = result.returncode != 0 and "do not compile as one unity batch" in result.stdout
        if clash and not caught:
            return f"{name}: the check did not catch it:\n{result.stdout}{result.stderr}"
        if not clash and result.returncode != 0:
            return f"{name}: the check failed a target without a clash:\n{result.stdout}{result.stderr}"
    return None


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    compiler = argv[0]
    problems = [check_case(name, files, compiler, True) for name, files in CASES.items()]
    problems.append(check_case("the same target without a clash", CLEAN, compiler, False))
    problems = [p for p in problems if p]
    for problem in problems:
        print(problem)
    if not problems:
        print(f"filescopenames_test.py: all {len(CASES)} planted clashes caught, the clean target passes")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
