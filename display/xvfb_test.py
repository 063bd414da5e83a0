#!/usr/bin/python3
"""kchost on a real X display (Xvfb), driven by a real pointer and keyboard (xdotool).

Types (c:digit 3 1 1) into the main window's command line, clicks the number pad's keys, confirms
and checks the value the call returns; compares a screenshot of the number pad with the headless
snapshot of the same window, pixel for pixel; opens a fixture drawing, zooms to its extents and
keeps the screenshot. Skipped (exit 77) where Xvfb cannot start.

usage: xvfb_test.py KCHOST WORKDIR [FIXTURE.dxf]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = (1920, 1080)


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def start_xvfb():
    if not shutil.which("Xvfb") or not shutil.which("xdotool") or not shutil.which("import"):
        skip("Xvfb, xdotool or ImageMagick is not installed (scripts/deps.sh installs them)")
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % SCREEN,
                             "-nolisten", "tcp"], pass_fds=[write_fd],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as numbers:
        number = numbers.readline().strip()
    if not number or xvfb.poll() is not None:
        xvfb.kill()
        skip("Xvfb cannot start here")
    return xvfb, ":" + number


class Display:
    def __init__(self, name):
        self.env = dict(os.environ, DISPLAY=name)
        # In the sanitized suite: D-Bus, which SDL opens for input methods, keeps a connection for
        # the life of the process, and the fast unwinder cannot follow its frames (built without
        # frame pointers) to name it in a suppression; leaks are checked in every other test.
        if "ASAN_OPTIONS" in self.env:
            self.env["ASAN_OPTIONS"] += ":detect_leaks=0"

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, check=check, capture_output=True, text=True).stdout

    def click(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "1")
        time.sleep(0.3)

    def focus_at(self, x, y):
        """Gives the keyboard to the window under a point, as a click on its caption would."""
        self.run("xdotool", "mousemove", str(x), str(y))
        def focused():
            shell = self.run("xdotool", "getmouselocation", "--shell", check=False)
            window = dict(line.split("=", 1) for line in shell.split() if "=" in line).get("WINDOW")
            return window and self.run("xdotool", "windowfocus", window, check=False) is not None
        wait_for(focused, "a window at %d,%d" % (x, y))

    def type_line(self, text):
        self.run("xdotool", "type", "--delay", "20", text)
        self.run("xdotool", "key", "Return")

    def window_of_size(self, width, height):
        """The place of the one shown window of a size, once it shows."""
        found = []

        def shown():
            for window in self.run("xdotool", "search", "--onlyvisible", "--name", ".", check=False).split():
                shell = self.run("xdotool", "getwindowgeometry", "--shell", window, check=False)
                g = dict(line.split("=", 1) for line in shell.split() if "=" in line)
                if int(g.get("WIDTH", -1)) == width and int(g.get("HEIGHT", -1)) == height:
                    found.append((int(g["X"]), int(g["Y"])))
                    return True
            return False
        wait_for(shown, "a window of %dx%d" % (width, height))
        return found[0]

    def screenshot(self, path, rect=None):
        args = ["import", "-window", "root"]
        if rect:
            x, y, w, h = rect
            args += ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
        self.run(*args, path)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def differing_pixels(a, b):
    result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


def wait_for(predicate, what, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def main():
    kchost, workdir = sys.argv[1], sys.argv[2]
    fixture = sys.argv[3] if len(sys.argv) > 3 and os.path.exists(sys.argv[3]) else None
    # The last run's machine and screenshots stay for a person to look at; earlier runs go.
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir, exist_ok=True)
    work = tempfile.mkdtemp(dir=workdir)
    machine = os.path.join(work, "machine")
    shots = os.path.join(work, "shots")

    # The headless snapshot of the number pad as it opens (nobody acts: it is cancelled).
    ui = os.path.join(work, "pad.ui")
    with open(ui, "w", encoding="utf-8") as f:
        f.write('window "計算機"\n')
    subprocess.run([kchost, "--machine", machine, "--ui", ui, "--snapshots", shots, "-e", "(c:digit 3 1 1)"],
                   check=True, capture_output=True)
    snapshot = os.path.join(shots, [n for n in sorted(os.listdir(shots)) if n.endswith("-open.png")][0])
    pad_w, pad_h = png_size(snapshot)
    # The pad's controls in its dialog units (196 by 170, the number pad's resource), in pixels of
    # the screen: the frame is 3 pixels, the caption 24.
    base_x, base_y = round(4 * (pad_w - 6) / 196), round(8 * (pad_h - 30) / 170)

    def control_centre(x, y, w, h):
        return (pad_x + 3 + (x * base_x // 4 + (x + w) * base_x // 4) // 2,
                pad_y + 27 + (y * base_y // 8 + (y + h) * base_y // 8) // 2)

    xvfb, name = start_xvfb()
    screen = Display(name)
    out_path = os.path.join(work, "kchost.out")
    args = [kchost, "--display", "--machine", machine]
    try:
        with open(out_path, "w") as out:
            host = subprocess.Popen(args, env=screen.env, stdout=out, stderr=subprocess.STDOUT)
        output = lambda: open(out_path, encoding="utf-8", errors="replace").read()
        wait_for(lambda: output().rstrip().endswith("指令:"), "the command prompt")
        screen.window_of_size(1280, 800)  # the main window, on the screen once the prompt waits
        time.sleep(0.5)
        main_window = (SCREEN[0] // 2, SCREEN[1] // 2)
        screen.focus_at(*main_window)
        screen.type_line("(c:digit 3 1 1)")

        # The real window shows the pixels of the headless snapshot.
        pad_x, pad_y = screen.window_of_size(pad_w, pad_h)
        time.sleep(1)  # drawn once it shows
        real = os.path.join(work, "pad-screen.png")
        screen.screenshot(real, (pad_x, pad_y, pad_w, pad_h))
        differ = differing_pixels(real, snapshot)
        assert differ == 0, "the number pad on the screen differs from its snapshot in %d pixels" % differ

        # Clear the value with the keyboard, then 3, 1, the point, 5 on the pad and OK.
        screen.focus_at(pad_x + pad_w // 2, pad_y + 12)
        screen.run("xdotool", "key", "BackSpace")
        for x, y, w, h in [(75, 98, 30, 22), (7, 98, 30, 22), (75, 123, 30, 22), (41, 73, 30, 22)]:
            screen.click(*control_centre(x, y, w, h))
        screen.click(*control_centre(7, 150, 47, 15))
        wait_for(lambda: "\n31.5\n" in output(), "the value the number pad returns")

        if fixture:  # opened from drive C: of the machine
            shutil.copy(fixture, os.path.join(machine, "drive_c", "plan.dxf"))
            screen.focus_at(*main_window)
            screen.type_line("OPEN C:\\plan.dxf")
            wait_for(lambda: "plan.dxf\n" in output() and output().rstrip().endswith("指令:"), "the drawing to open")
            screen.type_line("ZOOM")
            screen.type_line("E")
            time.sleep(1)
            drawing = os.path.join(work, "drawing-screen.png")
            screen.screenshot(drawing)
            print("the drawing at its extents: " + drawing)
            # The wheel zooms about the cursor and the middle button pans: the picture changes.
            view = (SCREEN[0] // 2, SCREEN[1] // 2 - 100)
            screen.run("xdotool", "mousemove", str(view[0]), str(view[1]), "click", "4")
            time.sleep(0.5)
            zoomed = os.path.join(work, "zoomed-screen.png")
            screen.screenshot(zoomed)
            assert differing_pixels(drawing, zoomed) > 1000, "the wheel did not zoom the view"
            screen.run("xdotool", "mousedown", "2", "mousemove_relative", "--", "150", "40", "mouseup", "2")
            time.sleep(0.5)
            panned = os.path.join(work, "panned-screen.png")
            screen.screenshot(panned)
            assert differing_pixels(zoomed, panned) > 1000, "the middle button did not pan the view"
            # Something of the drawing shows: more than the ground's colour in the view.
            colours = subprocess.run(["convert", drawing, "-crop", "1000x500+400+200", "+repage", "-unique-colors",
                                      "txt:-"], capture_output=True, text=True).stdout.count("\n")
            assert colours > 4, "the drawing view shows nothing of the drawing"

        screen.focus_at(*main_window)
        screen.type_line("QUIT")
        host.wait(timeout=20)
        assert host.returncode == 0, "kchost ended with %d:\n%s" % (host.returncode, output())
        print(output())
    finally:
        if 'host' in locals() and host.poll() is None:
            host.kill()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
