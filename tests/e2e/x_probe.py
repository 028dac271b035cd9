#!/usr/bin/python3
"""What the end-to-end tests ask the X server that xdotool cannot: a window manager's ping,
and a window laid over another for a while.

  x_probe.py ping WINDOW         prints the reply's delay in ms; status 1 without a reply in 1 s
  x_probe.py cover X Y W H       a magenta window over that rectangle: prints "mapped" once
                                 it lies there, and goes at the next line on standard input
"""
import select
import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def ping(window_id):
    dpy = display.Display()
    root = dpy.screen().root
    # The client answers by sending the message back to the root window; clients differ in
    # the mask they send it with, structure or substructure notification.
    root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    net_wm_ping = dpy.intern_atom("_NET_WM_PING")
    window = dpy.create_resource_object("window", window_id)
    stamp = int(time.monotonic() * 1000) & 0xFFFFFFFF
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [net_wm_ping, stamp, window_id, 0, 0]))
    start = time.monotonic()
    window.send_event(message, event_mask=0)
    dpy.flush()
    while True:
        left = 1.0 - (time.monotonic() - start)
        if left <= 0:
            break
        if not dpy.pending_events():
            select.select([dpy], [], [], left)
            continue
        reply = dpy.next_event()
        if reply.type != X.ClientMessage or reply.client_type != protocols:
            continue
        data = reply.data[1]
        if data[0] == net_wm_ping and data[1] == stamp and data[2] == window_id:
            print(int((time.monotonic() - start) * 1000))
            return 0
    print("no reply", file=sys.stderr)
    return 1


def cover(x, y, width, height):
    dpy = display.Display()
    screen = dpy.screen()
    magenta = 0xFF00FF  # on the tests' TrueColor screen of depth 24
    # Not managed: the window manager neither moves it nor gives it a frame.
    window = screen.root.create_window(x, y, width, height, 0, screen.root_depth,
                                       background_pixel=magenta, override_redirect=True)
    window.map()
    dpy.sync()
    print("mapped", flush=True)
    sys.stdin.readline()
    window.destroy()
    dpy.sync()
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "ping":
        return ping(int(argv[2], 0))
    if len(argv) == 6 and argv[1] == "cover":
        return cover(*map(int, argv[2:6]))
    print(__doc__, file=sys.stderr)
    return 64


if __name__ == "__main__":
    sys.exit(main(sys.argv))
