#!/usr/bin/python3
"""Presses a push button of a running window program through the accessibility bus, where no
input can be injected (a headless Wayland compositor).

  atspi_press.py PROGRAM NAME   presses the first button named NAME of the application whose
                                name begins with PROGRAM; status 1 when none shows in 20 s
"""
import sys
import time

import pyatspi


def find_button(node, name):
    try:
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
            return node
        for child in node:
            if child is not None:
                found = find_button(child, name)
                if found:
                    return found
    except Exception:  # a window that goes while it is read: the next look finds it or not
        return None
    return None


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 64
    program, name = argv[1], argv[2]
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or not (app.name or "").startswith(program):
                continue
            button = find_button(app, name)
            if button:
                actions = button.queryAction()
                press = [i for i in range(actions.nActions) if actions.getName(i) == "Press"]
                if press and actions.doAction(press[0]):
                    return 0
        time.sleep(0.2)
    print(f"no button {name!r} in {program}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
