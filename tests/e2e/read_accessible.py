#!/usr/bin/python3
"""Prints what a screen reader reads of one program's windows through AT-SPI, one line per object.

Usage: read_accessible.py PID

Each top-level window of the program with process PID starts a line of its own,
`ROLE "NAME"`; the objects inside it follow, indented by two blanks each level, with
` labelled by "LABEL"` for each label relation, ` value N` where the object has a value,
and ` text "TEXT"` for an alert's description. Prints nothing while the program is not on the
accessibility bus yet; the caller looks again.
"""

import sys

import pyatspi

# Deeper than any dialog's controls, shallow enough to stop on a cycle of a broken tree.
MAX_DEPTH = 6


def quoted(text):
    return '"' + (text or "").replace("\n", "\\n") + '"'


def describe(accessible):
    line = f"{accessible.getRoleName()} {quoted(accessible.name)}"
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                line += f" labelled by {quoted(relation.getTarget(i).name)}"
    try:
        value = accessible.queryValue().currentValue
        line += f" value {value:g}"
    except NotImplementedError:
        pass
    if accessible.getRole() == pyatspi.ROLE_ALERT:
        line += f" text {quoted(accessible.description)}"
    return line


def print_tree(accessible, depth):
    print("  " * depth + describe(accessible))
    if depth < MAX_DEPTH:
        for child in accessible:
            if child is not None:
                print_tree(child, depth + 1)


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is not None and application.get_process_id() == pid:
            for window in application:
                if window is not None:
                    print_tree(window, 0)


if __name__ == "__main__":
    main()
