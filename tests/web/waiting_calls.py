#!/usr/bin/env python3
"""The page's program is instrumented by Asyncify only where cmake/web.cmake
says a wait can be on the stack (TORVEL_WAITING_CALLS) and in their callers.
A function left out that does call a wait would go on running, with nonsense,
the moment the page waits: no error, no trace. This builds the program with
its functions' names (torvel_web_names) and holds every function that calls
through a pointer of the waits' shape to being instrumented, or to being one
of those known to call only what never waits (CALLS_NO_WAIT).

usage: waiting_calls.py WEB_BUILD_FOLDER
"""
import re
import subprocess
import sys
from pathlib import Path

# The Backend's waits: each suspends the program in the page.
WAITS = ["WebBackend::NextInput()", "WebBackend::Wait(int)", "WebBackend::EndProgram(int)"]

# Functions that call through a pointer of the waits' shape (this and one
# int or pointer), and only what cannot wait: tones, observers, notices, the
# store.
CALLS_NO_WAIT = {
    "EventLog::ClickKeyRead(unsigned char)",
    "non-virtual thunk to EventLog::ClickKeyRead(unsigned char)",
    "EventLog::StartTone(int)",
    "EventLog::StopTone()",
    "EventLog::TextDrawn(int, int, int, int, char const*)",
    "GameNotices::NewGame()",
    "KeptGame::Replace(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&)",
    "Session::CheckStore()",
    "Session::KeyRead(unsigned char)",
    "Session::Present()",
    "Session::StartTone(int)",
}


def unescape(name):
    """A name as the disassembly writes it (\\28 for '(') in plain text."""
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: waiting_calls.py WEB_BUILD_FOLDER")
    build = Path(sys.argv[1])
    subprocess.run(["cmake", "--build", str(build), "--target", "torvel_web_names"], check=True,
                   stdout=subprocess.DEVNULL)
    names = build / "names"
    advice = (names / "asyncify.txt").read_text()
    instrumented = {unescape(m.group(1)) for m in re.finditer(
        r"^\[asyncify\] (\S+) (?:can change the state|is in the add-list)", advice, re.M)}
    wat = subprocess.run(["wasm-dis", str(names / "torvel.wasm")], check=True, capture_output=True,
                         text=True).stdout

    # The types, and each function's own type and the types it calls through a pointer.
    def shape(params, results):
        return tuple(params), tuple(results)

    types = {}
    for m in re.finditer(r"^ \(type \$(\S+) \(func((?: \(param[^)]*\))*)((?: \(result[^)]*\))?)\)\)", wat, re.M):
        types[shape(m.group(2).replace("(param", "").replace(")", "").split(),
                    m.group(3).replace("(result", "").replace(")", "").split())] = m.group(1)
    own_type, called_types = {}, {}
    function = None
    for line in wat.splitlines():
        m = re.match(r"^ \(func \$(\S+)((?: \(param \$\d+ \S+\))*)((?: \(result \S+\))?)", line)
        if m:
            function = unescape(m.group(1))
            params = re.findall(r"\(param \$\d+ (\S+)\)", m.group(2))
            results = re.findall(r"\(result (\S+)\)", m.group(3))
            own_type[function] = types.get(shape(params, results))
            called_types[function] = set()
            continue
        if function is not None:
            for t in re.findall(r"call_indirect (?:\$\S+ )?\(type \$(\S+)\)", line):
                called_types[function].add(t)

    problems = []
    for wait in WAITS:
        if wait not in own_type:
            problems.append(f"{wait} is not in the program: the check no longer knows the page's waits")
        elif own_type[wait] is None:
            problems.append(f"{wait}: its type is not among the module's types: the disassembly was misread")
        elif wait not in instrumented:
            problems.append(f"{wait} is not instrumented by Asyncify: the page cannot wait")
    wait_types = {own_type[w] for w in WAITS if w in own_type}
    for function, called in sorted(called_types.items()):
        if called & wait_types and function not in instrumented and function not in CALLS_NO_WAIT:
            problems.append(f"{function} calls through a pointer of a wait's shape and is not instrumented: "
                            "if it can call a wait, name it in TORVEL_WAITING_CALLS (cmake/web.cmake); "
                            "if it cannot, in CALLS_NO_WAIT here")
    for function in sorted(CALLS_NO_WAIT):
        if function not in called_types:
            problems.append(f"{function}, said to call no wait, is not in the program: take it out of CALLS_NO_WAIT")
        elif not called_types[function] & wait_types:
            problems.append(f"{function} no longer calls through a pointer of a wait's shape: "
                            "take it out of CALLS_NO_WAIT")
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    checked = sum(1 for called in called_types.values() if called & wait_types)
    print(f"{checked} functions call through a pointer of a wait's shape; each is instrumented or calls no wait")


if __name__ == "__main__":
    main()
