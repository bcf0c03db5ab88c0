"""What a screen reader reads of the player, through AT-SPI (pyatspi).

    a11y_probe.py tree FOLDER DRIVE    roles, names, values, relations, focus
    a11y_probe.py press-row NAME       the file row's press action
    a11y_probe.py press BUTTON         a player button's press action
    a11y_probe.py enabled BUTTON       waits until the button can be pressed
    a11y_probe.py focused ROLE NAME    waits until that is the one focused object
    a11y_probe.py listen SECONDS       listens to focus events as a reader does,
                                       printing "role|name" of each focus moved to

Every wait has a deadline; a failure says what was seen and exits 1.
"""
import sys
import time

import pyatspi

DEADLINE = 10


def fail(message):
    print("a11y_probe: " + message, flush=True)
    sys.exit(1)


def player():
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app and app.name == "tolvar-mp3":
                return app
        time.sleep(0.1)
    fail("the player is not on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(role, name):
    for node in walk(player()):
        if node.getRoleName() == role and node.name == name:
            return node
    fail("no %s named %r" % (role, name))


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s %r offers no Press, only %s" % (node.getRoleName(), node.name, names))
    action.doAction(names.index("Press"))


def relation_targets(node, kind):
    return [r.getTarget(i).name for r in node.getRelationSet() if r.getRelationType() == kind
            for i in range(r.getNTargets())]


def wait_for(what, check):
    end = time.monotonic() + DEADLINE
    seen = None
    while time.monotonic() < end:
        ok, seen = check()
        if ok:
            return
        time.sleep(0.1)
    fail("no %s within %ds (last seen: %s)" % (what, DEADLINE, seen))


def tree(folder, drive_mount):
    problems = []
    expected = [("tool bar", "Media player"), ("combo box", "Drive"), ("list", "Folders"),
                ("list", "Files"), ("text", "File name")]
    for role, name in expected:
        node = find(role, name)
        if not node.getState().contains(pyatspi.STATE_FOCUSABLE):
            problems.append("%s %r is not focusable" % (role, name))
    label = find("label", folder)
    if relation_targets(label, pyatspi.RELATION_LABEL_FOR) != ["Folders"]:
        problems.append("the folder label labels %s" % relation_targets(label, pyatspi.RELATION_LABEL_FOR))
    if relation_targets(find("list", "Folders"), pyatspi.RELATION_LABELLED_BY) != [folder]:
        problems.append("the folder list is labelled by %s" % relation_targets(find("list", "Folders"), pyatspi.RELATION_LABELLED_BY))
    drive = find("combo box", "Drive")
    chosen = [item.name for item in walk(drive) if item.getRoleName() == "list item"
              and item.getState().contains(pyatspi.STATE_SELECTED)]
    # A drive is shown as its mount point, and its label in brackets if it has one.
    if len(chosen) != 1 or chosen[0].split("  [")[0] != drive_mount:
        problems.append("the drive box reports %s as chosen, not the fixtures' drive %s" % (chosen, drive_mount))
    bar = find("tool bar", "Media player")
    buttons = [(b.name, b.description) for b in bar]
    if buttons != [(n, n) for n in ("Play", "Pause", "Stop", "Next", "Prev")]:
        problems.append("the player's buttons and tooltips are %s" % buttons)
    now = [(n.getRoleName(), n.name) for n in walk(player()) if focused(n) and n.getRoleName() != "list item"]
    if now != [("combo box", "Drive")]:
        problems.append("at start-up the focused objects are %s, not the drive box alone" % now)
    if problems:
        fail("; ".join(problems))


def enabled(button):
    node = find("push button", button)
    wait_for(button + " enabled", lambda: (node.getState().contains(pyatspi.STATE_ENABLED),
                                           [pyatspi.stateToString(s) for s in node.getState().getStates()]))


def focused_is(role, name):
    def check():
        now = [(n.getRoleName(), n.name) for n in walk(player()) if focused(n) and n.getRoleName() != "list item"
               or focused(n) and n.getRoleName() == role]
        return now == [(role, name)], now
    wait_for("focus on the %s %r alone" % (role, name), check)


def told(event):
    if event.type == "object:state-changed:focused" and event.detail1 == 1:
        print("%s|%s" % (event.source.getRoleName(), event.source.name), flush=True)


def listen(seconds):
    from gi.repository import GLib
    pyatspi.Registry.registerEventListener(told, "focus:", "object:state-changed:focused")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "tree":
        tree(args[0], args[1])
    elif command == "press-row":
        press(find("list item", args[0]))
    elif command == "press":
        press(find("push button", args[0]))
    elif command == "enabled":
        enabled(args[0])
    elif command == "focused":
        focused_is(args[0], args[1])
    elif command == "listen":
        listen(float(args[0]))
    else:
        fail("unknown command " + command)


main()
