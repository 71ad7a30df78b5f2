"""Times of single processes for the benchmarks: wall time around the process with
microsecond resolution, CPU time and peak memory from wait4."""
import os
import statistics
import subprocess
import sys
import tempfile
import time


class Runs:
    def __init__(self):
        self.results = {}

    def run(self, name, argv, env=None, ok=(0,)):
        """Runs argv once; its figures are kept under name. Ends the script if its exit
        status is not one of ok (tools that report findings by their status name theirs)."""
        # Error output goes to a file: a pipe that nobody reads while the process runs
        # would stop a tool that reports much (msgcmp reports every missing message).
        with tempfile.TemporaryFile() as errfile:
            start = time.perf_counter()
            proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=errfile, env=env)
            _, status, usage = os.wait4(proc.pid, 0)
            wall = time.perf_counter() - start
            errfile.seek(0)
            err = errfile.read().decode(errors="replace")
        if not os.WIFEXITED(status) or os.WEXITSTATUS(status) not in ok:
            sys.exit(f"{name} failed:\n{err}")
        self.results.setdefault(name, []).append((wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss))

    def stats(self, name):
        """(median wall s, best wall s, median CPU s, peak RSS KiB) of name's runs."""
        r = self.results[name]
        return (statistics.median(w for w, _, _ in r), min(w for w, _, _ in r),
                statistics.median(c for _, c, _ in r), max(m for _, _, m in r))

    def waits(self, name):
        """Wall minus CPU time of each of name's runs."""
        return [w - c for w, c, _ in self.results[name]]
