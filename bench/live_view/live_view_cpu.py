"""What the live view costs: the CPU time of the test build of the program
under Wine (and of the prefix's wineserver, which does its waits and
messages) while the simulated handle sends nothing, in three states of one
run: window shown with output stopped (the view reads the handle itself),
output running, and window minimized with output stopped (nothing reads).

Run it with a display and a warm Wine prefix (see the README's Benchmarks):
    python3 bench/live_view/live_view_cpu.py --bin build/mingw/tests/e2e \\
        --work build/mingw/bench-live-view [--seconds 10]"""
import argparse
import os
import pathlib
import shutil
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e" / "driver"))
import desktop  # noqa: E402
from e2e_case import EMULATOR_CLASS, EMULATOR_EXE, EMULATOR_TITLE, START_BUTTON_ID, STOP_BUTTON_ID  # noqa: E402
from emulator_files import SETTINGS_NAME, KeyTable, key_code_file, settings_file, windows_path  # noqa: E402
from handle_script import CLOCK, WAIT, script_text  # noqa: E402
from wine_process import WineProcess  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
SETTLE_SECONDS = 2


def cpu_seconds(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def prefix_wineserver():
    """The pid of the wineserver of this WINEPREFIX: other prefixes may have their own."""
    prefix = os.environ["WINEPREFIX"].encode()
    for entry in pathlib.Path("/proc").iterdir():
        try:
            if b"wineserver" in (entry / "cmdline").read_bytes() and \
                    b"WINEPREFIX=" + prefix + b"\0" in (entry / "environ").read_bytes():
                return int(entry.name)
        except (OSError, ValueError):
            continue
    return None


def share_of_a_core(pids, seconds):
    before = [cpu_seconds(pid) for pid in pids]
    started = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - started
    return [100 * (cpu_seconds(pid) - spent) / elapsed for pid, spent in zip(pids, before)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seconds", type=float, default=10)
    options = parser.parse_args()
    bin_folder = pathlib.Path(options.bin).resolve()
    folder = pathlib.Path(options.work).resolve()
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    shutil.copy(bin_folder / EMULATOR_EXE, folder)
    key_file = folder / "bench.qvxkeys"
    key_file.write_bytes(key_code_file(KeyTable(buttons={1: 0x41})))
    (folder / SETTINGS_NAME).write_bytes(settings_file(last_file=windows_path(key_file)))
    (folder / "idle.script").write_text(script_text([CLOCK, WAIT]))  # a handle that sends nothing

    def tool(*args):
        return WineProcess(bin_folder / "window_tool.exe", *args, cwd=folder).wait()

    simulator = WineProcess(bin_folder / "handle_simulator.exe", "idle.script", cwd=folder)
    emulator = None
    try:
        simulator.expect("ready")
        emulator = WineProcess(folder / EMULATOR_EXE, cwd=folder, talk=False)
        desktop.wait_for_title(desktop.wait_for_window(EMULATOR_TITLE), r"\] - Connected$")
        pids = [emulator.process.pid, prefix_wineserver()]
        for state, action in (("window shown, output stopped", None),
                              ("window shown, output running", ("click", EMULATOR_CLASS, START_BUTTON_ID)),
                              ("window minimized, output stopped", ("click", EMULATOR_CLASS, STOP_BUTTON_ID))):
            if action:
                tool(*action)
            if state.startswith("window minimized"):
                tool("minimize", EMULATOR_CLASS)
            time.sleep(SETTLE_SECONDS)
            shares = share_of_a_core([pid for pid in pids if pid], options.seconds)
            print(f"{state}: program {shares[0]:.1f}% of a core"
                  + (f", wineserver {shares[1]:.1f}%" if len(shares) > 1 else "") + f" over {options.seconds:g} s")
    finally:
        if emulator:
            tool("close", EMULATOR_CLASS)
            emulator.kill()
        simulator.kill()


if __name__ == "__main__":
    main()
