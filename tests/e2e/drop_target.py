#!/usr/bin/python3
"""A window of another application that takes files dropped on it by XDND.

    drop_target.py RECORD X Y WIDTH HEIGHT [--refuse]

Opens an undecorated GTK window at the given place on the screen that accepts
"text/uri-list". Every drop it receives is appended to RECORD as one JSON line:
the URIs, the actions the source offered and the action chosen. With --refuse
it answers every position with "no", the way a track lane refuses a file it
cannot import, so that releasing the button over it drops nothing; the drag's
leaving it is recorded with "refused".
The first line, {"ready": true}, is written once the window is on the screen.
"""

import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

URI_LIST = 0


def action_names(actions):
    names = []
    for flag, name in ((Gdk.DragAction.COPY, "copy"), (Gdk.DragAction.MOVE, "move"),
                       (Gdk.DragAction.LINK, "link"), (Gdk.DragAction.PRIVATE, "private"),
                       (Gdk.DragAction.ASK, "ask")):
        if actions & flag:
            names.append(name)
    return names


def main():
    record_path = sys.argv[1]
    x, y, width, height = (int(v) for v in sys.argv[2:6])
    refuse = "--refuse" in sys.argv[6:]

    def record(entry):
        with open(record_path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    window = Gtk.Window(type=Gtk.WindowType.TOPLEVEL)
    window.set_title("drop target")
    window.set_decorated(False)
    window.set_default_size(width, height)
    window.move(x, y)
    area = Gtk.EventBox()
    window.add(area)

    # Only motion and drop are handled by hand; GTK answers the rest.
    area.drag_dest_set(0, [Gtk.TargetEntry.new("text/uri-list", 0, URI_LIST)], Gdk.DragAction.COPY)

    def on_motion(widget, context, _x, _y, time):
        if refuse:
            Gdk.drag_status(context, 0, time)
        else:
            Gdk.drag_status(context, Gdk.DragAction.COPY, time)
        return True

    def on_leave(widget, context, _time):
        if refuse:
            record({"refused": True, "offered": action_names(context.get_actions())})

    def on_drop(widget, context, _x, _y, time):
        if refuse:
            record({"dropped-despite-refusal": True})
            Gtk.drag_finish(context, False, False, time)
            return True
        widget.drag_get_data(context, Gdk.Atom.intern("text/uri-list", False), time)
        return True

    def on_data(widget, context, _x, _y, data, _info, time):
        record({
            "uris": list(data.get_uris() or []),
            "offered": action_names(context.get_actions()),
            "chosen": action_names(context.get_selected_action()),
        })
        Gtk.drag_finish(context, True, False, time)

    area.connect("drag-motion", on_motion)
    area.connect("drag-leave", on_leave)
    area.connect("drag-drop", on_drop)
    area.connect("drag-data-received", on_data)

    def announce(*_):
        record({"ready": True})
        return False

    window.connect("map-event", lambda *_: GLib.timeout_add(200, announce))
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
