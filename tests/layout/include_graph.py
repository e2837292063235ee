#!/usr/bin/env python3
"""The source tree's include rules, checked on the files as they are.

Counting x.h with its x.cc as one module:
- no modules include each other, directly or round a circle;
- nothing outside src/app/ includes a header of app/;
- the scanner and the topic index include no header of print/ or web/.

  include_graph.py SRC_DIR
Exit 0 when every rule holds; 1 with each broken rule named.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def modules(src):
    """module -> set of modules it includes, and module -> its files."""
    graph, files = {}, {}
    for folder, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cc")):
                continue
            path = os.path.join(folder, name)
            module = os.path.relpath(path, src).rsplit(".", 1)[0]
            files.setdefault(module, []).append(path)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            included = {header.rsplit(".", 1)[0] for header in INCLUDE.findall(text)}
            graph.setdefault(module, set()).update(included - {module})
    for module in graph:
        graph[module] &= set(graph)  # the tree's own headers only
    return graph, files


def circles(graph):
    """The strongly connected groups of more than one module (Tarjan)."""
    index, low, stack, on, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def main():
    src = sys.argv[1]
    graph, _ = modules(src)
    broken = []
    for group in circles(graph):
        broken.append("modules include each other round a circle: " + ", ".join(group))
    for module, included in sorted(graph.items()):
        if not module.startswith("app/"):
            for other in sorted(included):
                if other.startswith("app/"):
                    broken.append(f"{module} (outside app/) includes {other}")
    for module in ("app/scanner", "app/topic_index"):
        for other in sorted(graph.get(module, ())):
            if other.startswith(("print/", "web/")):
                broken.append(f"{module} includes {other}")
    for line in broken:
        print(line)
    print(f"{len(graph)} modules, {len(broken)} broken rules")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
