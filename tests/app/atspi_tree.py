#!/usr/bin/python3
"""Reads a running program's accessibility tree from outside, as a screen reader does.

tree APP NAME...  waits until APP's tree holds an object of each NAME, then prints one JSON
                  line per object: role, name, description, actions.
say APP TEXT...   sends each TEXT through the message field and Send, the next once the live
                  status has told of the one before, and prints each news as a JSON line.
Exits 2 when the tree does not come within the time given by ATSPI_TIMEOUT (seconds).
"""
import json
import os
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = float(os.environ.get("ATSPI_TIMEOUT", "60"))


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(node, out):
    try:
        actions = []
        try:
            action = node.queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
        except NotImplementedError:
            pass
        out.append({"role": node.getRoleName(), "name": node.name or "",
                    "description": node.description or "", "actions": actions})
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child, out)
    except Exception:  # an object gone while being read
        pass
    return out


def wait_for_tree(app_name, names):
    """The app's objects once every name in `names` is there; polls, since a new app's tree
    fills as its windows are shown."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        app = find_app(app_name)
        if app is not None:
            nodes = walk(app, [])
            if set(names) <= {n["name"] for n in nodes}:
                return app, nodes
        time.sleep(0.2)
    sys.exit(2)


def find_node(node, role, name):
    if node.getRoleName() == role and node.name == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = child is not None and find_node(child, role, name)
        if found:
            return found
    return None


def tree(app_name, names):
    _, nodes = wait_for_tree(app_name, names)
    for n in nodes:
        print(json.dumps(n), flush=True)


def say(app_name, texts):
    """Sends each text as a user would (typed into the message field, Send pressed) once the
    news of the one before has come, and prints every name change of the live status."""
    app, _ = wait_for_tree(app_name, ["Message", "Send"])
    field = find_node(app, "text", "Message")
    send = find_node(app, "push button", "Send")
    loop = GLib.MainLoop()
    pending = list(texts)

    def send_next():
        field.queryEditableText().setTextContents(pending.pop(0))
        send.queryAction().doAction(0)
        return False

    def on_name(event):
        if event.source.getRoleName() != "status bar":
            return
        print(json.dumps({"event": "news", "name": event.source.name}), flush=True)
        if pending:
            GLib.idle_add(send_next)
        else:
            loop.quit()

    def timed_out():
        os._exit(2)

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    GLib.idle_add(send_next)
    GLib.timeout_add(int(TIMEOUT * 1000), timed_out)
    loop.run()


if __name__ == "__main__":
    command, app_name, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if command == "tree":
        tree(app_name, rest)
    else:
        say(app_name, rest)
