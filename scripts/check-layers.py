#!/usr/bin/env python3
"""Checks that the door's source tree reads in one direction.

Every file under src/ belongs to a layer (its folder; src/visit.* is the
"visit" layer, src/main.cpp the top). A file may include headers of its own
layer and of the layers listed for it below, nothing else; no two files may
include each other, directly or round a longer loop; and only platform/
includes the operating system's own headers.

    scripts/check-layers.py [src-dir]

Prints one line per fault and exits 1 when there is any.
"""
import os
import re
import sys

# What each layer may use, besides itself.
ALLOWED = {
    "platform": set(),
    "store": {"platform"},
    "rules": {"platform", "store"},
    "screen": {"platform", "store", "rules"},
    "visit": {"platform", "store", "rules", "screen"},
    "robot": {"platform", "store", "rules"},
    "league": {"platform", "store", "rules"},
    "endgame": {"platform", "store", "rules", "screen", "visit"},
    "lobby": {"platform", "store", "rules", "screen", "visit", "endgame"},
    "play": {"platform", "store", "rules", "screen", "visit", "endgame"},
    "startup": {"platform", "store", "rules", "screen", "visit", "endgame", "lobby", "play", "robot", "league"},
    "main": {"platform", "store", "rules", "screen", "visit", "endgame", "lobby", "play", "robot", "league", "startup"},
}

# The operating system's headers (POSIX and Linux, beyond the C and C++
# standard libraries).
SYSTEM_HEADERS = re.compile(
    r"^(unistd|fcntl|termios|poll|dirent|signal|pwd|grp|pthread|dlfcn|pty|utmp|util|langinfo|strings|sched|spawn|"
    r"syslog|netdb|glob|fnmatch|libgen|iconv|semaphore|wordexp|utime|ftw|wait|aio|mqueue|nl_types)\.h$"
    r"|^(sys|netinet|arpa|net|linux)/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(relative):
    parts = relative.split("/")
    if len(parts) == 1:
        return "main" if parts[0] == "main.cpp" else os.path.splitext(parts[0])[0]
    return parts[0]


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    src = os.path.normpath(src)
    files = []
    for root, _, names in os.walk(src):
        for name in names:
            if name.endswith((".h", ".cpp")):
                files.append(os.path.relpath(os.path.join(root, name), src))
    faults = []
    graph = {}
    for relative in sorted(files):
        layer = layer_of(relative)
        if layer not in ALLOWED:
            faults.append(f"{relative}: in no known layer ({layer}); add it to scripts/check-layers.py")
            continue
        graph[relative] = []
        with open(os.path.join(src, relative), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, target = m.groups()
                if kind == "<":
                    if SYSTEM_HEADERS.search(target) and layer != "platform":
                        faults.append(f"{relative}:{number}: <{target}> is the platform's to include")
                    continue
                if not os.path.exists(os.path.join(src, target)):
                    continue  # a header beside a tool or test, not the door's
                graph[relative].append(target)
                other = layer_of(target)
                if other != layer and other not in ALLOWED[layer]:
                    faults.append(f"{relative}:{number}: {layer}/ may not use {other}/ (\"{target}\")")

    # Include loops between files, header to header or through a .cpp's own
    # header: a depth-first walk that meets a file still on its path.
    state = {}
    def walk(node, path):
        state[node] = "open"
        for target in graph.get(node, []):
            if state.get(target) == "open":
                loop = path[path.index(target):] + [target] if target in path else [node, target]
                faults.append("include loop: " + " -> ".join(loop))
            elif target not in state:
                walk(target, path + [target])
        state[node] = "done"
    for node in sorted(graph):
        if node not in state:
            walk(node, [node])

    # Layers must not use each other round a loop either: two .cpp files of
    # different folders calling each other's headers are a loop of folders.
    used = {}
    for node, targets in graph.items():
        for target in targets:
            a, b = layer_of(node), layer_of(target)
            if a != b:
                used.setdefault(a, set()).add(b)
    for a, targets in sorted(used.items()):
        for b in sorted(targets):
            if a in used.get(b, set()):
                faults.append(f"layers {a}/ and {b}/ use each other")

    for fault in faults:
        print(fault)
    if not faults:
        print(f"{len(graph)} files, every include goes down the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
